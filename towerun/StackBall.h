#pragma once
// A ball of the Towerun stack: loose on the road until the rider's sensor touches it, then one of
// the stack under the rider, rolling in place. Its root moves in the stack; its model rolls.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

#include <functional>

namespace pf {
class SphereCollider;
}

class StackBall : public pf::Behaviour {
public:
    static constexpr float ROTATE_DURATION = 1.0f;  // seconds per full roll
    // The models are one unit across; this makes them one ball of the stack across.
    static constexpr float kModelScale = 2.f * 0.8375f;

    bool isCollected = false;
    pf::SphereCollider* ballCollider = nullptr;
    pf::Vec4 mainColor{1.f};
    pf::Transform* modelTransform = nullptr;
    pf::Transform* cachedTransform = nullptr;
    pf::TweenHandle rotateTweener;

    const pf::Vec4& MainColor() const { return mainColor; }

    // Under `parent` at local height height × 2 × radius, with no local rotation.
    void SetParent(pf::Transform* parent, int height);
    // To the local height `y` (absolute). A duration of about 0 sets it at once and returns no tween.
    pf::TweenHandle MoveLocalY(float y, float duration, pf::Ease ease, std::function<void()> onComplete = {});
    // By `y` (relative), linear; the same zero-duration rule.
    pf::TweenHandle MoveLocalYAmount(float y, float duration, std::function<void()> onComplete = {});
    void DecreaseLocalY(float amount);
    // Rolls for ever, about the right axis for an even index and the left for an odd one.
    void SetRotate(int index);
    void StopRotate();
    // Kills every tween of the root and hides the model; the object stays.
    void DestroySelf();

    // A ball with a random model of the configuration's stack list and its pick-up trigger.
    static StackBall* Create(pf::Transform* parent = nullptr, bool collected = false);

protected:
    void OnCreate() override;
    void OnTriggerEnter(pf::Collider* other) override;
};
