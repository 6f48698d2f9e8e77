#pragma once
// The road surface laid along a track's centre line: a flat ribbon with white side rails, a faint
// dashed centre line and flanks down to its underside, cut into pieces of about 60 units so the
// renderer can leave the parts out of view. The centre line is the road's top surface (the ball
// rolls on it) and the road's width is measured across the path's level right axis.
#include "runner/TrackLook.h"
#include "runner/maps/TrackPath.h"

#include <memory>
#include <vector>

namespace pf {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace pf

struct RoadShape {
    float halfWidth = 4.1f;
    bool raised = false;   // sub-roads: the darker surface
    bool centreLine = true;
};

inline constexpr float kRoadStep = 1.f;          // units between cross-sections
inline constexpr float kRoadPieceLength = 60.f;  // units per mesh

// The meshes of the road along `path` (vertex-coloured; draw them with RoadMaterial()).
std::vector<std::shared_ptr<pf::Mesh>> BuildRoadMeshes(const PathSamples& path, const RoadLook& look,
                                                       const RoadShape& shape);
// How many meshes BuildRoadMeshes cuts the road along `path` into.
size_t RoadPieceCount(const PathSamples& path);
// The shared material of every road: lit, white, tinted by the meshes' vertex colours.
std::shared_ptr<pf::Material> RoadMaterial();
// One object per mesh under a new object named `name` under `parent`; returns that object.
pf::GameObject* BuildRoad(pf::Transform* parent, const std::string& name, const PathSamples& path,
                          const RoadLook& look, const RoadShape& shape);
