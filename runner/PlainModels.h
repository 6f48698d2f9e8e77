#pragma once
// Stand-in models for when the configuration's model builders are not filled in (tools, tests,
// a scene built without the model module): a plain coloured ball, a plain rounded rider with the
// rider animations, and a plain trail. The game stays playable and every state is visible.
#include "data/Looks.h"

namespace pf {
class Animator;
class GameObject;
}  // namespace pf

// A unit-diameter sphere in the look's base colour with a sphere collider of the same size.
pf::GameObject* BuildPlainBall(const BallLook* look);
// A rounded figure standing on its origin, facing +Z, with an animator playing "Idle", "Run",
// "Die", "Kick", "Dance" and "DownUp" on its parts.
pf::GameObject* BuildPlainRider(const CharacterLook* look);
pf::GameObject* BuildPlainTrail(const TrailLook* look);

// Adds the rider states (and a trigger of the same name entering each) to an animator whose object
// has the plain rider's parts.
void AddPlainRiderStates(pf::Animator& animator);
