#pragma once
// Shared looks of the track pieces: one material per colour (and per glow), a red-and-white
// stripe texture for obstacles, and the few meshes the pieces are made of. Every piece of the
// same colour draws with the same material, so the renderer batches them.
#include "data/Looks.h"

#include <memory>

namespace pf {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace pf

namespace PieceLook {

inline const Color kHazardRed{0.91f, 0.2f, 0.24f, 1.f};
inline const Color kHazardWhite{0.97f, 0.97f, 0.97f, 1.f};
inline const Color kGood{0.3f, 0.85f, 0.4f, 1.f};
inline const Color kBad{0.95f, 0.3f, 0.42f, 1.f};
inline const Color kOrbBlue{0.2f, 0.55f, 1.f, 1.f};
inline const Color kOrbYellow{1.f, 0.8f, 0.1f, 1.f};
inline const Color kOrbRed{1.f, 0.18f, 0.22f, 1.f};
inline const Color kGold{1.f, 0.8f, 0.16f, 1.f};

// Opaque lit colour, with `glow` of its own colour added after lighting.
std::shared_ptr<pf::Material> Solid(const Color& color, float glow = 0.f);
// See-through, both sides drawn (glass, gates, markers).
std::shared_ptr<pf::Material> Glass(const Color& color);
// The same glass, not shared: for a piece that fades on its own.
std::shared_ptr<pf::Material> OwnGlass(const Color& color);
// Red and white bands around a cylinder's axis (posts, bars).
std::shared_ptr<pf::Material> Striped();

std::shared_ptr<pf::Mesh> Sphere();    // diameter 1
std::shared_ptr<pf::Mesh> Box();       // 1 × 1 × 1
std::shared_ptr<pf::Mesh> Rounded();   // rounded 1 × 1 × 1
std::shared_ptr<pf::Mesh> Cylinder();  // diameter 1, height 1, along y
std::shared_ptr<pf::Mesh> Cone();      // base diameter 1 at y −0.5, tip at +0.5
std::shared_ptr<pf::Mesh> Wedge();     // a ramp 1 × 1 × 1 rising towards +z

// A child object drawing `mesh` at a local pose.
pf::GameObject* Part(pf::Transform* parent, const char* name, std::shared_ptr<pf::Mesh> mesh,
                     std::shared_ptr<pf::Material> material, const pf::Vec3& position,
                     const pf::Vec3& scale = pf::Vec3(1.f), const pf::Vec3& euler = pf::Vec3(0.f));

}  // namespace PieceLook
