/*
 * Runs one creature from its idle hop to its knock-out. Creation starts the looping hop, spin and
 * squash after a random wait, spawning adds the rider and the calm face, and Activate sends the
 * root forward. The idle loops move child transforms while the run moves the root, so the two add
 * up. The first touch of the ball sets hit_, which shuts out later contacts, stops the run, and
 * adds the pay to the ending's shared total before the payout is shown.
 */
#include "endings/PoorCreature.h"

#include "data/AssetHolder.h"
#include "data/GameConfigSO.h"
#include "endings/EndingLinks.h"
#include "endings/NewEnding.h"
#include "endings/RewardFeedback.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "runner/Feedback.h"
#include "runner/LevelManager.h"

#include <string>

namespace {
constexpr float kIdleDelayMax = 2.f;
constexpr float kSpinMin = 0.45f, kSpinMax = 0.9f;
constexpr float kHopMin = 0.5f, kHopMax = 0.7f;
constexpr int kHops = 1000;
constexpr float kBloodSeconds = 2.f;
}  // namespace

void PoorCreature::OnCreate() {
    cachedTransform = GetTransform();
    // The random wait of up to 2 seconds keeps a crowd from hopping in step. The creature may be
    // gone by then, hence the reference check.
    pf::Tween::DelayedCall(pf::Random::Range(0.f, kIdleDelayMax), [ref = pf::Ref<PoorCreature>(this)] {
        if (PoorCreature* creature = ref.Get()) creature->StartIdleMotion();
    });
}

void PoorCreature::StartIdleMotion() {
    if (spinTransform) {
        // Linear easing lets 360 degrees run into 0 without a pause between turns.
        pf::Transform* spin = spinTransform;
        pf::Tween::Float(0.f, 360.f, pf::Random::Range(kSpinMin, kSpinMax), [spin](float a) { spin->SetLocalEuler({a, 0.f, 0.f}); })
            .SetEase(pf::Ease::Linear)
            .SetLoops(-1)
            .SetTarget(spin->Owner())
            .SetDrawsOnly();
    }
    // The jump's target is its own start, so the creature hops on the spot. The height is 3 times
    // 0.5 to 0.7, so 1.5 to 2.1.
    if (jumpTransform)
        pf::Tween::LocalJump(jumpTransform, jumpTransform->LocalPosition(), JUMP_POWER * pf::Random::Range(kHopMin, kHopMax), 1,
                             JUMP_DURATION)
            .SetEase(pf::Ease::Linear)
            .SetLoops(kHops);
    if (scaleTransform) {
        // The wide pose is set first because the tween starts from the current scale; it then
        // swings to the tall pose and back.
        scaleTransform->SetLocalScale(startScale);
        pf::Tween::Scale(scaleTransform, jumpScale, JUMP_DURATION).SetEase(scaleAC).SetLoops(-1, pf::LoopType::Yoyo);
    }
}

void PoorCreature::SetLocalPosition(const pf::Vec3& position) { cachedTransform->SetLocalPosition(position); }

void PoorCreature::ShowEmoji(int index) {
    for (size_t i = 0; i < emojiObjs.size(); ++i)
        if (emojiObjs[i]) emojiObjs[i]->SetActive(int(i) == index);
}

int PoorCreature::ShownEmoji() const {
    for (size_t i = 0; i < emojiObjs.size(); ++i)
        if (emojiObjs[i] && emojiObjs[i]->ActiveSelf()) return int(i);
    return -1;
}

void PoorCreature::OnSpawn() {
    ShowEmoji(kCalmEmoji);
    const AssetHolder* assets = AssetHolder::Ins();
    const GameConfigSO* config = assets ? assets->gameConfigSO : nullptr;
    pf::Transform* seat = spinTransform ? spinTransform : cachedTransform;
    if (config && config->blackCat)
        if (pf::GameObject* rider = pf::Instantiate(config->blackCat, seat)) {
            human = rider;
            // It stands on the ground, hanging from a pivot raised to its middle.
            if (seat != cachedTransform) rider->GetTransform()->SetLocalPosition(-seat->LocalPosition());
            if (pf::Animator* anim = rider->GetComponentInChildren<pf::Animator>(true)) anim->SetTrigger("Run");
        }
}

void PoorCreature::Activate() {
    if (!hit_) ShowEmoji(kScaredEmoji);
    // The target is relative to the current z, so the creature must be placed before this call. 30
    // units in 5 seconds is a steady 6 per second.
    run_ = pf::Tween::LocalMove(cachedTransform, pf::Axis::Z, cachedTransform->LocalPosition().z + kRunDistance, kRunSeconds)
               .SetEase(pf::Ease::Linear);
}

void PoorCreature::OnTriggerEnter(pf::Collider* other) {
    if (hit_ || !other || !other->Owner()->CompareTag("Player Ball")) return;
    hit_ = true;  // the creature falls with the first hit; the next ball contact finds nothing
    Feedback::Haptic(pf::HapticKind::LightImpact);
    NewEnding* ending = NewEnding::Instance();
    LevelManager* levels = LevelManager::Ins();
    if (ending) {
        // The ending holds the running total and EarnedMoney is overwritten with it, not added to:
        // a hit at 4 makes both 6.
        ending->KillPoorCreatureMoney += kMoney;
        if (levels) levels->EarnedMoney = ending->KillPoorCreatureMoney;
    }
    if (bloodEffect && jumpTransform)
        if (pf::GameObject* blood = pf::Instantiate(bloodEffect, jumpTransform)) pf::Destroy(blood, kBloodSeconds);
    run_.Kill();
    Feedback::Sound(SoundType::PoorCreatureDie);
    const pf::Vec3 at = cachedTransform->Position();
    // The counter reads EarnedMoney when the coin lands, so it also shows hits made during the
    // flight.
    RewardFeedback::PayoutWithBall(at + pf::Vec3(0.f, 2.f, 0.f), "+" + std::to_string(kMoney), [] {
        if (const LevelManager* manager = LevelManager::Ins())
            EndingLinks::Call(EndingLinks::updateFakeMoneyText, manager->EarnedMoney);
    });
    if (pf::GameObject* rider = human.Get()) rider->SetActive(false);
    ShowEmoji(kHitEmoji);
    // The emoji list may be shorter than three or have empty slots.
    if (size_t(kHitEmoji) < emojiObjs.size() && emojiObjs[kHitEmoji]) {
        pf::GameObject* face = emojiObjs[kHitEmoji];
        pf::Tween::LocalMove(face->GetTransform(), pf::Axis::Y, face->GetTransform()->LocalPosition().y + kHitEmojiRise, kHitEmojiSeconds)
            .SetEase(pf::Ease::OutQuad)
            .OnComplete([ref = pf::Ref<pf::GameObject>(face)] {
                if (pf::GameObject* f = ref.Get()) f->SetActive(false);
            });
    }
}
