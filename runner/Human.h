#pragma once
// The component on every character model: the main mode's rider, the Towerun rider and the
// Snowbrawl fighters. It plays the model's animations by trigger name and, in the main mode, makes
// the rider repeat the ball's jumps and falls after its lag: the rider's holder follows the ball's
// path some distance behind, so every height change of the ball reaches the rider later.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <string>

namespace pf {
class Animator;
}

class Human : public pf::Behaviour {
public:
    static constexpr float kJumpShortening = 0.72f;  // share of the lag the rider's jump is shorter by

    pf::GameObject* rootObject = nullptr;  // own object when unset
    pf::Transform* transform = nullptr;    // own transform when unset
    pf::Animator* anim = nullptr;          // found on the model when unset
    pf::Vec3 rootOffset{0.f};  // rider model holder − carrier, world, measured at start-up
    std::string curAnim;
    float delayTime = 0.f;     // the rider's lag behind the ball, seconds
    bool isSetDefault = true;  // false for a model made to replace another (it keeps the old lag)

    // Sets the trigger unless it is the last one set.
    void PlayAnim(const std::string& name);
    void MakeHumanDelayJump(float destHeight, float jumpForce, float jumpTime);
    void MakeHumanDelayFall(float fallTime, float fallHeight);
    float GetDelayTime() const { return delayTime; }
    void SetDelayTime(float seconds) { delayTime = seconds; }
    void SetNotDefault() { isSetDefault = false; }
    // Lag = distance from the rider's holder to the carrier / the run speed.
    void CalculateDelayTime();

protected:
    void OnCreate() override;
    void OnStart() override;
};
