#pragma once
// A bumper on the road: rolling onto it costs a point and lifts the ball a little until it rolls
// off (and slows the run when the remote flag asks for it); during a power boost the ball smashes
// it instead. Each side of it acts once.
#include "platform/core/Component.h"

class Bumper : public pf::Behaviour {
public:
    Bumper() { SetNoFrameSteps(); }  // it only answers contacts
    static constexpr int kCost = 1;
    static constexpr float kSlowDownSeconds = 0.62f;

    pf::GameObject* rootObject = nullptr;  // deactivated when smashed; own object when unset
    bool isEnterTrigger = false;
    bool isExitTrigger = false;

protected:
    void OnCreate() override;
    void OnTriggerEnter(pf::Collider* other) override;
    void OnTriggerExit(pf::Collider* other) override;
};
