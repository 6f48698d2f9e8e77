/*
 * Builds a self-running demo of a ball rolling down a curved road, and registers it as two scenes,
 * one with an added UI step and one with the world alone. The road, rails, gates, orbs and
 * obstacles are all laid out along one centre line, given by PathPoint and its tangent and right
 * vectors, so changing that curve moves them together. BuildWorld creates the objects and hands
 * the moving parts, gates and orbs to DemoBall. From then on DemoBall drives each frame: it
 * advances a distance along the curve, places the ball and what follows it, and then checks gates
 * and orbs against the new position.
 */
#include "scenes/DemoScene.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace scenes {

// An empty weak default, so the demo links with no UI of its own; a normal definition of the same
// function elsewhere in the program takes its place at link time.
__attribute__((weak)) void BuildDemoUi() {}

namespace {

using pf::Vec2;
using pf::Vec3;
using pf::Vec4;

// The ball loops 30 units before this end, and gates, orbs and obstacles stop at the same point.
// Those four limits are written out separately and must change together, or gates would stand
// where the ball never arrives.
constexpr float kRoadLength = 240.f;
constexpr float kRoadWidth = 4.2f;
constexpr float kBallRadius = 0.5f;
constexpr float kBallSpeed = 7.f;          // units per second
constexpr float kGateSpacing = 16.f;
constexpr float kFirstGate = 22.f;
constexpr float kWeaveStart = 3.f;         // the ball keeps the centre lane this long
constexpr float kBurstPeriod = 1.5f;

// The road's centre line: a gentle S curve, flat.
Vec3 PathPoint(float z) { return Vec3(2.2f * std::sin(z / 21.f), 0.f, z); }

// A central difference over 0.05 units either side. PathPoint is defined for any z, so this also
// works before the start and past the end of the road.
Vec3 PathTangent(float z) {
    const float dz = 0.05f;
    return glm::normalize(PathPoint(z + dz) - PathPoint(z - dz));
}

// Left-handed: right = up × forward.
Vec3 PathRight(float z) { return glm::normalize(glm::cross(Vec3(0, 1, 0), PathTangent(z))); }

// Sweeps a closed cross-section (lateral, up) along the path; flat-shaded sides.
std::shared_ptr<pf::Mesh> Extrude(const std::vector<Vec2>& profile, float lateral, float from, float to, int samples) {
    // Each profile edge gets its own two vertices per sample instead of sharing corners with its
    // neighbour, which keeps the normals flat across an edge. The road's 4 edges with 240 samples
    // make 4 × 241 × 2 = 1928 vertices. samples must be at least 1, since it is a divisor below.
    pf::MeshData d;
    const size_t edges = profile.size();
    Vec2 centroid(0.f);
    for (const Vec2& p : profile) centroid += p / float(edges);
    for (size_t e = 0; e < edges; ++e) {
        const Vec2 a2 = profile[e], b2 = profile[(e + 1) % edges];
        const Vec2 mid = (a2 + b2) * 0.5f;
        const uint32_t base = uint32_t(d.positions.size());
        for (int i = 0; i <= samples; ++i) {
            const float z = from + (to - from) * float(i) / float(samples);
            const Vec3 c = PathPoint(z), r = PathRight(z), up(0, 1, 0);
            // The normal points from the section's centroid to the middle of the edge, which is
            // square to the edge for the rectangles used here; an irregular profile would get
            // tilted normals. lateral is left out on purpose: it shifts the whole section and must
            // not bend the normals.
            const Vec3 out = glm::normalize(r * (mid.x - centroid.x) + up * (mid.y - centroid.y));
            for (const Vec2& q : {a2, b2}) {
                d.positions.push_back(c + r * (q.x + lateral) + up * q.y);
                d.uvs.push_back(Vec2(q.x, z * 0.25f));
                d.normals.push_back(out);
            }
        }
        for (int i = 0; i < samples; ++i) {
            // Vertices alternate between the edge's two ends, so a and b belong to sample i and c
            // and dd to the next one along the path.
            const uint32_t a = base + uint32_t(i) * 2, b = a + 1, c = a + 2, dd = a + 3;
            // Wind each quad so its face points out of the section.
            const Vec3 n = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
            if (glm::dot(n, d.normals[a]) >= 0.f) d.indices.insert(d.indices.end(), {a, b, c, b, dd, c});
            else d.indices.insert(d.indices.end(), {a, c, b, b, c, dd});
        }
    }
    // The vertices already hold world positions on the curve, so the object carrying this mesh has
    // to stay at the origin.
    return pf::Mesh::Create(std::move(d));
}

// The corners run round the outline in order, because Extrude joins each one to the next and the
// last back to the first.
std::vector<Vec2> RectProfile(float halfWidth, float bottom, float top) {
    return {{-halfWidth, bottom}, {-halfWidth, top}, {halfWidth, top}, {halfWidth, bottom}};
}

// A beach ball: six coloured wedges and white caps, so rolling reads at a glance.
std::shared_ptr<pf::Texture> BallTexture() {
    constexpr int w = 256, h = 128;
    const Vec3 wedges[] = {{0.98f, 0.30f, 0.36f}, {1.f, 0.80f, 0.18f}, {0.22f, 0.58f, 0.98f},
                           {1.f, 1.f, 1.f},       {0.36f, 0.85f, 0.45f}, {1.f, 0.55f, 0.2f}};
    std::vector<uint8_t> px(size_t(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Taken at the texel's centre: row 8 gives 0.066 and row 9 gives 0.074, so each white
            // cap is nine rows deep.
            const float v = (float(y) + 0.5f) / float(h);
            Vec3 c = wedges[(x * 6) / w];
            if (v < 0.07f || v > 0.93f) c = Vec3(1.f);
            // A thin darker seam between wedges.
            const float f = std::fmod(float(x) * 6.f / float(w), 1.f);
            // One texel moves f by 6/256, about 0.023, so a seam comes out two or three texels
            // wide. The caps are left out to stay plain white.
            if ((f < 0.025f || f > 0.975f) && v > 0.07f && v < 0.93f) c *= 0.82f;
            uint8_t* p = &px[size_t(y * w + x) * 4];
            p[0] = uint8_t(c.r * 255.f);
            p[1] = uint8_t(c.g * 255.f);
            p[2] = uint8_t(c.b * 255.f);
            p[3] = 255;
        }
    return pf::Texture::Create(w, h, std::move(px));
}

// A soft dark spot under the ball grounds it on the road.
std::shared_ptr<pf::Texture> SoftDisc() {
    constexpr int n = 64;
    // Starts as opaque white and only the alpha is rewritten, so the material's colour decides the
    // tint of the spot.
    std::vector<uint8_t> px(size_t(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (float(x) + 0.5f) / n * 2.f - 1.f, dy = (float(y) + 0.5f) / n * 2.f - 1.f;
            // Falls from 1 at the centre to 0 at the inscribed circle; the corners would go
            // negative and are clamped. The square root below keeps the middle dark for longer:
            // halfway out the alpha is 0.71, not 0.5.
            const float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            px[size_t(y * n + x) * 4 + 3] = uint8_t(std::sqrt(a) * 255.f);
        }
    auto t = pf::Texture::Create(n, n, std::move(px));
    t->repeat = false;
    return t;
}

pf::GameObject* Spawn(const std::string& name, const std::shared_ptr<pf::Mesh>& mesh,
                      const std::shared_ptr<pf::Material>& material, const Vec3& position, pf::Transform* parent = nullptr) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<pf::MeshRenderer>(mesh, material);
    return go;
}

// One row across the road with a choice of two deltas. passed makes it count once per lap and is
// cleared when the ball loops.
struct Gate {
    float z;
    int leftDelta, rightDelta;
    bool passed = false;
};

// Rolls the ball along the road, keeps its number, bursts particles at gates and now and then.
class DemoBall final : public pf::Behaviour {
public:
    // BuildWorld fills these in after adding the component. Each is tested before use, so a
    // missing helper only drops its own effect.
    pf::Ref<pf::WorldText> label;
    pf::Ref<pf::ParticleSystem> burst;
    pf::Ref<pf::ParticleSystem> gateBurst;
    pf::Ref<pf::TrailRenderer> trail;
    pf::Ref<pf::Camera> camera;
    pf::Ref<pf::GameObject> shadow;
    std::vector<Gate> gates;
    // orbs and orbColors run in parallel: entry i of one belongs to entry i of the other, so they
    // must be filled together.
    std::vector<pf::Ref<pf::GameObject>> orbs;
    std::vector<Vec4> orbColors;
    // The label is rewritten only when a gate is passed, so this must match the text BuildWorld
    // gives it at first.
    int number = 12;

    // A zero step puts the ball, label, shadow and camera in place without rolling the ball.
    void OnStart() override { Place(0.f); }

    void OnUpdate() override {
        const float dt = pf::Time().deltaTime;
        elapsed_ += dt;
        distance_ += kBallSpeed * dt;
        // A new lap restores gates and orbs but keeps number and elapsed_, so the count carries on
        // and the weave does not pause again. The trail is emptied so that no ribbon stretches
        // back over the whole road.
        if (distance_ > kRoadLength - 30.f) {  // loop back to the start
            distance_ = 0.f;
            for (Gate& g : gates) g.passed = false;
            for (auto& o : orbs)
                if (o) o->SetActive(true);
            if (trail) trail->Clear();
        }
        // Must come before the gate and orb checks, which read the lane and position it sets.
        Place(dt);
        for (Gate& g : gates) {
            // Compares against the distance covered, not a window around the gate, so a long frame
            // that jumps over a gate still counts it.
            if (g.passed || distance_ < g.z) continue;
            g.passed = true;
            const bool left = lane_ < 0.f;
            const int delta = left ? g.leftDelta : g.rightDelta;
            // Never drops below 1: a 3 meeting -8 becomes 1. On the first lap the ball reaches z =
            // 22 after about 3.14 s, just right of centre, so the opening 12 takes the right-hand
            // -3 and becomes 9.
            number = std::max(1, number + delta);
            if (label) label->text = std::to_string(number);
            if (gateBurst) {
                gateBurst->GetTransform()->SetPosition(GetTransform()->Position() + Vec3(0, 0.6f, 0));
                const Vec4 c = delta >= 0 ? Vec4(0.35f, 0.95f, 0.45f, 1.f) : Vec4(1.f, 0.35f, 0.45f, 1.f);
                gateBurst->startColorA = c;
                gateBurst->startColorB = Vec4(1.f);
                gateBurst->Emit(40);
            }
        }
        // Orbs are collected in passing and burst in their own colour.
        const Vec3 here = GetTransform()->Position();
        for (size_t i = 0; i < orbs.size(); ++i) {
            pf::GameObject* o = orbs[i].Get();
            // Collected orbs are hidden rather than destroyed, so the next lap can show them
            // again. The reach of 0.75 is about the ball's radius plus the orb's, 0.5 + 0.26.
            if (!o || !o->ActiveSelf() || glm::distance(o->GetTransform()->Position(), here) > 0.75f) continue;
            o->SetActive(false);
            if (gateBurst) {
                gateBurst->GetTransform()->SetPosition(o->GetTransform()->Position());
                gateBurst->startColorA = gateBurst->startColorB = orbColors[i];
                gateBurst->Emit(14);
            }
        }
        burstTimer_ += dt;
        if (burstTimer_ >= kBurstPeriod && burst) {
            // Subtracting the period instead of zeroing the timer carries the remainder over, so
            // the rhythm does not drift with the frame rate.
            burstTimer_ -= kBurstPeriod;
            burst->Emit(36);
        }
        // Every frame: a screenshot's test reads where the ball is, and how large, in the very frame it shows.
        if (camera) {
            const Vec3 centre = GetTransform()->Position();
            const Vec3 s = camera->WorldToScreenPoint(centre);
            // A point one radius along the camera's own right axis lies level with the centre as
            // seen on screen, so the distance between the two projections gives the ball's radius
            // in screen units.
            const Vec3 rim = camera->WorldToScreenPoint(centre + camera->GetTransform()->Right() * kBallRadius);
            const float radius = glm::length(Vec2(rim) - Vec2(s));
            pf::Log::Info("demo: ball at " + std::to_string(int(std::lround(s.x))) + "," + std::to_string(int(std::lround(s.y))) +
                          " radius " + std::to_string(int(std::lround(radius))));
        }
        if (pf::Input::GetPointerDown()) {
            const Vec2 p = pf::Input::PointerPosition();
            pf::Log::Info("demo: pointer down at " + std::to_string(int(std::lround(p.x))) + "," +
                          std::to_string(int(std::lround(p.y))));
        }
    }

private:
    void Place(float dt) {
        const float z = distance_;
        // Swings the ball between -1.05 and 1.05 across the road, close to the gate panels'
        // centres at ±1.02. The sine starts from 0 when the wait is over, so the ball leaves the
        // centre without a jump.
        const float weave = elapsed_ < kWeaveStart ? 0.f : std::sin((elapsed_ - kWeaveStart) * 0.9f);
        lane_ = weave * 1.05f;
        const Vec3 pos = PathPoint(z) + PathRight(z) * lane_ + Vec3(0, kBallRadius, 0);
        pf::Transform* t = GetTransform();
        // Has to be measured before SetPosition overwrites the old place. The limit of 5 below
        // keeps the jump back to the start from being turned into a huge roll.
        const float moved = glm::distance(pos, t->Position());
        t->SetPosition(pos);
        // Rolling: turn about the road's right axis by the distance over the radius.
        if (dt > 0.f && moved < 5.f) {
            // Multiplying on the left applies the turn in world axes, on top of the rotation
            // gathered so far. At 7 units per second a 1/60 s frame moves 0.117 units, a turn of
            // about 0.23 radians.
            spin_ = glm::angleAxis(moved / kBallRadius, PathRight(z)) * spin_;
            t->SetRotation(glm::normalize(spin_));
        }
        if (label) {
            const float bob = 0.08f * std::sin(elapsed_ * 4.f);
            label->GetTransform()->SetPosition(pos + Vec3(0, 1.05f + bob, 0));
        }
        if (burst) burst->GetTransform()->SetPosition(pos);
        // Ends up 0.02 above the road, clear of the centre line, whose top is at 0.01.
        if (shadow) shadow->GetTransform()->SetPosition(pos - Vec3(0, kBallRadius - 0.02f, 0));
        if (camera) {
            // Behind and above, looking down about 27°, the ball in the lower third.
            const Vec3 fwd = PathTangent(z + 4.f);
            // Eye and focus follow the road's centre, not lane_, so the weave shows as sideways
            // movement on screen. The heading is read 4 units ahead, which turns the view into a
            // bend a little early.
            const Vec3 focus = PathPoint(z) + Vec3(0, kBallRadius, 0) + fwd * 3.5f;
            const Vec3 eye = PathPoint(z) - fwd * 6.8f + Vec3(0, 5.4f, 0);
            camera->GetTransform()->SetPosition(eye);
            camera->GetTransform()->SetRotation(pf::LookRotation(focus - eye));
        }
    }

    float elapsed_ = 0.f, distance_ = 0.f, lane_ = 0.f;
    // Starts at 0.9 of 1.5, so the first burst comes after 0.6 s.
    float burstTimer_ = kBurstPeriod - 0.6f;
    pf::Quat spin_{1.f, 0.f, 0.f, 0.f};
};

// Orbs float up and down a little and turn.
class DemoBob final : public pf::Behaviour {
public:
    float phase = 0.f;
    Vec3 base{0.f};
    // Takes the height and place given at spawning as the rest position. OnUpdate always works
    // from it and not from the current position, so the bobbing cannot drift.
    void OnStart() override { base = GetTransform()->Position(); }
    void OnUpdate() override {
        const float t = float(pf::Time().time) + phase;
        GetTransform()->SetPosition(base + Vec3(0, 0.12f * std::sin(t * 3.f), 0));
        GetTransform()->SetEuler(Vec3(0, t * 90.f, 0));
    }
};

void BuildWorld() {
    pf::RenderSettings& rs = pf::RenderSettings::Current();
    // The settings are shared, so they are reset first; otherwise values left by an earlier scene
    // would show through in whatever is not set below.
    rs = pf::RenderSettings{};
    rs.skyTop = Vec3(0.30f, 0.62f, 0.97f);
    rs.skyHorizon = Vec3(0.74f, 0.93f, 1.f);
    rs.skyBottom = Vec3(0.55f, 0.80f, 0.95f);
    rs.fog = true;
    // Fog takes the horizon's colour so the distant road melts into the sky. It is complete at 80
    // units, well inside the camera's far clip of 120.
    rs.fogColor = rs.skyHorizon;
    rs.fogStart = 28.f;
    rs.fogEnd = 80.f;
    rs.ambient = Vec3(0.50f, 0.53f, 0.60f);

    pf::GameObject* sun = pf::GameObject::Create("Directional Light");
    sun->GetTransform()->SetEuler(Vec3(0.f, -35.f, 0.f) + Vec3(52.f, 0.f, 0.f));
    pf::Light* light = sun->AddComponent<pf::Light>();
    light->color = Vec3(1.f, 0.97f, 0.9f);
    light->intensity = 0.62f;

    // Road: a warm grey slab, white rails, a faint centre line.
    auto road = pf::Material::Create(Vec4(0.87f, 0.84f, 0.79f, 1.f));
    road->gloss = 0.05f;
    auto rail = pf::Material::Create(Vec4(1.f, 1.f, 1.f, 1.f));
    rail->gloss = 0.35f;
    auto line = pf::Material::Create(Vec4(0.97f, 0.96f, 0.93f, 1.f), false);
    const float half = kRoadWidth * 0.5f;
    const int samples = 240;
    Spawn("Road", Extrude(RectProfile(half, -0.6f, 0.f), 0.f, -10.f, kRoadLength, samples), road, Vec3(0.f));
    // Shifted by half the rail's own width, so its outer face lines up with the road's edge.
    Spawn("Rail L", Extrude(RectProfile(0.12f, 0.f, 0.28f), -half + 0.12f, -10.f, kRoadLength, samples), rail, Vec3(0.f));
    Spawn("Rail R", Extrude(RectProfile(0.12f, 0.f, 0.28f), half - 0.12f, -10.f, kRoadLength, samples), rail, Vec3(0.f));
    Spawn("Centre Line", Extrude(RectProfile(0.05f, 0.f, 0.01f), 0.f, -10.f, kRoadLength, samples), line, Vec3(0.f));

    // The ball with its trail, number and effects.
    auto ballMaterial = pf::Material::Create(Vec4(1.f));
    ballMaterial->texture = BallTexture();
    ballMaterial->gloss = 0.6f;
    pf::GameObject* ball = Spawn("Player Ball", pf::Mesh::Sphere(kBallRadius, 40, 20), ballMaterial, PathPoint(0.f));
    ball->SetTag("Player Ball");
    auto shadowMaterial = pf::Material::Create(Vec4(0.1f, 0.12f, 0.2f, 0.38f), false);
    shadowMaterial->transparent = true;
    shadowMaterial->texture = SoftDisc();
    shadowMaterial->fog = false;
    pf::GameObject* shadow = Spawn("Ball Shadow", pf::Mesh::Plane(Vec2(1.3f), 1), shadowMaterial, PathPoint(0.f));
    pf::TrailRenderer* trail = ball->AddComponent<pf::TrailRenderer>();
    trail->time = 0.45f;
    trail->widthStart = 0.8f;
    trail->widthEnd = 0.05f;
    trail->colorStart = Vec4(0.55f, 0.85f, 1.f, 0.7f);
    trail->colorEnd = Vec4(1.f, 1.f, 1.f, 0.f);
    trail->minVertexDistance = 0.15f;

    pf::GameObject* labelObject = pf::GameObject::Create("Ball Number");
    pf::WorldText* label = labelObject->AddComponent<pf::WorldText>("12");
    label->size = 0.85f;
    label->outline = 5.f;

    pf::GameObject* sparkle = pf::GameObject::Create("Sparkle");
    pf::ParticleSystem* burst = sparkle->AddComponent<pf::ParticleSystem>();
    // Both particle systems stay quiet until DemoBall calls Emit.
    burst->playOnAwake = false;
    burst->lifetime = Vec2(0.5f, 0.8f);
    burst->startSpeed = Vec2(3.f, 5.f);
    burst->startSize = Vec2(0.12f, 0.22f);
    burst->coneAngle = 35.f;
    burst->gravity = Vec3(0, -9.f, 0);
    burst->startColorA = Vec4(1.f, 0.80f, 0.1f, 1.f);
    burst->startColorB = Vec4(1.f, 0.50f, 0.1f, 1.f);
    burst->endColor = Vec4(1.f, 0.9f, 0.3f, 0.f);
    burst->endSizeScale = 0.5f;

    pf::GameObject* gateFx = pf::GameObject::Create("Gate Burst");
    pf::ParticleSystem* gateBurst = gateFx->AddComponent<pf::ParticleSystem>();
    gateBurst->playOnAwake = false;
    gateBurst->lifetime = Vec2(0.5f, 0.9f);
    gateBurst->startSpeed = Vec2(3.f, 6.f);
    gateBurst->startSize = Vec2(0.18f, 0.32f);
    gateBurst->coneAngle = 180.f;
    gateBurst->drag = 1.5f;
    gateBurst->endColor = Vec4(1.f, 1.f, 1.f, 0.f);

    pf::GameObject* cameraObject = pf::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    pf::Camera* camera = cameraObject->AddComponent<pf::Camera>();
    camera->fieldOfView = 60.f;
    camera->farClip = 120.f;
    camera->clear = pf::CameraClear::Sky;

    DemoBall* mover = ball->AddComponent<DemoBall>();
    mover->label = label;
    mover->burst = burst;
    mover->gateBurst = gateBurst;
    mover->trail = trail;
    mover->camera = camera;
    mover->shadow = shadow;

    // Gates across the road: helpful green on one side, harmful red-pink on the other.
    auto good = pf::Material::Create(Vec4(0.30f, 0.90f, 0.45f, 0.55f));
    good->transparent = true;
    good->emission = Vec3(0.05f, 0.15f, 0.06f);
    auto bad = pf::Material::Create(Vec4(1.f, 0.32f, 0.45f, 0.55f));
    bad->transparent = true;
    bad->emission = Vec3(0.15f, 0.04f, 0.06f);
    auto post = pf::Material::Create(Vec4(1.f));
    auto panel = pf::Mesh::RoundedBox(Vec3(1.85f, 1.5f, 0.12f), 0.12f, 3);
    auto postMesh = pf::Mesh::Cylinder(0.07f, 1.7f, 12);
    const int deltas[][2] = {{5, -3}, {-4, 8}, {10, -6}, {-2, 4}, {6, -5}, {-7, 9}, {3, -2}, {-5, 7},
                             {8, -4}, {-3, 6}, {4, -8}, {-6, 5}, {9, -3}};
    // Twelve gates fit, from z = 22 to z = 198; the modulo repeats the table if the road grows.
    int gateIndex = 0;
    for (float z = kFirstGate; z < kRoadLength - 30.f; z += kGateSpacing, ++gateIndex) {
        const auto& dlt = deltas[size_t(gateIndex) % std::size(deltas)];
        // Side 0 below is the left one, at a negative offset, and DemoBall reads a negative lane
        // as left. The two must agree, or the ball would score the panel it did not roll through.
        mover->gates.push_back({z, dlt[0], dlt[1]});
        const Vec3 c = PathPoint(z), r = PathRight(z);
        const pf::Quat facing = pf::LookRotation(PathTangent(z));
        for (int side = 0; side < 2; ++side) {
            const int delta = dlt[side];
            const float offset = side == 0 ? -1.02f : 1.02f;
            pf::GameObject* g = Spawn("Gate", panel, delta >= 0 ? good : bad, c + r * offset + Vec3(0, 0.85f, 0));
            g->GetTransform()->SetRotation(facing);
            Spawn("Gate Post", postMesh, post, c + r * (offset + (side == 0 ? -0.95f : 0.95f)) + Vec3(0, 0.85f, 0));
            pf::GameObject* t = pf::GameObject::Create("Gate Text");
            // Pulled 0.1 towards the oncoming ball, because the panel's face is 0.06 from its
            // middle and would otherwise cover the text.
            t->GetTransform()->SetPosition(c + r * offset + Vec3(0, 0.9f, 0) - PathTangent(z) * 0.1f);
            // The sign is written separately, so abs keeps to_string from adding a second one.
            pf::WorldText* text = t->AddComponent<pf::WorldText>((delta >= 0 ? "+" : "\xE2\x88\x92") + std::to_string(std::abs(delta)));
            text->size = 0.8f;
            text->outline = 4.f;
        }
    }

    // Orbs between the gates and a few red-and-white blocks.
    auto orbMesh = pf::Mesh::Sphere(0.26f, 20, 10);
    const Vec4 orbColors[] = {{0.25f, 0.55f, 1.f, 1.f}, {1.f, 0.82f, 0.15f, 1.f}, {1.f, 0.3f, 0.3f, 1.f}};
    std::shared_ptr<pf::Material> orbMaterials[3];
    for (int i = 0; i < 3; ++i) {
        orbMaterials[i] = pf::Material::Create(orbColors[i]);
        orbMaterials[i]->emission = Vec3(orbColors[i]) * 0.25f;
        orbMaterials[i]->gloss = 0.8f;
    }
    int orb = 0;
    for (float z = kFirstGate - 9.f; z < kRoadLength - 30.f; z += 2.2f, ++orb) {
        // fmod keeps the sign of its first argument, and the first orbs stand before the first
        // gate. The added 100 spacings keep it positive: z = 13 gives 7 and the orb stays, where a
        // plain -9 would count as below 3 and drop it.
        if (std::fmod(z - kFirstGate + 100.f * kGateSpacing, kGateSpacing) < 3.f) continue;  // keep gates clear
        const float lane = std::sin(z * 0.21f) * 1.2f;
        pf::GameObject* o = Spawn("Orb", orbMesh, orbMaterials[orb % 3], PathPoint(z) + PathRight(z) * lane + Vec3(0, 0.45f, 0));
        // Using z as the phase sets neighbours 2.2 × 3 = 6.6 radians apart, just over a full turn,
        // so the bobbing runs along the row as a slow wave.
        o->AddComponent<DemoBob>()->phase = z;
        mover->orbs.emplace_back(o);
        mover->orbColors.push_back(orbColors[orb % 3]);
    }
    auto blockRed = pf::Material::Create(Vec4(0.95f, 0.25f, 0.3f, 1.f));
    auto blockWhite = pf::Material::Create(Vec4(1.f));
    // Obstacles stand by the rails, out of the demo ball's way.
    auto cube = pf::Mesh::RoundedBox(Vec3(0.5f), 0.08f, 3);
    // Pairs stand halfway between gates, alternating sides from the left. DemoBall holds no
    // reference to them, so they are scenery only.
    int block = 0;
    for (float z = kFirstGate + kGateSpacing * 0.5f; z < kRoadLength - 30.f; z += kGateSpacing, ++block) {
        const float side = block % 2 ? 1.f : -1.f;
        for (int k = 0; k < 2; ++k)
            Spawn("Obstacle", cube, k ? blockWhite : blockRed,
                  PathPoint(z + float(k) * 0.55f) + PathRight(z) * side * (half - 0.45f) + Vec3(0, 0.25f, 0));
    }
}

}  // namespace

// The world is built first, so the UI step can find its objects.
void BuildDemo() {
    BuildWorld();
    BuildDemoUi();
}

// "demo-world" skips BuildDemoUi, giving the same world without any UI.
void RegisterDemo(pf::Engine& engine) {
    engine.RegisterScene("demo", kDemoPosition, BuildDemo);
    engine.RegisterScene("demo-world", kDemoWorldPosition, BuildWorld);
}

}  // namespace scenes
