/*
 * Decides ball by ball how far the player gets and what that is worth. OnSpawn derives level,
 * multiplier and size from the order, and from OnStart until the knock-out a subscription to the
 * player's score keeps the rings up to date. The trigger then either stops the player and records
 * the distance, or adds score, sets the money and throws this ball aside.
 */
#include "endings/Checkpoint.h"

#include "data/DataManager.h"
#include "data/GameData.h"
#include "endings/EndingLinks.h"
#include "endings/NewEnding.h"
#include "endings/PlayerBonusState.h"
#include "endings/RewardFeedback.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/WorldText.h"
#include "platform/tween/Tween.h"
#include "runner/Balls.h"
#include "runner/Feedback.h"
#include "runner/LevelManager.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"

#include <cmath>
#include <cstdio>

namespace {

// Offsets of the knocked-out ball's flight along its own axes, then the height of the arc and its
// duration.
constexpr float kFlySide = 20.f, kFlyForward = 12.f, kFlyDown = 28.f, kFlyHeight = 20.f, kFlySeconds = 0.75f;
constexpr float kHitEffectSeconds = 2.f;

}  // namespace

// Rounds down: order 1 has 1.1 × 25 = 27.5 and pays 27, order 39 has 4.9 × 25 = 122.5 and pays
// 122.
int Checkpoint::MoneyFor(float bonus) { return int(std::floor(bonus * kBaseMoney)); }

std::string Checkpoint::BonusText(float bonus) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(bonus));
    std::string s(text);
    if (s.size() > 1 && s.back() == '0') s.pop_back();  // the second decimal only when it is not 0
    return "X" + s;
}

void Checkpoint::SetBallLevel(int level) {
    ballLevel_ = level;
    if (ballLevelTMP) ballLevelTMP->text = std::to_string(level);
}

void Checkpoint::SetBonus(float bonus) {
    bonus_ = bonus;
    const std::string text = BonusText(bonus);
    for (pf::WorldText* t : bonusTMPs)
        if (t) t->text = text;
}

void Checkpoint::OnCreate() {
    cachedTransform = GetTransform();
    if (!boxCollider) boxCollider = GetComponent<pf::BoxCollider>();
    if (!ballObjs.empty()) {
        // The upper bound is excluded, so the draw is a valid index; the empty list is ruled out
        // above.
        const int shown = pf::Random::Range(0, int(ballObjs.size()));
        for (int i = 0; i < int(ballObjs.size()); ++i)
            if (ballObjs[size_t(i)]) ballObjs[size_t(i)]->SetActive(i == shown);
    }
}

void Checkpoint::OnStart() {
    // The callback holds this object while the event is static and outlives it, so the
    // subscription has to be removed before the object goes.
    subscription_ = PlayerBalls::playerGetScore.Add([this](int score) { OnPlayerGetScore(score); });
    if (boxCollider) boxCollider->SetEnabled(true);
    // The rings show from the first frame what the ball as it stands can beat.
    if (const PlayerCon* player = PlayerCon::Ins(); player && player->playerBall) OnPlayerGetScore(player->playerBall->Score);
}

void Checkpoint::OnDestroy() { Unsubscribe(); }

void Checkpoint::Unsubscribe() {
    // Zero means not subscribed. A knocked-out ball comes through here twice, from BallFallingOut
    // and from OnDestroy, and the second call does nothing.
    if (subscription_ == 0) return;
    PlayerBalls::playerGetScore.Remove(subscription_);
    subscription_ = 0;
}

// Order 0 gets level 10 and X1.0, order 39 gets level 400 and X4.9. The ball must already stand in
// its place, as the best-distance marker is put at its current position.
void Checkpoint::OnSpawn(int spawnOrder, const pf::Vec4& /*topColor*/, const pf::Vec4& /*bottomColor*/) {
    order = spawnOrder;
    const GameData* data = DataManager::LiveRecord();
    if (data && order == data->bestDist2)
        if (NewEnding* ending = NewEnding::Instance()) ending->SetBestDistancePosition(cachedTransform->Position());
    SetBonus(BonusFor(order));
    SetBallLevel(LevelFor(order));
    if (ballTransform) ballTransform->SetLocalScale(pf::Vec3(kSizeFactor * Balls::CalculateSizeStatic(BallLevel())));
}

void Checkpoint::SetLocalPosition(const pf::Vec3& position) { cachedTransform->SetLocalPosition(position); }

void Checkpoint::OnPlayerGetScore(int score) {
    // Strict, to agree with the trigger: a score equal to the level shows red and stops the
    // player.
    const bool beatable = BallLevel() < score;
    if (ballLevelTMP) ballLevelTMP->color = beatable ? blue : red;
    if (blueCircle) blueCircle->SetActive(beatable);
    if (redCircle) redCircle->SetActive(!beatable);
}

void Checkpoint::OnTriggerEnter(pf::Collider* other) {
    if (!other || !other->Owner()->CompareTag("Player Ball")) return;
    PlayerCon* player = PlayerCon::Ins();
    PlayerBalls* ball = player ? player->playerBall : nullptr;
    if (!ball) return;

    if (hitEffect && ballModelTransform) {
        if (pf::GameObject* fx = pf::Instantiate(hitEffect, ballModelTransform->Position(), ballModelTransform->Rotation(),
                                                 cachedTransform))
            pf::Destroy(fx, kHitEffectSeconds);
    }
    // Off at the first contact, so one ball is not settled twice.
    if (boxCollider) boxCollider->SetEnabled(false);
    Feedback::Sound(SoundType::End1EmojiCollide);

    GameData* data = DataManager::LiveRecord();
    // Compared before the gain is added. A score of 15 beats order 0 (level 10), but even with 2
    // more it stops at order 1 (level 20).
    if (BallLevel() >= ball->Score) {
        Feedback::Haptic(pf::HapticKind::HeavyImpact);
        // The record only moves forward; a shorter run leaves it as it is.
        if (data && order > data->bestDist2) data->bestDist2 = order;
        if (PlayerBonusState* bonus = PlayerBonusState::Of(*player)) bonus->OnBallStop();
        ball->MakeBallBounce();
        return;
    }
    Feedback::Haptic(pf::HapticKind::MediumImpact);
    ball->UpdateScore(kScoreGain);
    BallFallingOut();
    const int money = MoneyFor(Bonus());
    // Assigned, not added: after order 0 the amount is 25, and order 1 replaces it with 27.
    if (LevelManager* levels = LevelManager::Ins()) levels->EarnedMoney = money;
    EndingLinks::Call(EndingLinks::updateFakeMoneyText, money);
    RewardFeedback::PayoutWithBall(cachedTransform->Position() + pf::Vec3(0.f, 3.f, 0.f), BonusText(Bonus()));
    // Beyond the last ball nothing is left to stop the player and write the record, so it is
    // written here.
    if (order == kLastOrder && data) data->bestDist2 = kLastOrder;
}

void Checkpoint::BallFallingOut() {
    // Comes first, since a later score change would otherwise switch one of the rings back on.
    Unsubscribe();
    if (ballCanvasObj) ballCanvasObj->SetActive(false);
    if (redCircle) redCircle->SetActive(false);
    if (blueCircle) blueCircle->SetActive(false);
    if (!ballTransform) return;
    const float side = order % 2 != 0 ? 1.f : -1.f;  // neighbours fly to opposite sides
    const pf::Vec3 to = ballTransform->Position() + side * kFlySide * ballTransform->Right() +
                        kFlyForward * ballTransform->Forward() - kFlyDown * ballTransform->Up();
    pf::GameObject* flying = ballTransform->Owner();
    pf::Tween::Jump(ballTransform, to, kFlyHeight, 1, kFlySeconds).SetEase(pf::Ease::Linear).OnComplete([flying] {
        flying->SetActive(false);
    });
}
