#pragma once
// The marker at the end of a raised sub-road's deck: the first time the player's ball reaches it,
// the ball drops back to the road (and the rider after it).
#include "platform/core/Component.h"

class EndSubRoad : public pf::Behaviour {
public:
    float fallTime = 0.8f;
    float fallHeight = -10.f;   // negative: a drop
    bool isTrigger = false;     // acts once

protected:
    void OnTriggerEnter(pf::Collider* other) override;
};
