#pragma once
// A snowball: held in front of a character (its trigger off), or thrown (its trigger on), flying
// straight ahead until it hits something, leaves the arena (falls below −20) or the match stops.
#include "platform/core/Component.h"
#include "platform/tween/TweenHandle.h"

namespace pf {
class Rigidbody;
class SphereCollider;
}  // namespace pf
class Character;

class SnowBall : public pf::Behaviour {
public:
    static constexpr float kLowestY = -20.f;
    static constexpr float kRollSeconds = 0.5f;  // one turn of the flying model

    float speed = 15.f;
    int power = 0;
    pf::Transform* tf = nullptr;
    pf::Rigidbody* rb = nullptr;
    pf::GameObject* ballModelObj = nullptr;
    pf::SphereCollider* sphereCollider = nullptr;
    pf::TweenHandle rotateTween;
    pf::Ref<Character> myCharacter;  // the thrower

    // The ball model (a stack-ball index) under this snowball, its own collider off.
    void Init(int ballId);
    // Thrown by `owner`: trigger on, detached, facing the way the thrower's model faces, rolling.
    void OnShoot(Character* owner);
    // Kills its tweens, leaves a burst and destroys itself.
    void DestroySelf();
    bool IsThrown() const { return thrown_; }

protected:
    void OnUpdate() override;
    void OnTriggerEnter(pf::Collider* other) override;

private:
    bool thrown_ = false;
    bool dead_ = false;
};
