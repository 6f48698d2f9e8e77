#pragma once
// Ball skin models: a unit-diameter sphere with the skin's procedural texture and a sphere
// collider of the same size. The ball's own code scales the model (its size runs 1.3 .. 2.2) and
// tags the collider; the model only looks the part.
#include "data/Looks.h"
#include "base/Enums.h"

#include <memory>

namespace pf {
class GameObject;
class Material;
class Mesh;
}  // namespace pf

// The shared sphere of every ball model (diameter 1).
std::shared_ptr<pf::Mesh> BallMesh();
// The skin material of a look, shared by every model of that look.
std::shared_ptr<pf::Material> BallMaterial(const BallLook& look);

// A playable ball: renderer and collider on the root, named after the ball.
pf::GameObject* BuildBallModel(BallId id, const BallLook& look);
// A shop preview: the same look without a collider, posed by the display record.
pf::GameObject* BuildBallDisplay(BallId id, const BallLook& look, const DisplayPose& pose);
