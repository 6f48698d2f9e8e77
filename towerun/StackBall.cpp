/*
 * Builds a ball from a root that carries the trigger and a child model, and moves the two
 * separately: position tweens act on the root, the roll on the model, so neither disturbs the
 * other. A touch by the rider's sensor turns the trigger off, hands the ball to the sensor and
 * pays one coin. From then on the ball does nothing by itself; its owner calls the move, roll and
 * stop methods.
 */
#include "towerun/StackBall.h"

#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/Tween.h"
#include "runner/Feedback.h"
#include "runner/PlainModels.h"
#include "shell/UIManager.h"
#include "towerun/CanvasGameplayTowerun.h"
#include "towerun/TowerunSensor.h"
#include "towerun/levels/TowerunGeometry.h"

namespace {

using TowerunGeometry::kBallRadius;

const GameConfigSO* Config() {
    const AssetHolder* assets = AssetHolder::Ins();
    return assets ? assets->gameConfigSO : nullptr;
}

}  // namespace

StackBall* StackBall::Create(pf::Transform* parent, bool collected) {
    pf::BuildScope build;
    pf::GameObject* go = pf::GameObject::Create("StackBall", parent);
    auto* collider = go->AddComponent<pf::SphereCollider>(kBallRadius);
    collider->SetTrigger(true);
    // The root marks the ball's lowest point, so the trigger here and the model in OnCreate are
    // both raised by one radius.
    collider->SetCenter({0.f, kBallRadius, 0.f});
    auto* ball = go->AddComponent<StackBall>();
    ball->ballCollider = collider;
    ball->isCollected = collected;
    // A ball made straight for the stack has no pick-up to wait for, so its trigger starts off.
    if (collected) collider->SetEnabled(false);
    return ball;
}

void StackBall::OnCreate() {
    if (!cachedTransform) cachedTransform = GetTransform();
    if (modelTransform) return;
    // A random model of the stack list, one ball of the stack across, resting on the road.
    const GameConfigSO* config = Config();
    const int count = config ? int(config->stackBallList.size()) : 0;
    // With no configuration or an empty list the index 0 is never used: model and look both stay
    // null, and BuildPlainBall is given the null look.
    const int index = count > 0 ? pf::Random::Range(0, count) : 0;
    pf::GameObject* model = config && config->ballBuilder && count > 0 ? config->StackBallTemplate(index)() : nullptr;
    const BallLook* look = config && count > 0 ? config->StackBall(index) : nullptr;
    if (!model) model = BuildPlainBall(look);
    if (!model) return;
    // Contacts are the root trigger's work, so a sphere collider that came with the model is
    // switched off.
    if (auto* own = model->GetComponentInChildren<pf::SphereCollider>(true)) own->SetEnabled(false);
    if (look) mainColor = look->base;
    model->GetTransform()->SetParent(cachedTransform, false);
    model->GetTransform()->SetLocalScale(pf::Vec3(kModelScale));
    model->GetTransform()->SetLocalPosition({0.f, kBallRadius, 0.f});
    modelTransform = model->GetTransform();
}

void StackBall::OnTriggerEnter(pf::Collider* other) {
    if (isCollected) return;
    TowerunSensor* sensor = TowerunSensor::Of(other);
    if (!sensor) return;
    // Set before the sensor is told, so a further contact returns at the top and the ball is
    // neither stacked nor paid for twice.
    isCollected = true;
    Feedback::Sound(SoundType::CollectOrb);
    if (ballCollider) ballCollider->SetEnabled(false);
    sensor->CollectBall(this);
    if (UIManager* ui = UIManager::Ins())
        if (auto* hud = ui->GetUICanvas<CanvasGameplayTowerun>(UICanvasID::GameplayTowerun)) hud->SpawnBonus(1);
    if (DataManager* data = DataManager::Ins()) data->ChangeMoneyFake(1);
}

void StackBall::SetParent(pf::Transform* parent, int height) {
    cachedTransform->SetParent(parent, false);
    cachedTransform->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    cachedTransform->SetLocalPosition({0.f, float(height) * 2.f * kBallRadius, 0.f});
}

pf::TweenHandle StackBall::MoveLocalY(float y, float seconds, pf::Ease ease, std::function<void()> onComplete) {
    // An older move would go on pulling the root towards its own height, so it is ended first, on
    // the instant path too.
    pf::Tween::KillTarget(cachedTransform);
    if (seconds <= 1e-4f) {
        pf::Vec3 p = cachedTransform->LocalPosition();
        cachedTransform->SetLocalPosition({p.x, y, p.z});
        // On this path onComplete runs before the method returns, so the caller does not have its
        // handle yet.
        if (onComplete) onComplete();
        return {};
    }
    pf::TweenHandle tween = pf::Tween::LocalMove(cachedTransform, pf::Axis::Y, y, seconds).SetEase(ease);
    if (onComplete) tween.OnComplete(std::move(onComplete));
    return tween;
}

pf::TweenHandle StackBall::MoveLocalYAmount(float y, float seconds, std::function<void()> onComplete) {
    // The target is fixed from the height at the moment of the call: at height 3, a y of -100
    // gives -97, even when an earlier move is cut short there.
    return MoveLocalY(cachedTransform->LocalPosition().y + y, seconds, pf::Ease::Linear, std::move(onComplete));
}

void StackBall::DecreaseLocalY(float amount) {
    pf::Vec3 p = cachedTransform->LocalPosition();
    cachedTransform->SetLocalPosition({p.x, p.y - amount, p.z});
}

void StackBall::SetRotate(int index) {
    rotateTweener.Kill();
    if (!modelTransform) return;
    // Each roll starts from the same pose, and a full turn ends where it began, so restarting the
    // loop shows no jump.
    modelTransform->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    const float turn = index % 2 == 0 ? 360.f : -360.f;  // neighbours roll opposite ways
    // Angles as numbers from the reset rotation: one full turn a loop, no slerp a frame.
    rotateTweener = pf::Tween::LocalRotate(modelTransform, pf::Vec3(turn, 0.f, 0.f), ROTATE_DURATION, pf::RotateMode::Beyond360)
                        .SetEase(pf::Ease::Linear)
                        .SetLoops(-1, pf::LoopType::Restart);
}

void StackBall::StopRotate() {
    if (rotateTweener.IsActive()) rotateTweener.Kill();
}

void StackBall::DestroySelf() {
    // The roll is a tween of the model, not of the root, so this does not end it; Towerun stops
    // the roll before it calls here.
    pf::Tween::KillTarget(cachedTransform);
    if (modelTransform) modelTransform->Owner()->SetActive(false);
}
