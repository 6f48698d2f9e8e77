#pragma once
// The kick-ball ending's jump pad: its springs shoot up when the ball is launched.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <vector>

class JumpPadNewEnd2 : public pf::Behaviour {
public:
    static constexpr float SCALE_DURATION = 0.15f;
    static constexpr float kSpringHeight = 3.f;

    std::vector<pf::Transform*> padTransforms;

    void OnJump();
};
