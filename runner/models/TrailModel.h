#pragma once
// The trail behind the player's ball: a ribbon in the ball's colour, fading to nothing at its tail.
#include "data/Looks.h"
#include "base/Enums.h"

namespace pf {
class GameObject;
}

pf::GameObject* BuildTrailModel(BallId id, const TrailLook& look);
