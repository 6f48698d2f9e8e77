#include "endings/EndingModels.h"

#include "data/GameConfigSO.h"
#include "endings/BreakBlock.h"
#include "endings/BreakBlockBuilder.h"
#include "endings/Checkpoint.h"
#include "endings/ChestEnd.h"
#include "endings/JumpPadNewEnd2.h"
#include "endings/NewEnding.h"
#include "endings/PoorCreature.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldText.h"
#include "runner/PieceMaterials.h"
#include "runner/PlainModels.h"

#include <string>
#include <utility>
#include <vector>

namespace EndingModels {
namespace {

using pf::GameObject;
using pf::Transform;
using pf::Vec3;
using pf::Vec4;
using namespace PieceLook;

constexpr float kRoadWidth = 8.2f;   // the track's own width
constexpr float kRoadDepth = 0.8f;
// At the builder's side offset of 1.72, three blocks stand 0.12 apart and span 5.04 units, well
// inside the road.
constexpr float kBlockWidth = 1.6f, kBlockHeight = 1.3f, kBlockDepth = 1.f, kTallHeight = 2.6f;

const Color kRoad{0.85f, 0.82f, 0.78f, 1.f};
const Color kRoadDark{0.76f, 0.73f, 0.69f, 1.f};
const Color kRail{1.f, 1.f, 1.f, 1.f};
const Color kPurple{0.62f, 0.35f, 0.95f, 1.f};
const Color kWood{0.55f, 0.33f, 0.16f, 1.f};
const Color kNight{0.1f, 0.1f, 0.13f, 1.f};
const Color kRoadSide{0.7f, 0.67f, 0.62f, 1.f};
const Color kRoadLine{0.93f, 0.91f, 0.88f, 1.f};
const Color kGrass{0.46f, 0.74f, 0.36f, 1.f};
const Color kGrassLane{0.55f, 0.8f, 0.45f, 1.f};
const Color kEmoji{1.f, 0.82f, 0.2f, 1.f};

// Road tops are unlit like the track's own road: the same warm grey under every theme's light.
std::shared_ptr<pf::Material> Flat(const Color& color) {
    static std::vector<std::pair<Color, std::shared_ptr<pf::Material>>> made;
    for (const auto& [c, m] : made)
        if (c == color) return m;
    made.emplace_back(color, pf::Material::Create(Vec4(color), false));
    return made.back().second;
}

// One 6-unit slab of the wall's road, seen from above: white edges, a faint centre dash over the
// slab's middle half and a darker seam where the next slab starts. u runs across the road, v along.
std::shared_ptr<pf::Texture> PaintRoadTile() {
    constexpr int kW = 128, kH = 96, kEdge = 5, kDashHalf = 2;
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    const auto rgb = [](const Color& c) { return glm::u8vec3(Vec3(c) * 255.f + 0.5f); };
    for (int row = 0; row < kH; ++row)
        for (int x = 0; x < kW; ++x) {
            const float v = 1.f - (float(row) + 0.5f) / float(kH);  // rows are stored top first
            glm::u8vec3 c = rgb(kRoad);
            if (x < kEdge || x >= kW - kEdge) c = rgb(kRail);
            else if (std::abs(x - kW / 2) < kDashHalf && v > 0.25f && v < 0.75f) c = rgb(kRoadLine);
            else if (row == kH - 1) c = rgb(kRoadDark);
            uint8_t* p = &rgba[(size_t(row) * kW + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    return pf::Texture::Create(kW, kH, std::move(rgba));
}

// The same pixels for every wall, so it is painted once.
std::shared_ptr<pf::Texture> RoadTile() {
    static const std::shared_ptr<pf::Texture> tile = PaintRoadTile();
    return tile;
}

// Labels turn to the camera unless told otherwise; the signs on the gates pass false and stay
// fixed.
GameObject* Text(Transform* parent, const std::string& text, const Vec3& at, float size, const Vec4& color, bool faceCamera = true) {
    GameObject* go = GameObject::Create("Text", parent);
    go->GetTransform()->SetLocalPosition(at);
    auto* label = go->AddComponent<pf::WorldText>(text);
    label->size = size;
    label->color = color;
    label->faceCamera = faceCamera;
    return go;
}

// The centre is given in the object's own space, because these pieces have their origin at the
// foot and not in the middle.
pf::BoxCollider* Trigger(GameObject* go, const Vec3& center, const Vec3& size) {
    auto* box = go->AddComponent<pf::BoxCollider>(size);
    box->SetCenter(center);
    box->SetTrigger(true);
    return box;
}

// A one-shot (or looping) burst of particles flying up and falling back.
pf::ParticleSystem* Burst(Transform* parent, const char* name, const Vec3& at, const Vec4& a, const Vec4& b, int count,
                          float speed, bool looping = false) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(at);
    auto* p = go->AddComponent<pf::ParticleSystem>();
    // Nothing shows until Play is called, so an effect can be built together with its object and
    // fired later.
    p->playOnAwake = false;
    p->looping = looping;
    p->duration = looping ? 0.6f : 0.2f;
    // A one-shot takes all its particles from the burst; a looping effect adds 40 a second, which
    // is 24 in a 0.6-second cycle.
    p->emissionRate = looping ? 40.f : 0.f;
    p->burstCount = count;
    p->lifetime = {0.8f, 1.4f};
    p->startSpeed = {0.6f * speed, speed};
    p->startSize = {0.25f, 0.45f};
    p->startColorA = a;
    p->startColorB = b;
    // Particles fade out toward the first colour, whichever of the two they started with.
    p->endColor = Vec4(Vec3(a), 0.f);
    // A particle sent straight up at speed 12 would top out at 12² / (2 × 12) = 6 units, after one
    // second.
    p->gravity = Vec3(0.f, -12.f, 0.f);
    p->coneAngle = 35.f;
    p->maxParticles = 512;
    return p;
}

// The top argument is the height of the road's surface. A rail's outer side is flush with the
// road's edge, and its foot sinks 0.005 into the surface so that no gap shows.
void Rails(Transform* parent, float length, float top) {
    for (const float side : {-1.f, 1.f})
        Part(parent, "Rail", Box(), Solid(kRail), Vec3(side * (0.5f * kRoadWidth - 0.15f), top + 0.17f, 0.f), Vec3(0.3f, 0.35f, length));
}

BreakBlock* Block(bool tall) {
    GameObject* go = GameObject::Create(tall ? "TallBreakBlock" : "BreakBlock");
    auto* block = go->AddComponent<BreakBlock>();
    block->isBigger = tall;
    const float h = tall ? kTallHeight : kBlockHeight;
    Trigger(go, Vec3(0.f, 0.5f * h, 0.f), Vec3(kBlockWidth, h, kBlockDepth));
    // The body and the number only show: a run nobody watches goes without.
    if (pf::App::SkipsUnseenWork()) return block;
    // Tall blocks colour their own material; normal ones share the wall's (the builder sets it).
    auto material = pf::Material::Create(Vec4(1.f));
    material->gloss = 0.4f;
    GameObject* body = Part(go->GetTransform(), "Body", Rounded(), material, Vec3(0.f, 0.5f * h, 0.f), Vec3(kBlockWidth, h, kBlockDepth));
    block->blockRendererList.push_back(body->GetComponent<pf::MeshRenderer>());
    GameObject* label = Text(go->GetTransform(), "20", Vec3(0.f, 0.55f * h, -0.6f), tall ? 0.9f : 0.75f, Vec4(1.f));
    block->damageText = label->GetComponent<pf::WorldText>();
    return block;
}

// Two posts and a bar over the road: the frame of the gates.
GameObject* Arch(Transform* parent, const char* name, const Color& color) {
    // Posts at 4.4 leave 8.3 units between their inner faces, just clear of the 8.2-unit road, and
    // the bar's 9.3 units reach their outer faces.
    GameObject* go = GameObject::Create(name, parent);
    for (const float side : {-1.f, 1.f})
        Part(go->GetTransform(), "Post", Rounded(), Solid(color), Vec3(side * 4.4f, 2.f, 0.f), Vec3(0.5f, 4.f, 0.5f));
    Part(go->GetTransform(), "Bar", Rounded(), Solid(color), Vec3(0.f, 4.1f, 0.f), Vec3(9.3f, 0.5f, 0.5f));
    return go;
}

// A gold line across the road with a label: where the best run so far ended.
Transform* Marker(Transform* parent, const char* name, const std::string& label) {
    GameObject* go = GameObject::Create(name, parent);
    // The line is 0.06 thick and centred 0.03 up, so it lies on the ground and not in it. The
    // poles at 4.3 stand just outside the road's edge at 4.1.
    Part(go->GetTransform(), "Line", Box(), Solid(kGold, 0.5f), Vec3(0.f, 0.03f, 0.f), Vec3(kRoadWidth, 0.06f, 0.3f));
    for (const float side : {-1.f, 1.f})
        Part(go->GetTransform(), "Flag", Cylinder(), Solid(kGold, 0.3f), Vec3(side * 4.3f, 1.f, 0.f), Vec3(0.12f, 2.f, 0.12f));
    Text(go->GetTransform(), label, Vec3(3.2f, 2.3f, 0.f), 0.7f, Vec4(1.f, 0.85f, 0.25f, 1.f));
    return go->GetTransform();
}

// The creatures' emoji faces: a yellow disc facing the ball (local -z), features in front of it.
constexpr float kEmojiHeight = 2.6f;
constexpr float kSpinPivot = 1.f;  // the cat's middle: its flips turn about it, not about its feet
constexpr float kFaceFront = -0.2f;

// Each face's root is shown, hidden and moved by the creature; what it holds only shows, so a run
// nobody watches builds the roots alone.
GameObject* Face(Transform* parent, const char* name) {
    GameObject* go = GameObject::Create(name, parent);
    if (pf::App::SkipsUnseenWork()) return go;
    Part(go->GetTransform(), "Disc", Sphere(), Solid(kEmoji, 0.15f), Vec3(0.f), Vec3(0.95f, 0.95f, 0.4f));
    return go;
}

void Eyes(Transform* face, const Vec3& size, float y) {
    for (const float side : {-1.f, 1.f}) Part(face, "Eye", Sphere(), Solid(kNight), Vec3(side * 0.18f, y, kFaceFront), size);
}

GameObject* CalmFace(Transform* parent) {
    GameObject* go = Face(parent, "Calm");
    if (pf::App::SkipsUnseenWork()) return go;
    Transform* f = go->GetTransform();
    Eyes(f, Vec3(0.1f, 0.16f, 0.06f), 0.1f);
    // A smile: a flat bar with its ends turned up.
    Part(f, "Mouth", Box(), Solid(kNight), Vec3(0.f, -0.2f, kFaceFront), Vec3(0.22f, 0.05f, 0.05f));
    for (const float side : {-1.f, 1.f})
        Part(f, "Corner", Box(), Solid(kNight), Vec3(side * 0.15f, -0.16f, kFaceFront), Vec3(0.12f, 0.05f, 0.05f),
             Vec3(0.f, 0.f, side * 35.f));
    return go;
}

GameObject* ScaredFace(Transform* parent) {
    GameObject* go = Face(parent, "Scared");
    if (pf::App::SkipsUnseenWork()) return go;
    Transform* f = go->GetTransform();
    for (const float side : {-1.f, 1.f}) {
        Part(f, "EyeWhite", Sphere(), Solid(kRail), Vec3(side * 0.19f, 0.12f, kFaceFront + 0.02f), Vec3(0.2f, 0.24f, 0.05f));
        Part(f, "Pupil", Sphere(), Solid(kNight), Vec3(side * 0.19f, 0.1f, kFaceFront - 0.01f), Vec3(0.08f, 0.1f, 0.04f));
        Part(f, "Brow", Box(), Solid(kNight), Vec3(side * 0.2f, 0.3f, kFaceFront), Vec3(0.16f, 0.04f, 0.04f), Vec3(0.f, 0.f, side * -20.f));
    }
    Part(f, "Mouth", Sphere(), Solid(kNight), Vec3(0.f, -0.2f, kFaceFront), Vec3(0.16f, 0.2f, 0.05f));
    Part(f, "Sweat", Sphere(), Solid(Color(0.45f, 0.8f, 1.f, 1.f), 0.2f), Vec3(0.4f, 0.3f, kFaceFront), Vec3(0.1f, 0.16f, 0.06f));
    return go;
}

GameObject* HitFace(Transform* parent) {
    GameObject* go = Face(parent, "Hit");
    if (pf::App::SkipsUnseenWork()) return go;
    Transform* f = go->GetTransform();
    // Crossed-out eyes and a wavy mouth.
    for (const float side : {-1.f, 1.f})
        for (const float turn : {45.f, -45.f})
            Part(f, "EyeCross", Box(), Solid(kNight), Vec3(side * 0.19f, 0.1f, kFaceFront), Vec3(0.2f, 0.045f, 0.045f),
                 Vec3(0.f, 0.f, turn));
    for (int i = 0; i < 3; ++i)
        Part(f, "Mouth", Box(), Solid(kNight), Vec3(-0.12f + 0.12f * float(i), -0.2f, kFaceFront), Vec3(0.13f, 0.045f, 0.045f),
             Vec3(0.f, 0.f, i % 2 ? -25.f : 25.f));
    return go;
}

}  // namespace

BreakBlock* NormalBlock() { return Block(false); }
BreakBlock* TallBlock() { return Block(true); }

// The endings' road pieces hold nothing but what they show: only their frames are read (where the
// next one goes), so a run nobody watches builds those alone.
GameObject* WallRoadPiece() {
    GameObject* go = GameObject::Create("WallRoad");
    if (pf::App::SkipsUnseenWork()) return go;  // the slab and its rails only show
    Part(go->GetTransform(), "Surface", Box(), Flat(kRoad), Vec3(0.f, 0.5f - 0.5f * kRoadDepth, 0.f), Vec3(kRoadWidth, kRoadDepth, 6.f));
    Rails(go->GetTransform(), 6.f, 0.5f);
    return go;
}

GameObject* SmallRoadPiece() {
    GameObject* go = GameObject::Create("SmallRoad");
    if (pf::App::SkipsUnseenWork()) return go;  // the slab and its rails only show
    Part(go->GetTransform(), "Surface", Box(), Flat(kRoad), Vec3(0.f, -0.5f * kRoadDepth, 0.f), Vec3(kRoadWidth, kRoadDepth, 4.f));
    Part(go->GetTransform(), "Stripe", Box(), Flat(kRoadDark), Vec3(0.f, 0.005f, 1.f), Vec3(kRoadWidth - 0.6f, 0.01f, 2.f));
    Rails(go->GetTransform(), 4.f, 0.f);
    return go;
}

GameObject* RoadPiece() {
    GameObject* go = GameObject::Create("KickRoad");
    if (pf::App::SkipsUnseenWork()) return go;  // the slab and its rails only show
    Part(go->GetTransform(), "Surface", Box(), Flat(kGrass), Vec3(0.f, -0.5f * kRoadDepth, 0.f), Vec3(kRoadWidth, kRoadDepth, 8.f));
    Part(go->GetTransform(), "Lane", Box(), Flat(kGrassLane), Vec3(0.f, 0.005f, 0.f), Vec3(2.2f, 0.01f, 8.f));
    Rails(go->GetTransform(), 8.f, 0.f);
    return go;
}

GameObject* CheckpointBall() {
    GameObject* go = GameObject::Create("Checkpoint");
    auto* cp = go->AddComponent<Checkpoint>();
    cp->boxCollider = Trigger(go, Vec3(0.f, 1.8f, 0.f), Vec3(5.f, 2.6f, 0.8f));
    Transform* root = go->GetTransform();
    // The ball stands on the road (the checkpoint's origin is half a unit below its top).
    GameObject* ball = GameObject::Create("Ball", root);
    ball->GetTransform()->SetLocalPosition(Vec3(0.f, 0.5f, 0.f));
    cp->ballTransform = ball->GetTransform();
    GameObject* model = GameObject::Create("Model", ball->GetTransform());
    model->GetTransform()->SetLocalPosition(Vec3(0.f, 0.5f, 0.f));
    cp->ballModelTransform = model->GetTransform();
    // The looks, the labels and the rings only show, so a run nobody watches goes without them
    // (an ending lines up dozens of these balls). It keeps an empty slot per look: the shown look
    // is drawn at random from their count.
    const bool unseen = pf::App::SkipsUnseenWork();
    const Color looks[] = {{1.f, 0.82f, 0.2f, 1.f}, {0.4f, 0.8f, 1.f, 1.f}, {1.f, 0.5f, 0.7f, 1.f}, {0.6f, 0.9f, 0.4f, 1.f},
                           {1.f, 0.6f, 0.25f, 1.f}};
    for (const Color& c : looks) {
        if (unseen) {
            cp->ballObjs.push_back(nullptr);
            continue;
        }
        GameObject* look = Part(model->GetTransform(), "Look", Sphere(), Solid(c, 0.1f), Vec3(0.f), Vec3(1.f));
        // A face: two eyes and a smile, so each ball reads as a character.
        for (const float side : {-1.f, 1.f})
            Part(look->GetTransform(), "Eye", Sphere(), Solid(kNight), Vec3(side * 0.16f, 0.12f, -0.45f),
                 Vec3(0.1f, 0.14f, 0.06f));
        Part(look->GetTransform(), "Smile", Box(), Solid(kNight), Vec3(0.f, -0.12f, -0.47f), Vec3(0.26f, 0.05f, 0.04f));
        cp->ballObjs.push_back(look);
    }
    if (!unseen) {
        GameObject* canvas = GameObject::Create("Label", model->GetTransform());
        cp->ballCanvasObj = canvas;
        cp->ballLevelTMP =
            Text(canvas->GetTransform(), "10", Vec3(0.f, 0.05f, -0.62f), 0.34f, cp->red)->GetComponent<pf::WorldText>();
        for (const float side : {-1.f, 1.f})
            cp->bonusTMPs.push_back(
                Text(root, "X1.0", Vec3(side * 3.1f, 1.1f, 0.f), 0.6f, Vec4(1.f, 0.9f, 0.3f, 1.f))->GetComponent<pf::WorldText>());
        cp->blueCircle =
            Part(root, "BlueRing", Cylinder(), Glass(Color(0.3f, 0.65f, 1.f, 0.55f)), Vec3(0.f, 0.52f, 0.f), Vec3(3.4f, 0.03f, 3.4f));
        cp->redCircle =
            Part(root, "RedRing", Cylinder(), Glass(Color(1.f, 0.3f, 0.35f, 0.55f)), Vec3(0.f, 0.52f, 0.f), Vec3(3.4f, 0.03f, 3.4f));
    }
    cp->hitEffect = [] {
        GameObject* fx = GameObject::Create("CheckpointHit");
        Burst(fx->GetTransform(), "Sparks", Vec3(0.f), Vec4(1.f, 0.9f, 0.4f, 1.f), Vec4(1.f), 30, 7.f)->Play();
        return fx;
    };
    return go;
}

GameObject* Chest() {
    GameObject* go = GameObject::Create("Chest");
    auto* chest = go->AddComponent<ChestEnd>();
    Transform* root = go->GetTransform();
    // Reaches from z = -2.7 to the chest's front edge at -1.7, so contact comes just before the
    // ball rolls in.
    Trigger(go, Vec3(0.f, 1.2f, -2.2f), Vec3(4.f, 2.4f, 1.f));
    GameObject* body = GameObject::Create("Body", root);
    // ChestEnd::Open moves only this body; the trigger and the path points hang on the root and
    // stay put.
    chest->chestTransform = body->GetTransform();
    Transform* b = body->GetTransform();
    // Open at the front so the ball can roll in.
    Part(b, "Floor", Box(), Solid(kWood), Vec3(0.f, 0.1f, 0.f), Vec3(4.4f, 0.2f, 3.4f));
    Part(b, "Back", Box(), Solid(kWood), Vec3(0.f, 1.2f, 1.6f), Vec3(4.4f, 2.4f, 0.2f));
    for (const float side : {-1.f, 1.f}) {
        Part(b, "Side", Box(), Solid(kWood), Vec3(side * 2.1f, 1.2f, 0.f), Vec3(0.2f, 2.4f, 3.4f));
        Part(b, "Band", Box(), Solid(kGold, 0.3f), Vec3(side * 2.22f, 1.2f, 0.f), Vec3(0.06f, 2.5f, 0.5f));
    }
    Part(b, "Gold", Sphere(), Solid(kGold, 0.6f), Vec3(0.f, 0.6f, 0.6f), Vec3(3.f, 1.f, 2.f));
    // The hinge sits on the back edge, turned to face the ball, so the lid's opening turn of -80
    // degrees about its own x lifts the edge nearest the ball.
    GameObject* mount = GameObject::Create("LidMount", b);
    mount->GetTransform()->SetLocalPosition(Vec3(0.f, 2.4f, 1.7f));
    mount->GetTransform()->SetLocalEuler(Vec3(0.f, 180.f, 0.f));
    // The half turn sits on the mount and not on this hinge, because ChestEnd sets the hinge's own
    // rotation, to none in OnCreate and to -80 degrees in Open, and would wipe it out.
    GameObject* lid = GameObject::Create("LidHinge", mount->GetTransform());
    chest->chestLidTransform = lid->GetTransform();
    // In the turned frame z runs toward the ball. The lid spans -0.1 to 3.5 from the hinge, which
    // is 1.8 to -1.8 in the chest, so it overhangs the 3.4-deep body by 0.1 at the front and back.
    Part(lid->GetTransform(), "Lid", Rounded(), Solid(Color(0.62f, 0.38f, 0.18f, 1.f)), Vec3(0.f, 0.3f, 1.7f), Vec3(4.6f, 0.6f, 3.6f));
    Part(lid->GetTransform(), "Lock", Box(), Solid(kGold, 0.4f), Vec3(0.f, 0.1f, 3.5f), Vec3(0.6f, 0.7f, 0.15f));
    // A carpet from the end of the road to the chest's mouth.
    Part(root, "Carpet", Box(), Solid(Color(0.85f, 0.2f, 0.25f, 1.f)), Vec3(0.f, -0.05f, -3.f), Vec3(3.2f, 0.1f, 2.6f));
    // In order of travel: before the carpet, on it, inside the mouth and 0.3 up, then just past
    // the chest's middle. The loop reads one entry for each slot of ChestEnd's path, so the two
    // must stay equal in number.
    const Vec3 inside[] = {{0.f, 0.f, -5.f}, {0.f, 0.f, -2.6f}, {0.f, 0.3f, -1.f}, {0.f, 0.4f, 0.2f}};
    for (size_t i = 0; i < chest->path.size(); ++i) {
        GameObject* point = GameObject::Create("Path " + std::to_string(i), root);
        point->GetTransform()->SetLocalPosition(inside[i]);
        chest->path[i] = point->GetTransform();
    }
    chest->collideFX = Burst(root, "Collide", Vec3(0.f, 1.f, -1.5f), Vec4(1.f), Vec4(1.f, 0.9f, 0.5f, 1.f), 40, 6.f);
    chest->moneyFX[0] = Burst(root, "Coins", Vec3(0.f, 2.2f, 0.f), Vec4(1.f, 0.82f, 0.15f, 1.f), Vec4(1.f, 0.95f, 0.5f, 1.f), 60, 11.f);
    chest->moneyFX[1] = Burst(root, "Sparkle", Vec3(0.f, 2.6f, 0.f), Vec4(1.f, 1.f, 0.7f, 1.f), Vec4(1.f), 30, 6.f, true);
    // Built as looping to get the steady 40 a second, then limited to a single run of 2 seconds:
    // 80 particles on top of the burst's 30.
    chest->moneyFX[1]->looping = false;
    chest->moneyFX[1]->duration = 2.f;
    return go;
}

GameObject* BlackCat() {
    // Nothing reads the cat's figure or its pose (its moves fire no events), so a run nobody
    // watches carries an empty frame in its place.
    if (pf::App::SkipsUnseenWork()) {
        GameObject* frame = GameObject::Create("BlackCat");
        frame->GetTransform()->SetLocalScale(Vec3(1.3f));
        return frame;
    }
    static const CharacterLook look{"", Color(0.12f, 0.12f, 0.14f, 1.f), Color(1.f, 0.85f, 0.2f, 1.f), ""};
    GameObject* cat = BuildPlainRider(&look);
    cat->SetName("BlackCat");
    cat->GetTransform()->SetLocalScale(Vec3(1.3f));
    for (const float side : {-1.f, 1.f})
        Part(cat->GetTransform(), "Ear", Cone(), Solid(look.body), Vec3(side * 0.18f, 1.55f, 0.f), Vec3(0.18f, 0.3f, 0.12f));
    return cat;
}

GameObject* Creature() {
    GameObject* go = GameObject::Create("PoorCreature");
    auto* creature = go->AddComponent<PoorCreature>();
    Trigger(go, Vec3(0.f, 0.8f, 0.f), Vec3(1.3f, 1.6f, 1.3f));
    GameObject* jump = GameObject::Create("Jump", go->GetTransform());
    GameObject* scale = GameObject::Create("Scale", jump->GetTransform());
    GameObject* spin = GameObject::Create("Spin", scale->GetTransform());
    spin->GetTransform()->SetLocalPosition(Vec3(0.f, kSpinPivot, 0.f));
    creature->jumpTransform = jump->GetTransform();
    creature->scaleTransform = scale->GetTransform();
    creature->spinTransform = spin->GetTransform();
    // The faces float over the cat's head: they hop with it but neither spin nor squash.
    GameObject* emojis = GameObject::Create("Emoji", jump->GetTransform());
    emojis->GetTransform()->SetLocalPosition(Vec3(0.f, kEmojiHeight, 0.f));
    creature->emojiObjs.resize(PoorCreature::kEmojiCount);
    creature->emojiObjs[PoorCreature::kCalmEmoji] = CalmFace(emojis->GetTransform());
    creature->emojiObjs[PoorCreature::kScaredEmoji] = ScaredFace(emojis->GetTransform());
    creature->emojiObjs[PoorCreature::kHitEmoji] = HitFace(emojis->GetTransform());
    for (GameObject* face : creature->emojiObjs) face->SetActive(false);
    creature->bloodEffect = [] {
        GameObject* fx = GameObject::Create("Blood");
        Burst(fx->GetTransform(), "Drops", Vec3(0.f, 0.6f, 0.f), Vec4(0.85f, 0.08f, 0.12f, 1.f), Vec4(1.f, 0.3f, 0.3f, 1.f), 36, 6.f)->Play();
        return fx;
    };
    return go;
}

// Fills only the empty slots, so a template set beforehand wins and a second call changes nothing.
void FillConfig(GameConfigSO& config) {
    if (!config.smallRoadTemplate) config.smallRoadTemplate = SmallRoadPiece;
    if (!config.checkPointTemplate) config.checkPointTemplate = CheckpointBall;
    if (!config.roadTemplate) config.roadTemplate = RoadPiece;
    if (!config.chestTemplate) config.chestTemplate = Chest;
    if (!config.creatureTemplate) config.creatureTemplate = Creature;
    if (!config.blackCat) config.blackCat = BlackCat;
}

BreakBlockBuilder* BuildBreakBlockBuilder() {
    GameObject* go = GameObject::Create("BreakBlockBuilder");
    auto* builder = go->AddComponent<BreakBlockBuilder>();
    Transform* root = go->GetTransform();
    // Light blue at the front of the wall, through violet, to hot pink at its far end.
    builder->colorBlock = pf::Gradient({{Vec3(0.35f, 0.75f, 1.f), 0.f}, {Vec3(0.6f, 0.45f, 1.f), 0.5f}, {Vec3(1.f, 0.35f, 0.6f), 1.f}}, {});
    builder->material = pf::Material::Create(builder->colorBlock.Evaluate(0.f));
    builder->material->gloss = 0.4f;
    builder->normalBlock = NormalBlock;
    builder->tallBlock = TallBlock;
    builder->roadItem = WallRoadPiece;

    // One unit long: the builder stretches it under the wall and tiles its slabs along it.
    GameObject* single = GameObject::Create("SingleRoad");
    builder->roadMaterial = pf::Material::Create(Vec4(1.f), false);
    builder->roadMaterial->texture = RoadTile();
    static const std::shared_ptr<pf::Mesh> top = pf::Mesh::Plane(pf::Vec2(1.f));
    Part(single->GetTransform(), "Surface", top, builder->roadMaterial, Vec3(0.f, 0.f, 0.5f), Vec3(kRoadWidth, 1.f, 1.f));
    Part(single->GetTransform(), "Body", Box(), Solid(kRoadSide), Vec3(0.f, -0.5f * kRoadDepth - 0.01f, 0.5f),
         Vec3(kRoadWidth, kRoadDepth, 1.f));
    single->GetTransform()->SetParent(root, false);
    builder->singleRoad = single;

    GameObject* gate = Arch(root, "GatePro", kPurple);
    builder->gatePro = gate;
    builder->gateGlass = Part(gate->GetTransform(), "Glass", Box(), Glass(Color(0.65f, 0.4f, 1.f, 0.45f)), Vec3(0.f, 2.f, 0.f),
                              Vec3(8.3f, 3.9f, 0.08f));
    Text(gate->GetTransform(), "BONUS", Vec3(0.f, 4.9f, 0.f), 1.1f, Vec4(1.f, 0.9f, 0.3f, 1.f), false);

    GameObject* platform = GameObject::Create("EndPlatform", root);
    Part(platform->GetTransform(), "Top", Rounded(), Solid(Color(1.f, 0.78f, 0.2f, 1.f), 0.15f), Vec3(0.f, -0.4f, 6.f), Vec3(kRoadWidth + 1.f, 0.8f, 12.f));
    Part(platform->GetTransform(), "Ring", Cylinder(), Solid(kRail), Vec3(0.f, 0.02f, 6.f), Vec3(4.f, 0.04f, 4.f));
    builder->endPlatform = platform->GetTransform();
    GameObject* stand = GameObject::Create("StandPoint", platform->GetTransform());
    stand->GetTransform()->SetLocalPosition(Vec3(0.f, 0.f, 6.f));
    builder->standPoint = stand->GetTransform();
    builder->moneyEffect.push_back(Burst(platform->GetTransform(), "Money", Vec3(-2.5f, 0.5f, 6.f), Vec4(1.f, 0.82f, 0.15f, 1.f),
                                         Vec4(1.f, 0.95f, 0.5f, 1.f), 50, 12.f));
    builder->moneyEffect.push_back(Burst(platform->GetTransform(), "Money", Vec3(2.5f, 0.5f, 6.f), Vec4(1.f, 0.82f, 0.15f, 1.f),
                                         Vec4(1.f, 0.95f, 0.5f, 1.f), 50, 12.f));

    builder->bestDistTrans = Marker(root, "BestDistance", "BEST");
    GameObject* base = GameObject::Create("BezierBase", root);
    Part(base->GetTransform(), "Base", Box(), Solid(Color(0.5f, 0.47f, 0.44f, 1.f)), Vec3(0.f, -1.6f, 40.f), Vec3(kRoadWidth + 2.f, 1.f, 90.f));
    base->SetActive(false);
    builder->baseBeizerPathObject = base;
    return builder;
}

NewEnding* BuildNewEnding() {
    GameObject* go = GameObject::Create("NewEnding");
    auto* ending = go->AddComponent<NewEnding>();
    Transform* root = go->GetTransform();
    ending->end1 = GameObject::Create("End1", root);
    ending->bestDistanceTransform = Marker(root, "BestCheckpoint", "BEST");
    ending->bestDistanceTransform->Owner()->SetActive(false);
    ending->enemyBallEndPoint = GameObject::Create("EnemyBallEndPoint", root)->GetTransform();
    const Vec4 colours[][2] = {{{1.f, 0.3f, 0.4f, 1.f}, {1.f, 0.85f, 0.3f, 1.f}}, {{0.3f, 0.7f, 1.f, 1.f}, {0.6f, 1.f, 0.5f, 1.f}}};
    for (int i = 0; i < 2; ++i) {
        // Shells bursting over either side of the road, one every 0.55 s while the ending lasts
        // (NewEnding stops them after a few seconds).
        const Vec3 at(i == 0 ? -6.f : 6.f, i == 0 ? 7.f : 8.5f, i == 0 ? 28.f : 36.f);
        pf::ParticleSystem* fw = Burst(ending->end1->GetTransform(), "Firework", at, colours[i][0], colours[i][1], 70, 9.f, true);
        fw->duration = 0.55f;
        fw->emissionRate = 0.f;
        fw->coneAngle = 180.f;
        fw->startSpeed = {5.f, 9.f};
        fw->drag = 1.8f;
        fw->gravity = Vec3(0.f, -4.f, 0.f);
        fw->lifetime = {0.8f, 1.2f};
        fw->startSize = {0.45f, 0.7f};
        fw->endSizeScale = 0.4f;  // not additive: over a pale sky that would burn to white
        ending->fireworks.push_back(fw);
    }
    // The chest camera draws the chest at the end of the kick-ball road into a texture that a
    // screen on the launch gate shows: the player sees the goal while the track still runs.
    ending->cameraRederChestObj = GameObject::Create("ChestCamera", root);
    auto* lens = ending->cameraRederChestObj->AddComponent<pf::Camera>();
    lens->targetTexture = pf::RenderTexture::Create(NewEnding::kChestViewWidth, NewEnding::kChestViewHeight);
    lens->fieldOfView = 42.f;
    lens->farClip = 90.f;
    lens->depth = -10;
    ending->cameraRederChestObj->SetActive(false);

    GameObject* gate = Arch(nullptr, "ShootBallGate", Color(0.3f, 0.85f, 0.4f, 1.f));
    Text(gate->GetTransform(), "KICK!", Vec3(0.f, 4.9f, 0.f), 1.1f, Vec4(1.f, 0.9f, 0.3f, 1.f), false);
    // A billboard beside the road, clear of the HUD's level label at the top of the view.
    GameObject* screen = GameObject::Create("ChestScreen", gate->GetTransform());
    constexpr float kScreenHeight = 3.6f, kScreenCentre = 4.6f;
    const float screenWidth = kScreenHeight * float(NewEnding::kChestViewWidth) / float(NewEnding::kChestViewHeight);
    screen->GetTransform()->SetLocalPosition(Vec3(4.9f + 0.5f * screenWidth, kScreenCentre, 0.f));
    Part(screen->GetTransform(), "Frame", Rounded(), Solid(kNight), Vec3(0.f, 0.f, 0.12f), Vec3(screenWidth + 0.5f, kScreenHeight + 0.5f, 0.2f));
    Part(screen->GetTransform(), "Post", Cylinder(), Solid(kNight), Vec3(0.f, -0.5f * (kScreenCentre + 0.5f * kScreenHeight), 0.2f),
         Vec3(0.3f, kScreenCentre - 0.5f * kScreenHeight + 0.2f, 0.3f));
    auto picture = pf::Material::Create(Vec4(1.f), false);
    picture->texture = lens->targetTexture;
    picture->fog = false;
    static const std::shared_ptr<pf::Mesh> quad = pf::Mesh::Quad(pf::Vec2(1.f));
    GameObject* shown = Part(screen->GetTransform(), "Picture", quad, picture, Vec3(0.f), Vec3(screenWidth, kScreenHeight, 1.f));
    ending->chestScreen = shown->GetComponent<pf::MeshRenderer>();
    gate->SetActive(false);
    gate->GetTransform()->SetParent(root, true);
    ending->shootBallGateTransform = gate->GetTransform();

    GameObject* pad = GameObject::Create("JumpPad", root);
    pad->SetActive(false);
    ending->jumpPadTransform = pad->GetTransform();
    ending->jumpPad = pad->AddComponent<JumpPadNewEnd2>();
    Part(pad->GetTransform(), "Base", Rounded(), Solid(Color(1.f, 0.5f, 0.15f, 1.f)), Vec3(0.f, 0.1f, 0.f), Vec3(3.f, 0.2f, 3.f));
    for (const float x : {-0.9f, 0.9f})
        for (const float z : {-0.9f, 0.9f}) {
            GameObject* spring = GameObject::Create("Spring", pad->GetTransform());
            spring->GetTransform()->SetLocalPosition(Vec3(x, 0.2f, z));
            spring->GetTransform()->SetLocalScale(Vec3(1.f, 0.25f, 1.f));
            Part(spring->GetTransform(), "Coil", Cylinder(), Solid(kHazardWhite), Vec3(0.f, 0.5f, 0.f), Vec3(0.35f, 1.f, 0.35f));
            ending->jumpPad->padTransforms.push_back(spring->GetTransform());
        }
    return ending;
}

}  // namespace EndingModels
