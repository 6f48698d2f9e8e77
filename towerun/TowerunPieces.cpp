/*
 * Turns trigger contacts into calls on the rider's sensor: each handler asks TowerunSensor::Of for
 * the sensor and does nothing for other colliders. Lava and pits work through paired calls, entry
 * starting the loss of balls and exit ending it. Coins and spin circles also start a turning tween
 * when they are created.
 */
#include "towerun/TowerunPieces.h"

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "runner/Feedback.h"
#include "towerun/TowerunSensor.h"

namespace {

constexpr float kOff = 1e-4f;  // durations at or below this turn a pool or a pit off
constexpr float kCoinTurnSeconds = 2.f;
constexpr float kCoinFlySeconds = 0.5f;
constexpr float kCoinFlySpread = 1.f;

void ReportCoins(int amount) {
    if (DataManager* data = DataManager::Ins()) data->ChangeMoneyFake(amount);
}

// About the vertical from the piece's rest rotation (angles as numbers: a full turn a loop).
pf::TweenHandle TurnForever(pf::Transform* t, float seconds) {
    t->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    return pf::Tween::LocalRotate(t, pf::Vec3(0.f, 360.f, 0.f), seconds, pf::RotateMode::Beyond360)
        .SetEase(pf::Ease::Linear)
        .SetLoops(-1, pf::LoopType::Restart);
}

}  // namespace

void WallSpin::OnTriggerEnter(pf::Collider* other) {
    if (TowerunSensor* sensor = TowerunSensor::Of(other)) {
        Feedback::Sound(SoundType::ObstacleBump);
        sensor->CollideWithWall(1, 1, false);
    }
}

void EndHighRoad::OnTriggerEnter(pf::Collider* other) {
    if (TowerunSensor* sensor = TowerunSensor::Of(other)) sensor->FallOffHighRoad(fallHeight);
}

void LavarPool::OnTriggerEnter(pf::Collider* other) {
    if (meltDuration <= kOff) return;
    if (TowerunSensor* sensor = TowerunSensor::Of(other)) sensor->FallInLavarPool(meltDuration);
}

void LavarPool::OnTriggerExit(pf::Collider* other) {
    // The same off test as on entry, so a pool that never took the rider in doesn't report him
    // leaving.
    if (meltDuration <= kOff) return;
    if (TowerunSensor* sensor = TowerunSensor::Of(other)) sensor->GetOutLavarPool();
}

void TheDeep::OnTriggerEnter(pf::Collider* other) {
    if (fallDuration <= kOff) return;
    if (TowerunSensor* sensor = TowerunSensor::Of(other)) sensor->FallingDown(fallDuration);
}

void TheDeep::OnTriggerExit(pf::Collider* other) {
    if (fallDuration <= kOff) return;
    if (TowerunSensor* sensor = TowerunSensor::Of(other)) {
        Feedback::Sound(SoundType::ObstacleBump);
        sensor->ClimbUp();
    }
}

void JumpPadTowerun::OnTriggerEnter(pf::Collider* other) {
    if (TowerunSensor* sensor = TowerunSensor::Of(other)) {
        Feedback::Sound(SoundType::Jump);
        sensor->Jump(height);
    }
}

void IceBox::OnTriggerEnter(pf::Collider* other) {
    if (TowerunSensor* sensor = TowerunSensor::Of(other)) sensor->CollectIceBall(kBalls);
}

void MoneyOnRoad::OnCreate() {
    if (!cachedTransform) cachedTransform = GetTransform();
    if (modelTransform) spinTween = TurnForever(modelTransform, kCoinTurnSeconds);
}

void MoneyOnRoad::OnTriggerEnter(pf::Collider* other) {
    if (collected || !TowerunSensor::Of(other)) return;
    collected = true;  // one payment, however often the sensor brushes the coin
    Feedback::Sound(SoundType::CollectOrb);
    // The spin loops without end, so it has to be stopped by hand.
    spinTween.Kill();
    const float h = cachedTransform->Position().y;
    // The band is 4 to 6 above the coin's present height: a coin at y 1 rises to somewhere between
    // 5 and 7.
    const float to = pf::Random::Range(h + COLLECT_FLY_HEIGHT - kCoinFlySpread, h + COLLECT_FLY_HEIGHT + kCoinFlySpread);
    pf::GameObject* go = Owner();
    // The tween runs on after this call and the coin may be gone when it ends, so the callback
    // holds a Ref and checks it before use.
    const pf::Ref<pf::GameObject> self(go);
    pf::Tween::Move(cachedTransform, pf::Axis::Y, to, kCoinFlySeconds).SetEase(pf::Ease::OutQuart).OnComplete([self] {
        if (pf::GameObject* g = self.Get()) g->SetActive(false);
    });
    // Paid on contact, not when the flight ends, so a level torn down meanwhile doesn't lose the
    // coins.
    ReportCoins(kCoins);
}

void SpinCircle::OnCreate() {
    // Must come before TurnForever, which would otherwise get a turn of almost no length.
    if (spinDuration <= kOff) spinDuration = kDefaultSpinDuration;
    if (spinner) TurnForever(spinner, spinDuration);
}
