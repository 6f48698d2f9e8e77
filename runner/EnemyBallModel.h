#pragma once
// An enemy ball as the map lays it out: a rolling sphere (green or red) inside the node that is
// scaled to its size, its trigger volume tagged "Ball" on that sphere, a kinematic body so it meets
// the gates it rolls into, and its score label above it.
#include "runner/maps/MapRecord.h"

namespace pf {
class Transform;
}
class EnemyBalls;

// Under `parent` at the record's position (in `parent`'s frame); the path's waypoints are read in
// `pathFrame`'s frame (the map).
EnemyBalls* BuildEnemyBall(pf::Transform* parent, const EnemyBallData& data, const pf::Transform* pathFrame);
