#pragma once
// A character trial item a map may hold. Trials are not part of the main mode: the item removes
// itself as soon as it starts, so it never meets the ball and the saved trial fields stay as they are.
#include "platform/core/Component.h"

class HumanTrialsItemOnPath : public pf::Behaviour {
protected:
    void OnStart() override;
};
