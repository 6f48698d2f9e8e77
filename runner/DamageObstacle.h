#pragma once
// A damaging obstacle (and the hitting part of every trap): each touch costs 3 points and throws
// the ball back; with one-shot obstacles on, a touch loses the level at once. During a power boost
// the ball smashes it instead. There is no once-only flag: two touches hit twice.
#include "platform/core/Component.h"

class DamageObstacle : public pf::Behaviour {
public:
    DamageObstacle() { SetNoFrameSteps(); }  // it only answers contacts
    static constexpr int kCost = 3;

    pf::GameObject* rootObject = nullptr;  // deactivated when smashed; own object when unset

protected:
    void OnCreate() override;
    void OnTriggerEnter(pf::Collider* other) override;
};
