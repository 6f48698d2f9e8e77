/*
 * Takes one block from spawn to payout. A trigger hit leads to BreakHandle, which settles the
 * sound and the score, while the burst, the tally and the money hang on OnDisable, so hiding a
 * block pays for it by whatever route it happens, as long as the builder's flag is up. isBreak
 * lets a block act on the ball once per spawn, and OnSpawn rearms it.
 */
#include "endings/BreakBlock.h"

#include "endings/BreakBlockBuilder.h"
#include "data/GameData.h"
#include "endings/RewardFeedback.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "runner/Feedback.h"
#include "runner/LevelManager.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"

#include <string>

void BreakBlock::OnCreate() {
    if (!rootObject) rootObject = Owner();
    if (!transform) transform = GetTransform();
}

void BreakBlock::SetBlockDamage(int damage, pf::Transform* row) {
    blockDamage = damage;
    UpdateDamageText(damage);
    if (row) transform->SetParent(row, true);
    parent = row;
}

// Writes through the renderers' materials. Normal blocks share the builder's single material, so
// using this on one of them would recolour them all; the builder uses it for tall blocks.
void BreakBlock::SetBlockDamage(int damage, pf::Transform* row, const pf::Vec4& color) {
    SetBlockDamage(damage, row);
    for (pf::MeshRenderer* r : blockRendererList)
        if (r && r->material) r->material->color = color;
}

void BreakBlock::UpdateDamageText(int damage) {
    if (damageText) damageText->text = std::to_string(damage);
}

void BreakBlock::Destruct() {
    rootObject->SetActive(false);
    isBreak = true;
}

void BreakBlock::OnSpawn() { isBreak = false; }

// Lets go of the row, which the builder destroys while the block lives on in the pool.
void BreakBlock::OnDespawn() {
    if (parent) transform->SetParent(nullptr, true);
    parent = nullptr;
}

void BreakBlock::OnTriggerEnter(pf::Collider* other) {
    if (!other || !other->Owner()->CompareTag("Player Ball")) return;
    const PlayerCon* player = PlayerCon::Ins();
    if (player && player->playerBall) BreakHandle(*player->playerBall);
}

void BreakBlock::BreakHandle(PlayerBalls& ball) {
    if (isBreak) return;
    // Set before the outcome is known, so a block too strong for the ball takes its number once
    // and not on every further contact.
    isBreak = true;
    const PlayerCon* player = PlayerCon::Ins();
    const bool powered = player && player->IsPowerActive();
    // Strict: at score 20 a block of 20 stays up and still charges 20; at 21 it breaks for the
    // same price.
    if (blockDamage < ball.Score || powered) {
        rootObject->SetActive(false);
        Feedback::Haptic(pf::HapticKind::MediumImpact);
        const float now = float(pf::Time().time);
        if (now > delay + kSoundGap) {
            delay = now;
            Feedback::Sound(SoundType::BonusWall);
        }
    }
    // A boost clears the whole row and returns before the score is charged.
    if (powered) {
        if (parent) parent->Owner()->SetActive(false);
        return;
    }
    ball.UpdateScore(-blockDamage);
}

void BreakBlock::OnDisable() {
    // Only while the wall counts: returning blocks to the pool and tearing the scene down do not.
    const BreakBlockBuilder* builder = BreakBlockBuilder::Ins();
    if (!builder || !builder->IsSpawnEffect || rootObject->IsDestroyPending()) return;
    const pf::Vec3 at = transform->Position();
    Feedback::PopOn(EffectType::WallImpact, at, transform);
    if (isBigger) Feedback::PopOn(EffectType::TallBreakBolckDestroyed, at, transform);
    if (LevelManager* levels = LevelManager::Ins()) levels->AddBreakBlock(Count());
    const int money = LevelManager::BreakBlockMoney(Count(), PlayerCon::Data().incomeMoneyValue);
    RewardFeedback::PayoutWithBall(at + pf::Vec3(0.f, 1.5f, 0.f), "+" + std::to_string(money));
}
