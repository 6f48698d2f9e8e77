/*
 * Builds a simple ball, rider and trail from primitive shapes, coloured by a look or by defaults
 * when the look is null. The rider is a tree of named parts, and the clips made here move those
 * parts by name, so the names in the builder and in the clips must agree. AddPlainRiderStates
 * turns the clips into animator states with triggers, and BuildPlainRider calls it once the parts
 * exist. Meshes are shared between copies, while the ball and rider get materials of their own.
 */
#include "runner/PlainModels.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace {

// Also the height of the hip joints, so legs of this length end at y 0, where the rider's origin
// stands.
constexpr float kLegLength = 0.3f;

// The plain models' shapes never change once made: one mesh of each, shared by every copy.
std::shared_ptr<pf::Mesh> SharedMesh(float radius, float height, bool capsule) {
    // Keyed by the exact floats. A sphere ignores the height, so its callers pass 0 to land on the
    // same entry.
    static std::map<std::tuple<float, float, bool>, std::shared_ptr<pf::Mesh>> meshes;
    auto& mesh = meshes[{radius, height, capsule}];
    if (!mesh) mesh = capsule ? pf::Mesh::Capsule(radius, height) : pf::Mesh::Sphere(radius);
    return mesh;
}

pf::GameObject* Part(const char* name, pf::Transform* parent, std::shared_ptr<pf::Mesh> mesh,
                     std::shared_ptr<pf::Material> material, const pf::Vec3& at) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(at);
    // Without a mesh the object is a bare joint, which is how the rider's limbs get their pivots.
    if (mesh) go->AddComponent<pf::MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

using Keys = std::vector<pf::ClipKey<pf::Vec3>>;

// Moves the finished definition into a shared const object, so a clip can't be edited once a state
// uses it.
pf::AnimationClipPtr Clip(pf::AnimationClipDef def) { return std::make_shared<const pf::AnimationClipDef>(std::move(def)); }

pf::AnimationClipPtr IdleClip() {
    pf::AnimationClipDef c;
    c.name = "Idle";
    c.loop = true;
    c.AddScale(Keys{{0.f, pf::Vec3(1.f)}, {0.6f, {1.02f, 0.97f, 1.02f}, pf::KeyInterp::Smooth}, {1.2f, pf::Vec3(1.f)}}, "Body");
    // One-key tracks hold the limbs and the whole figure at rest, so Idle sets their pose itself
    // instead of relying on what Run or Kick left behind.
    c.AddRotation(Keys{{0.f, pf::Vec3(0.f)}}, "LegL");
    c.AddRotation(Keys{{0.f, pf::Vec3(0.f)}}, "LegR");
    c.AddRotation(Keys{{0.f, {0.f, 0.f, 10.f}}}, "ArmL");
    c.AddRotation(Keys{{0.f, {0.f, 0.f, -10.f}}}, "ArmR");
    c.AddRotation(Keys{{0.f, pf::Vec3(0.f)}});
    return Clip(std::move(c));
}

pf::AnimationClipPtr RunClip() {
    pf::AnimationClipDef c;
    c.name = "Run";
    c.loop = true;
    // Swings from a to -a and back in 0.5 s; equal first and last keys make the loop seamless.
    // Opposite signs below put the left arm in step with the right leg.
    const auto swing = [](float a) { return Keys{{0.f, {a, 0.f, 0.f}}, {0.25f, {-a, 0.f, 0.f}}, {0.5f, {a, 0.f, 0.f}}}; };
    c.AddRotation(swing(35.f), "LegL");
    c.AddRotation(swing(-35.f), "LegR");
    c.AddRotation(swing(-30.f), "ArmL");
    c.AddRotation(swing(30.f), "ArmR");
    // A track without a part name moves the whole figure: here a steady 8 degree lean towards +Z,
    // the way the rider faces.
    c.AddRotation(Keys{{0.f, {8.f, 0.f, 0.f}}});
    return Clip(std::move(c));
}

// Tips the whole figure forward through 90 degrees in half a second. It doesn't loop and gets no
// exit transition, so the rider isn't sent back to Idle by itself.
pf::AnimationClipPtr DieClip() {
    pf::AnimationClipDef c;
    c.name = "Die";
    c.AddRotation(Keys{{0.f, pf::Vec3(0.f)}, {0.5f, {90.f, 0.f, 0.f}, pf::KeyInterp::Smooth}});
    return Clip(std::move(c));
}

pf::AnimationClipPtr KickClip() {
    pf::AnimationClipDef c;
    c.name = "Kick";
    // The leg hangs down from its joint, so +40 draws it back and -85 throws it forward, before it
    // returns to rest at 0.6 s.
    c.AddRotation(Keys{{0.f, pf::Vec3(0.f)}, {0.2f, {40.f, 0.f, 0.f}}, {0.35f, {-85.f, 0.f, 0.f}}, {0.6f, pf::Vec3(0.f)}}, "LegR");
    return Clip(std::move(c));
}

pf::AnimationClipPtr DanceClip() {
    pf::AnimationClipDef c;
    c.name = "Dance";
    c.loop = true;
    // A full turn ends in the pose it began with, so the loop shows no jump.
    c.AddRotation(Keys{{0.f, pf::Vec3(0.f)}, {1.f, {0.f, 360.f, 0.f}}});
    // The arms work against each other: the left goes from 150 to 110 degrees while the right goes
    // from 110 to 150 on its own side, and they change back by 0.5 s.
    c.AddRotation(Keys{{0.f, {0.f, 0.f, 150.f}}, {0.25f, {0.f, 0.f, 110.f}}, {0.5f, {0.f, 0.f, 150.f}}}, "ArmL");
    c.AddRotation(Keys{{0.f, {0.f, 0.f, -110.f}}, {0.25f, {0.f, 0.f, -150.f}}, {0.5f, {0.f, 0.f, -110.f}}}, "ArmR");
    return Clip(std::move(c));
}

pf::AnimationClipPtr DownUpClip() {
    pf::AnimationClipDef c;
    c.name = "DownUp";
    // Squashes the torso to 0.7 of its height and widens it by 1.15 to suggest kept volume; head
    // and limbs are not scaled.
    c.AddScale(Keys{{0.f, pf::Vec3(1.f)}, {0.2f, {1.15f, 0.7f, 1.15f}}, {0.6f, pf::Vec3(1.f), pf::KeyInterp::Smooth}}, "Body");
    return Clip(std::move(c));
}

}  // namespace

void AddPlainRiderStates(pf::Animator& animator) {
    for (const pf::AnimationClipPtr& clip : {IdleClip(), RunClip(), DieClip(), KickClip(), DanceClip(), DownUpClip()}) {
        animator.AddState(clip->name, clip);
        // The clip's name serves as both state and trigger name. Entering from any state means a
        // trigger can also bring the rider out of Die.
        animator.AddTriggerTransition(pf::Animator::kAnyState, clip->name, clip->name);
    }
    animator.SetDefaultState("Idle");
    // The one-shot moves hand back to standing.
    animator.AddExitTransition("Kick", "Idle");
    animator.AddExitTransition("DownUp", "Idle");
}

pf::GameObject* BuildPlainBall(const BallLook* look) {
    pf::GameObject* ball = pf::GameObject::Create("PlainBall");
    const pf::Vec4 color = look ? look->base : pf::Vec4(0.95f, 0.85f, 0.2f, 1.f);
    // The sphere mesh is shared but the material is new, so recolouring one ball leaves the others
    // alone. Mesh and collider both have radius 0.5.
    ball->AddComponent<pf::MeshRenderer>(SharedMesh(0.5f, 0.f, false), pf::Material::Create(color));
    ball->AddComponent<pf::SphereCollider>(0.5f)->SetTrigger(true);
    return ball;
}

pf::GameObject* BuildPlainRider(const CharacterLook* look) {
    const pf::Vec4 bodyColor = look ? look->body : pf::Vec4(0.3f, 0.6f, 0.95f, 1.f);
    const pf::Vec4 accentColor = look ? look->accent : pf::Vec4(1.f);
    const auto body = pf::Material::Create(bodyColor);
    const auto accent = pf::Material::Create(accentColor);

    pf::GameObject* rider = pf::GameObject::Create("PlainRider");
    pf::Transform* root = rider->GetTransform();
    // The torso's centre sits half its 0.7 height above the hips, at 0.3 + 0.35 = 0.65.
    Part("Body", root, SharedMesh(0.22f, 0.7f, true), body, {0.f, kLegLength + 0.35f, 0.f});
    Part("Head", root, SharedMesh(0.2f, 0.f, false), accent, {0.f, kLegLength + 0.85f, 0.f});
    // Limbs hang from their joints, so a rotation swings them.
    for (const auto& [name, x, y, length] : {std::tuple{"ArmL", -0.3f, kLegLength + 0.6f, 0.4f},
                                             std::tuple{"ArmR", 0.3f, kLegLength + 0.6f, 0.4f},
                                             std::tuple{"LegL", -0.1f, kLegLength, kLegLength},
                                             std::tuple{"LegR", 0.1f, kLegLength, kLegLength}}) {
        // The joint carries the name the clips look for, and the limb hangs half its length below
        // it. For a leg the joint is at 0.3 and the limb's centre at 0.15, so turning the joint
        // swings the foot and not the hip.
        pf::GameObject* joint = Part(name, root, nullptr, nullptr, {x, y, 0.f});
        Part("Limb", joint->GetTransform(), SharedMesh(0.07f, length, true), accent, {0.f, -length * 0.5f, 0.f});
    }
    AddPlainRiderStates(*rider->AddComponent<pf::Animator>());
    return rider;
}

pf::GameObject* BuildPlainTrail(const TrailLook* look) {
    pf::GameObject* go = pf::GameObject::Create("PlainTrail");
    auto* trail = go->AddComponent<pf::TrailRenderer>();
    // Must outlive the reference below, which points at it when no look is given; the trail then
    // takes TrailLook's own defaults.
    const TrailLook fallback;
    const TrailLook& l = look ? *look : fallback;
    trail->time = l.time;
    trail->widthStart = l.width;
    trail->widthEnd = 0.f;
    trail->colorStart = l.color;
    // Keeps the colour and drops only alpha to 0, so the tail fades out without shifting in hue
    // while its width shrinks to nothing.
    trail->colorEnd = pf::Vec4(pf::Vec3(l.color), 0.f);
    return go;
}
