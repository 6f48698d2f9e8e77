#pragma once
// The moving variant of the damaging obstacle: it acts the same; its motion is its model's own
// animation, which the two fields below belong to.
#include "runner/DamageObstacle.h"

namespace pf {
class Animator;
}

class MovingTurd : public DamageObstacle {
public:
    float offset = 0.f;
    pf::Animator* anim = nullptr;
};
