#pragma once
// Turns a name label to face directly away from the main camera after every frame, so its text
// reads the right way round.
#include "platform/core/Component.h"

class LookAtCamera : public pf::Behaviour {
protected:
    void OnLateUpdate() override;
};
