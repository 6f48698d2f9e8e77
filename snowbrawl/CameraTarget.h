#pragma once
// What the match camera follows: the player's x, on the arena's centre line, so the camera pans
// sideways with the player and keeps its depth.
#include "platform/core/Component.h"

class CameraTarget : public pf::Behaviour {
public:
    pf::Transform* playerPivot = nullptr;

protected:
    void OnUpdate() override;
};
