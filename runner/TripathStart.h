#pragma once
// The start marker of a tri-path section: the player's ball passing it turns the section on with
// the marker's true lane (1 left of the centre line, 2 right of it).
#include "platform/core/Component.h"

class TripathStart : public pf::Behaviour {
public:
    int truePath = 1;

protected:
    void OnTriggerEnter(pf::Collider* other) override;
};
