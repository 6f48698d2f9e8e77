/*
 * Assembles a rider from simple meshes and gives it animation clips made in code. BuildFigure
 * creates a tree of named pivots with painted parts on them, then hands the finished joints to the
 * prop builder that the look names. AddAnimator registers the clips, whose tracks find the joints
 * by paths such as "Figure/ArmL", so the animator has to sit on the direct parent of "Figure" and
 * the pivot names have to match the clips. Meshes, flat-colour materials, clips and the prop table
 * are built on first use and then shared by all riders.
 */
#include "runner/models/RiderModel.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "runner/models/SkinTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <unordered_map>

namespace {

using pf::GameObject;
using pf::ClipKey;
using pf::KeyInterp;
using pf::Transform;
using pf::Vec3;

// Figure proportions (feet at 0, about 1.6 tall).
constexpr float kBodyRadius = 0.3f, kBodyHeight = 0.9f, kBodyY = 0.68f;
// The skull's top is at 1.36 + 0.28 = 1.64, which sets the figure's height before any hat or hair.
constexpr float kHeadRadius = 0.28f, kHeadY = 1.36f;
// Left is negative x. An arm of radius 0.08 hung at 0.36 reaches in to 0.28, just inside the body
// radius of 0.3, so no gap shows at the shoulder.
constexpr Vec3 kShoulderL{-0.36f, 0.96f, 0.f}, kShoulderR{0.36f, 0.96f, 0.f};
constexpr Vec3 kHipL{-0.14f, 0.3f, 0.f}, kHipR{0.14f, 0.3f, 0.f};

const Color kEyeColor(0.08f, 0.08f, 0.1f, 1.f);
const Color kHairBlack(0.1f, 0.09f, 0.1f, 1.f);

// Mixes towards white and keeps alpha: k = 0 changes nothing and k = 1 gives white. With the
// skull's 0.35, a channel of 0.2 becomes 0.2 + 0.8 × 0.35 = 0.48.
Color Lighter(const Color& c, float k) { return Color(glm::mix(Vec3(c), Vec3(1.f), k), c.a); }
// Scales the colour channels down and keeps alpha, so k = 0.3 leaves 70 percent of the brightness.
Color Darker(const Color& c, float k) { return Color(Vec3(c) * (1.f - k), c.a); }

std::shared_ptr<pf::Mesh> ConeMesh() {
    static const std::shared_ptr<pf::Mesh> mesh = [] {
        // Radius 0.5 at y = −0.5, the tip at y = +0.5; flat-shaded sides and a base.
        pf::MeshData d;
        constexpr int kSegments = 16;
        const Vec3 tip(0.f, 0.5f, 0.f), centre(0.f, -0.5f, 0.f);
        for (int i = 0; i < kSegments; ++i) {
            // Each segment covers 22.5 degrees. The last one ends at a full turn, which meets the
            // first segment's start and closes the ring.
            const float a0 = 6.2831853f * float(i) / kSegments, a1 = 6.2831853f * float(i + 1) / kSegments;
            const Vec3 p0(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)), p1(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1));
            // Each segment appends six vertices of its own, so this equals 6 × i. Neighbours can't
            // share vertices, because flat shading needs a separate normal for each face.
            const uint32_t base = uint32_t(d.positions.size());
            d.positions.insert(d.positions.end(), {p0, tip, p1, p0, p1, centre});
            // The order of the cross product makes the normal point outwards and slightly up. The
            // side is listed as p0, tip, p1 and the base as p0, p1, centre, so both triangles wind
            // the same way as their normals; swapping two corners would turn a face inside out.
            const Vec3 side = glm::normalize(glm::cross(tip - p0, p1 - p0));
            d.normals.insert(d.normals.end(), {side, side, side, Vec3(0, -1, 0), Vec3(0, -1, 0), Vec3(0, -1, 0)});
            d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
        }
        return pf::Mesh::Create(std::move(d));
    }();
    return mesh;
}

std::shared_ptr<pf::Mesh> SphereMesh() {
    static const std::shared_ptr<pf::Mesh> mesh = pf::Mesh::Sphere(0.5f, 20, 10);
    return mesh;
}
std::shared_ptr<pf::Mesh> BoxMesh() {
    static const std::shared_ptr<pf::Mesh> mesh = pf::Mesh::RoundedBox(Vec3(1.f), 0.12f, 2);
    return mesh;
}
std::shared_ptr<pf::Mesh> CylinderMesh() {
    static const std::shared_ptr<pf::Mesh> mesh = pf::Mesh::Cylinder(0.5f, 1.f, 20);
    return mesh;
}
// Capsules are cached by exact radius and height, since scaling one capsule unevenly would distort
// its round ends. The reference points into the map, so filling an empty slot also stores the mesh
// for the next caller.
std::shared_ptr<pf::Mesh> CapsuleMesh(float radius, float height) {
    static std::map<std::pair<float, float>, std::shared_ptr<pf::Mesh>> meshes;
    auto& mesh = meshes[{radius, height}];
    if (!mesh) mesh = pf::Mesh::Capsule(radius, height, 20);
    return mesh;
}

// One material per colour (and glow), shared by every rider.
std::shared_ptr<pf::Material> Paint(const Color& color, float glow = 0.f) {
    // The key rounds colour to three decimals and glow to two, so nearly equal requests share
    // whichever material was made first. Changing a returned material would change every part
    // painted with it; a part that needs its own settings must create its own material, as the
    // body does.
    static std::unordered_map<std::string, std::shared_ptr<pf::Material>> materials;
    char key[64];
    std::snprintf(key, sizeof key, "%.3f %.3f %.3f %.3f %.2f", color.r, color.g, color.b, color.a, glow);
    auto& material = materials[key];
    if (!material) {
        material = pf::Material::Create(color, true);
        // Glow scales the colour itself, so a part shines in its own hue and a glow of 0 leaves
        // emission black.
        material->emission = Vec3(color) * glow;
        material->gloss = 0.2f;
    }
    return material;
}

// Creates one visible piece. The sphere and cone meshes are one unit across, so for them the scale
// reads directly as the size. Anything parented to a scaled piece inherits that scale, and its
// offsets are then fractions of the parent's size.
GameObject* Part(Transform* parent, const std::string& name, std::shared_ptr<pf::Mesh> mesh,
                 std::shared_ptr<pf::Material> material, const Vec3& position, const Vec3& scale = Vec3(1.f),
                 const Vec3& euler = Vec3(0.f)) {
    GameObject* go = GameObject::Create(name, parent);
    Transform* t = go->GetTransform();
    t->SetLocalPosition(position);
    t->SetLocalEuler(euler);
    t->SetLocalScale(scale);
    go->AddComponent<pf::MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

// A joint without a mesh. Its scale is left alone, so pieces hung on it keep figure units and turn
// about this point when a clip rotates it.
GameObject* Pivot(Transform* parent, const std::string& name, const Vec3& position) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(position);
    return go;
}

// The attachment points handed to prop builders. The body is a piece with scale 1, so offsets
// under it are figure units measured from its centre at 0.68: a collar at 0.42 ends up at height
// 1.10. Pieces under a hand swing with the arm.
struct Figure {
    Transform* root;
    Transform* figure;
    Transform* head;
    Transform* body;
    Transform* handL;
    Transform* handR;
};

// --- props ------------------------------------------------------------------------------------
// Each adds its pieces to the figure, in the look's colours.

using PropBuilder = std::function<void(const Figure&, const CharacterLook&)>;

// Both ears come from one set of numbers mirrored by side, and the rotation of −18 × side leans
// each one outwards.
void Ears(const Figure& f, const CharacterLook& l, float height, bool tipped) {
    for (const float side : {-1.f, 1.f}) {
        GameObject* ear = Part(f.head, "Ear", SphereMesh(), Paint(l.body), Vec3(0.14f * side, 0.26f, 0.f),
                               Vec3(0.1f, height, 0.08f), Vec3(0.f, 0.f, -18.f * side));
        // The tip is a child of the ear, so its numbers are fractions of the ear: with a height of
        // 0.34 it sits 0.32 × 0.34 ≈ 0.11 above the ear's centre, and the 1.05 makes it slightly
        // wider so it covers the ear's end. The "ears" prop asks for tips only when the body
        // colour's red is above 0.5.
        if (tipped)
            Part(ear->GetTransform(), "Tip", SphereMesh(), Paint(kHairBlack), Vec3(0.f, 0.32f, 0.f), Vec3(1.05f, 0.4f, 1.05f));
    }
}

void FaceEyes(const Figure& f, const Color& color, float size) {
    for (const float side : {-1.f, 1.f})
        Part(f.head, "Eye", SphereMesh(), Paint(color), Vec3(0.1f * side, 0.04f, 0.24f), Vec3(size, size * 1.3f, size * 0.5f));
}

const std::map<std::string, PropBuilder>& Props() {
    // Adding an entry here is enough for both BuildFigure and RiderPropNames to know a new prop. A
    // prop that draws its own eyes or hides the face must also be listed in BuildFigure's eye
    // test, or the standard eyes are drawn as well.
    static const std::map<std::string, PropBuilder> props{
        {"number_tag",
         [](const Figure& f, const CharacterLook& l) {
             // The number itself is on the body skin; a white collar marks the tracksuit.
             Part(f.body, "Collar", CylinderMesh(), Paint(l.accent), Vec3(0.f, 0.42f, 0.f), Vec3(0.5f, 0.06f, 0.5f));
         }},
        {"mask",
         [](const Figure& f, const CharacterLook& l) {
             GameObject* mask = Part(f.head, "Mask", SphereMesh(), Paint(l.accent), Vec3(0.f, 0.f, 0.2f), Vec3(0.42f, 0.46f, 0.2f));
             // Offsets under the mask are scaled by it: 0.45 × 0.2 = 0.09 in front of the mask's
             // centre, which is 0.29 from the head's centre. The 90 degrees about x turn the
             // cylinder's flat end to face forward.
             Part(mask->GetTransform(), "Symbol", CylinderMesh(), Paint(Color(0.95f, 0.95f, 0.95f, 1.f)),
                  Vec3(0.f, -0.15f, 0.45f), Vec3(0.35f, 0.1f, 0.35f), Vec3(90.f, 0.f, 0.f));
             for (const float side : {-1.f, 1.f})  // eye holes
                 Part(mask->GetTransform(), "Eye hole", SphereMesh(), Paint(kEyeColor), Vec3(0.22f * side, 0.18f, 0.42f),
                      Vec3(0.16f, 0.12f, 0.1f));
         }},
        {"ears", [](const Figure& f, const CharacterLook& l) { Ears(f, l, 0.34f, l.body.r > 0.5f); }},
        {"bell",
         [](const Figure& f, const CharacterLook& l) {
             // The depth of 0.2 around z = 0.22 reaches 0.32, just past the body radius of 0.3, so
             // only a shallow patch shows on the front.
             Part(f.body, "Belly", SphereMesh(), Paint(l.accent), Vec3(0.f, -0.02f, 0.22f), Vec3(0.42f, 0.5f, 0.2f));
             Part(f.body, "Collar", CylinderMesh(), Paint(Color(0.9f, 0.15f, 0.15f, 1.f)), Vec3(0.f, 0.4f, 0.f),
                  Vec3(0.56f, 0.06f, 0.56f));
             Part(f.body, "Bell", SphereMesh(), Paint(Color(1.f, 0.84f, 0.2f, 1.f), 0.2f), Vec3(0.f, 0.34f, 0.3f), Vec3(0.14f));
         }},
        {"torn_shirt",
         [](const Figure& f, const CharacterLook& l) {
             // Clothing is a capsule slightly wider than the body, here 0.324 against 0.3, so it
             // covers the skin without the two surfaces coinciding. The vest and top below work
             // the same way with smaller margins.
             Part(f.body, "Shirt", CapsuleMesh(kBodyRadius * 1.08f, kBodyHeight * 0.6f), Paint(l.accent),
                  Vec3(0.f, 0.02f, 0.f), Vec3(1.f), Vec3(0.f, 0.f, 6.f));
             Part(f.handL, "Arm out", SphereMesh(), Paint(l.body), Vec3(0.f), Vec3(0.14f));
         }},
        {"bat",
         [](const Figure& f, const CharacterLook& l) {
             Part(f.handR, "Bat", CylinderMesh(), Paint(Color(0.55f, 0.35f, 0.2f, 1.f)), Vec3(0.f, 0.2f, 0.12f),
                  Vec3(0.09f, 0.7f, 0.09f), Vec3(30.f, 0.f, 0.f));
             Part(f.head, "Pigtails", SphereMesh(), Paint(l.accent), Vec3(0.f, 0.18f, -0.05f), Vec3(0.62f, 0.3f, 0.6f));
         }},
        {"straw_hat",
         [](const Figure& f, const CharacterLook& l) {
             Part(f.head, "Brim", CylinderMesh(), Paint(l.accent), Vec3(0.f, 0.2f, 0.f), Vec3(0.86f, 0.04f, 0.86f));
             Part(f.head, "Crown", CylinderMesh(), Paint(l.accent), Vec3(0.f, 0.3f, 0.f), Vec3(0.46f, 0.18f, 0.46f));
             // The band is 0.47 wide against the crown's 0.46, which keeps its surface just
             // outside the crown instead of flickering through it.
             Part(f.head, "Band", CylinderMesh(), Paint(Color(0.85f, 0.15f, 0.15f, 1.f)), Vec3(0.f, 0.25f, 0.f),
                  Vec3(0.47f, 0.05f, 0.47f));
         }},
        {"claws",
         [](const Figure& f, const CharacterLook& l) {
             // Cones point up by default, so the half turn about x aims the claws down past the
             // hand. Each hand gets three, 0.04 apart.
             for (Transform* hand : {f.handL, f.handR})
                 for (int i = -1; i <= 1; ++i)
                     Part(hand, "Claw", ConeMesh(), Paint(Color(0.8f, 0.82f, 0.86f, 1.f)), Vec3(0.04f * float(i), -0.2f, 0.06f),
                          Vec3(0.04f, 0.34f, 0.04f), Vec3(180.f, 0.f, 0.f));
             for (const float side : {-1.f, 1.f})
                 Part(f.head, "Mask fin", ConeMesh(), Paint(l.accent), Vec3(0.17f * side, 0.24f, 0.f),
                      Vec3(0.1f, 0.3f, 0.08f), Vec3(0.f, 0.f, -28.f * side));
         }},
        {"antenna",
         [](const Figure& f, const CharacterLook& l) {
             // The rod runs from 0.24 to 0.48 above the head's centre, so its foot is buried in
             // the skull of radius 0.28 and its top ends inside the ball at 0.5.
             Part(f.head, "Antenna", CylinderMesh(), Paint(l.body), Vec3(0.f, 0.36f, 0.f), Vec3(0.05f, 0.24f, 0.05f));
             Part(f.head, "Antenna tip", SphereMesh(), Paint(l.body), Vec3(0.f, 0.5f, 0.f), Vec3(0.14f));
             Part(f.body, "Vest", CapsuleMesh(kBodyRadius * 1.06f, kBodyHeight * 0.45f), Paint(l.accent), Vec3(0.f, 0.12f, 0.f));
         }},
        {"braids",
         [](const Figure& f, const CharacterLook& l) {
             for (const float side : {-1.f, 1.f})
                 Part(f.head, "Braid", CapsuleMesh(0.06f, 0.9f), Paint(l.body), Vec3(0.24f * side, -0.28f, -0.1f),
                      Vec3(1.f), Vec3(0.f, 0.f, 8.f * side));
             Part(f.body, "Top", CapsuleMesh(kBodyRadius * 1.05f, kBodyHeight * 0.5f), Paint(l.accent), Vec3(0.f, 0.14f, 0.f));
         }},
        {"lightning",
         [](const Figure& f, const CharacterLook& l) {
             Part(f.body, "Bolt", BoxMesh(), Paint(l.accent, 0.3f), Vec3(0.f, 0.12f, 0.29f), Vec3(0.08f, 0.32f, 0.04f),
                  Vec3(0.f, 0.f, 28.f));
             for (const float side : {-1.f, 1.f})
                 Part(f.head, "Wing", ConeMesh(), Paint(l.accent), Vec3(0.28f * side, 0.08f, 0.f), Vec3(0.08f, 0.22f, 0.08f),
                      Vec3(0.f, 0.f, -60.f * side));
         }},
        {"web",
         [](const Figure& f, const CharacterLook& l) {
             // BuildFigure leaves out the standard eyes for this prop, so these larger ones, 0.16
             // against 0.07, are the only pair.
             FaceEyes(f, Color(1.f), 0.16f);
             Part(f.body, "Chest", SphereMesh(), Paint(l.accent), Vec3(0.f, -0.2f, 0.f), Vec3(0.64f, 0.5f, 0.64f));
         }},
        {"visor",
         [](const Figure& f, const CharacterLook& l) {
             Part(f.head, "Faceplate", SphereMesh(), Paint(l.accent), Vec3(0.f, -0.02f, 0.16f), Vec3(0.42f, 0.44f, 0.28f));
             for (const float side : {-1.f, 1.f})
                 Part(f.head, "Eye slit", BoxMesh(), Paint(Color(0.5f, 0.95f, 1.f, 1.f), 0.8f), Vec3(0.09f * side, 0.04f, 0.3f),
                      Vec3(0.11f, 0.03f, 0.02f));
             Part(f.body, "Reactor", CylinderMesh(), Paint(Color(0.5f, 0.95f, 1.f, 1.f), 0.9f), Vec3(0.f, 0.16f, 0.29f),
                  Vec3(0.12f, 0.03f, 0.12f), Vec3(90.f, 0.f, 0.f));
         }},
        {"hair",
         [](const Figure& f, const CharacterLook& l) {
             Part(f.head, "Hair", SphereMesh(), Paint(l.accent), Vec3(0.f, 0.12f, -0.03f), Vec3(0.62f, 0.4f, 0.62f));
             Part(f.head, "Smile", BoxMesh(), Paint(Color(0.85f, 0.1f, 0.15f, 1.f)), Vec3(0.f, -0.1f, 0.26f), Vec3(0.2f, 0.04f, 0.02f));
         }},
        {"cape",
         [](const Figure& f, const CharacterLook& l) {
             Part(f.body, "Cape", BoxMesh(), Paint(Darker(l.body, 0.3f)), Vec3(0.f, -0.05f, -0.32f), Vec3(0.64f, 1.f, 0.05f),
                  Vec3(-8.f, 0.f, 0.f));
             Part(f.body, "Emblem", SphereMesh(), Paint(l.accent), Vec3(0.f, 0.16f, 0.28f), Vec3(0.26f, 0.12f, 0.04f));
             for (const float side : {-1.f, 1.f})
                 Part(f.head, "Ear", ConeMesh(), Paint(l.body), Vec3(0.14f * side, 0.3f, 0.f), Vec3(0.08f, 0.2f, 0.08f));
         }},
        {"shield",
         [](const Figure& f, const CharacterLook& l) {
             GameObject* shield = Part(f.handL, "Shield", CylinderMesh(), Paint(l.accent), Vec3(-0.08f, 0.f, 0.f),
                                       Vec3(0.56f, 0.04f, 0.56f), Vec3(0.f, 0.f, 90.f));
             // The shield's quarter turn points its local y away from the body, so y stacks the
             // discs outwards. In shield units of 0.04, the face ends at 0.5, the ring covers 0.4
             // to 0.8 and the centre 0.8 to 1.2, so each disc shows in front of the one before.
             Part(shield->GetTransform(), "Ring", CylinderMesh(), Paint(Color(1.f)), Vec3(0.f, 0.6f, 0.f), Vec3(0.7f, 0.4f, 0.7f));
             Part(shield->GetTransform(), "Centre", CylinderMesh(), Paint(l.body), Vec3(0.f, 1.f, 0.f), Vec3(0.42f, 0.4f, 0.42f));
         }},
        {"headband",
         [](const Figure& f, const CharacterLook&) {
             Part(f.head, "Band", CylinderMesh(), Paint(Color(0.15f, 0.2f, 0.5f, 1.f)), Vec3(0.f, 0.1f, 0.f), Vec3(0.58f, 0.07f, 0.58f));
             Part(f.head, "Plate", BoxMesh(), Paint(Color(0.75f, 0.78f, 0.82f, 1.f)), Vec3(0.f, 0.1f, 0.28f), Vec3(0.2f, 0.07f, 0.03f));
             Part(f.head, "Hair", SphereMesh(), Paint(Color(1.f, 0.85f, 0.25f, 1.f)), Vec3(0.f, 0.16f, -0.04f), Vec3(0.6f, 0.36f, 0.6f));
         }},
        {"spiky_hair",
         [](const Figure& f, const CharacterLook&) {
             // The tilt follows from the offset at 150 degrees per unit: a spike at x = 0.16 turns
             // −24 degrees about z and so leans away from the middle, while the one at x = 0, z =
             // 0 stands upright.
             const Vec3 spikes[] = {{0.f, 0.3f, 0.f}, {0.16f, 0.24f, 0.f}, {-0.16f, 0.24f, 0.f}, {0.f, 0.24f, -0.14f},
                                    {0.1f, 0.26f, 0.1f}, {-0.1f, 0.26f, 0.1f}};
             for (const Vec3& s : spikes)
                 Part(f.head, "Spike", ConeMesh(), Paint(kHairBlack), s, Vec3(0.14f, 0.3f, 0.14f),
                      Vec3(-s.z * 150.f, 0.f, -s.x * 150.f));
         }},
        {"gauntlet",
         [](const Figure& f, const CharacterLook& l) {
             Part(f.handL, "Gauntlet", SphereMesh(), Paint(l.accent), Vec3(0.f), Vec3(0.22f));
             const Color gems[] = {{1.f, 0.2f, 0.2f, 1.f}, {0.2f, 0.5f, 1.f, 1.f}, {0.3f, 1.f, 0.3f, 1.f}};
             for (int i = 0; i < 3; ++i)
                 Part(f.handL, "Gem", SphereMesh(), Paint(gems[i], 0.8f), Vec3(-0.06f + 0.06f * float(i), 0.05f, 0.1f), Vec3(0.05f));
             Part(f.head, "Chin", SphereMesh(), Paint(Darker(l.body, 0.15f)), Vec3(0.f, -0.14f, 0.1f), Vec3(0.36f, 0.2f, 0.3f));
         }},
        {"witch_hat",
         [](const Figure& f, const CharacterLook& l) {
             Part(f.head, "Brim", CylinderMesh(), Paint(Darker(l.body, 0.2f)), Vec3(0.f, 0.2f, 0.f), Vec3(0.9f, 0.03f, 0.9f));
             Part(f.head, "Hat", ConeMesh(), Paint(Darker(l.body, 0.2f)), Vec3(0.f, 0.48f, -0.04f), Vec3(0.5f, 0.56f, 0.5f),
                  Vec3(-10.f, 0.f, 0.f));
             Part(f.head, "Band", CylinderMesh(), Paint(l.accent), Vec3(0.f, 0.24f, 0.f), Vec3(0.46f, 0.05f, 0.46f));
         }},
    };
    return props;
}

// --- animations -------------------------------------------------------------------------------

struct Pose {
    // One key of a clip, with angles in degrees. The defaults are the standing pose, arms held 10
    // degrees out from the body, so a clip only has to set what differs from it.
    Vec3 figPos{0.f}, figRot{0.f}, figScale{1.f};
    Vec3 armL{0.f, 0.f, -10.f}, armR{0.f, 0.f, 10.f}, legL{0.f}, legR{0.f};
};

// Turns whole-body poses into one track per joint. Every clip keys all seven tracks, even those
// that stay at rest, so a joint isn't left in the previous clip's pose after a switch. The head
// has no track and simply follows "Figure".
pf::AnimationClipPtr MakeClip(const std::string& name, bool loop, const std::vector<std::pair<float, Pose>>& keys,
                              KeyInterp interp = KeyInterp::Smooth) {
    auto clip = std::make_shared<pf::AnimationClipDef>();
    clip->name = name;
    clip->loop = loop;
    // The member pointer picks which Pose field to copy, so all tracks get the same key times and
    // the same interpolation.
    const auto track = [&](Vec3 Pose::*field) {
        std::vector<ClipKey<Vec3>> out;
        for (const auto& [time, pose] : keys) out.push_back({time, pose.*field, interp});
        return out;
    };
    clip->AddPosition(track(&Pose::figPos), "Figure");
    clip->AddRotation(track(&Pose::figRot), "Figure");
    clip->AddScale(track(&Pose::figScale), "Figure");
    clip->AddRotation(track(&Pose::armL), "Figure/ArmL");
    clip->AddRotation(track(&Pose::armR), "Figure/ArmR");
    clip->AddRotation(track(&Pose::legL), "Figure/LegL");
    clip->AddRotation(track(&Pose::legR), "Figure/LegR");
    return clip;
}

struct NamedClip {
    std::string name;
    pf::AnimationClipPtr clip;
};

// The order here is the order RiderAnimationNames returns. Looping clips end in the pose they
// began with, or in a full turn of it, so the wrap shows no jump.
const std::vector<NamedClip>& Clips() {
    static const std::vector<NamedClip> clips = [] {
        std::vector<NamedClip> out;
        Pose rest;
        Pose bob = rest;
        bob.figPos.y = 0.04f;
        out.push_back({"Idle", MakeClip("Idle", true, {{0.f, rest}, {0.6f, bob}, {1.2f, rest}})});

        Pose strideA = rest, strideB = rest;
        // An arm and the leg on its side get opposite signs, so they swing against each other as
        // in a real stride. Stride B mirrors stride A.
        strideA.armL.x = -40.f, strideA.armR.x = 40.f, strideA.legL.x = 30.f, strideA.legR.x = -30.f;
        strideB.armL.x = 40.f, strideB.armR.x = -40.f, strideB.legL.x = -30.f, strideB.legR.x = 30.f;
        // The raised poses copy the limbs of the stride they lead into. In "Run" the limbs
        // therefore change over during the first 0.125 s while the body rises, then hold until
        // 0.25 s while it comes down.
        Pose upA = strideA, upB = strideB;
        upA.figPos.y = upB.figPos.y = 0.05f;
        out.push_back({"Run", MakeClip("Run", true, {{0.f, strideA}, {0.125f, upB}, {0.25f, strideB}, {0.375f, upA}, {0.5f, strideA}})});

        Pose fallen = rest;
        // The figure tips onto its back, away from the +Z it faces. Lifting it by 0.3, the body
        // radius, lets the body lie on the ground instead of sinking halfway into it.
        fallen.figRot.x = -90.f, fallen.figPos = Vec3(0.f, 0.3f, -0.5f), fallen.armL.z = -70.f, fallen.armR.z = 70.f;
        Pose tip = rest;
        tip.figPos.y = 0.2f;
        out.push_back({"Die", MakeClip("Die", false, {{0.f, rest}, {0.15f, tip}, {0.6f, fallen}})});

        Pose kick = rest;
        kick.legR.x = -80.f, kick.armL.x = -30.f, kick.figRot.x = 8.f;
        out.push_back({"Kick", MakeClip("Kick", false, {{0.f, rest}, {0.18f, kick}, {0.5f, rest}})});

        Pose danceA = rest, danceB = rest;
        danceA.figRot.y = -25.f, danceA.armL.z = -150.f, danceA.armR.z = 40.f, danceA.figPos.y = 0.08f;
        danceB.figRot.y = 25.f, danceB.armL.z = -40.f, danceB.armR.z = 150.f, danceB.figPos.y = 0.08f;
        out.push_back({"Dance", MakeClip("Dance", true, {{0.f, rest}, {0.2f, danceA}, {0.4f, rest}, {0.6f, danceB}, {0.8f, rest}})});

        Pose squash = rest;
        // Scaling happens about the figure's origin at the feet, so they stay on the ground. The
        // widening nearly makes up for the lost height: 1.12 × 1.12 × 0.82 ≈ 1.03 of the volume.
        squash.figScale = Vec3(1.12f, 0.82f, 1.12f);
        out.push_back({"DownUp", MakeClip("DownUp", true, {{0.f, rest}, {0.3f, squash}, {0.6f, rest}})});

        Pose half = rest, full = rest;
        half.figRot.y = 180.f, full.figRot.y = 360.f;
        // Linear keys hold the turn at 180 degrees per 0.3 s; easing would slow it at every key,
        // and the loop would visibly pulse.
        out.push_back({"Spin", MakeClip("Spin", true, {{0.f, rest}, {0.3f, half}, {0.6f, full}}, KeyInterp::Linear)});
        return out;
    }();
    return clips;
}

// All states are added before the transitions that name them. The default state has to be one of
// the names in Clips.
void AddAnimator(GameObject* root) {
    auto* animator = root->AddComponent<pf::Animator>();
    for (const NamedClip& c : Clips()) animator->AddState(c.name, c.clip);
    for (const NamedClip& c : Clips()) animator->AddTriggerTransition(pf::Animator::kAnyState, c.name, c.name);
    animator->SetDefaultState("Idle");
}

// The figure with its face, limbs and prop, under `root`.
void BuildFigure(GameObject* root, const CharacterLook& look) {
    Figure f{};
    f.root = root->GetTransform();
    // Clips move this pivot rather than the root, so whoever places the root isn't overruled by a
    // bob or a fall.
    f.figure = Pivot(f.root, "Figure", Vec3(0.f))->GetTransform();

    // A copy, because the fallback label is meant for the skin only and the caller's look is
    // const. A "number_tag" rider without a label shows "456"; other props keep an empty label and
    // get no text.
    CharacterLook skin = look;
    if (look.prop == "number_tag" && skin.label.empty()) skin.label = "456";
    // The body can't use Paint, since its material carries a texture. White leaves the texture's
    // colours unchanged. The material is new for each figure, but RiderBodySkin shares the texture
    // behind it.
    auto bodyMaterial = pf::Material::Create(Color(1.f), true);
    bodyMaterial->texture = RiderBodySkin(skin);
    bodyMaterial->gloss = 0.2f;
    f.body = Part(f.figure, "Body", CapsuleMesh(kBodyRadius, kBodyHeight), bodyMaterial, Vec3(0.f, kBodyY, 0.f))->GetTransform();
    // Head parts are placed about the head's centre, in figure units.
    f.head = Pivot(f.figure, "Head", Vec3(0.f, kHeadY, 0.f))->GetTransform();
    Part(f.head, "Skull", SphereMesh(), Paint(Lighter(look.body, 0.35f)), Vec3(0.f), Vec3(2.f * kHeadRadius));
    // With these three props the face is covered or has its own eyes.
    if (look.prop != "web" && look.prop != "visor" && look.prop != "mask") FaceEyes(f, kEyeColor, 0.07f);

    // The pivot sits at the joint and the capsule hangs below it. Taking the length end to end, an
    // arm's centre is at −0.25 + 0.08 = −0.17, which puts the middle of its rounded top exactly on
    // the pivot, so the shoulder stays closed at any angle.
    const auto limb = [&](const char* name, const Vec3& at, float radius, float length, const Color& color) {
        Transform* pivot = Pivot(f.figure, name, at)->GetTransform();
        Part(pivot, "Limb", CapsuleMesh(radius, length), Paint(color), Vec3(0.f, -length * 0.5f + radius, 0.f));
        return pivot;
    };
    Transform* armL = limb("ArmL", kShoulderL, 0.08f, 0.5f, look.body);
    Transform* armR = limb("ArmR", kShoulderR, 0.08f, 0.5f, look.body);
    limb("LegL", kHipL, 0.09f, 0.4f, look.accent);
    limb("LegR", kHipR, 0.09f, 0.4f, look.accent);
    // The arm's lower end: its centre at −0.17 less half its length, 0.25. The hand is a child of
    // the arm pivot, so whatever is held follows the swing.
    f.handL = Pivot(armL, "HandL", Vec3(0.f, -0.42f, 0.f))->GetTransform();
    f.handR = Pivot(armR, "HandR", Vec3(0.f, -0.42f, 0.f))->GetTransform();

    // This comes last because props need the head, body and hands in place. An empty name means no
    // prop and isn't logged; an unknown one is logged and the figure is still returned complete.
    if (!look.prop.empty()) {
        if (const auto it = Props().find(look.prop); it != Props().end()) it->second(f, look);
        else pf::Log::Warning("rider model: unknown prop '" + look.prop + "' left out");
    }
}

std::string ModelName(const char* kind, ItemId id) { return std::string(kind) + std::string(ToString(id)); }

}  // namespace

const std::vector<std::string>& RiderAnimationNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const NamedClip& c : Clips()) out.push_back(c.name);
        return out;
    }();
    return names;
}

// Taken from the prop table, a sorted map, so the names come out in alphabetical order.
const std::vector<std::string>& RiderPropNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, builder] : Props()) out.push_back(name);
        return out;
    }();
    return names;
}

pf::GameObject* BuildRiderModel(ItemId id, const CharacterLook& look) {
    GameObject* root = GameObject::Create(ModelName("Rider ", id));
    BuildFigure(root, look);
    AddAnimator(root);
    return root;
}

// The pose goes on an extra "Model" object between root and figure. The animator sits there too,
// because clip paths start at "Figure"; clips write only to the figure and its limbs, so the
// display pose survives while they play.
pf::GameObject* BuildRiderDisplay(ItemId id, const CharacterLook& look, const DisplayPose& pose) {
    GameObject* root = GameObject::Create(ModelName("Rider display ", id));
    GameObject* model = GameObject::Create("Model", root->GetTransform());
    Transform* t = model->GetTransform();
    t->SetLocalPosition(pose.offset);
    t->SetLocalEuler(pose.euler);
    t->SetLocalScale(Vec3(pose.scale));
    BuildFigure(model, look);
    AddAnimator(model);
    return root;
}
