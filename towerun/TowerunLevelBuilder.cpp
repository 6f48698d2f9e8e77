/*
 * Builds playable level objects from parsed records. BuildTowerunLevelStorage wraps each record in
 * a template, and a level is built when its template is called. BuildLevel samples the road once
 * and uses those samples for the track, the drawn surface and the raised stretches, so the three
 * line up; the pieces come last. Template and levels share the record, and RecordOf reads it back
 * from the level's tag.
 */
#include "towerun/TowerunLevelBuilder.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "runner/MapInstance.h"
#include "runner/PieceMaterials.h"
#include "runner/RoadMesh.h"
#include "runner/maps/TrackPath.h"
#include "towerun/StackBall.h"
#include "towerun/TowerunPieces.h"
#include "towerun/WallTowerun.h"
#include "towerun/levels/TowerunGeometry.h"

#include <glm/geometric.hpp>

namespace {

using namespace TowerunGeometry;
using PieceLook::Part;

constexpr float kLeadIn = 30.f;        // road drawn behind the start
constexpr float kContactHeight = 0.9f; // floor pieces reach this high: a raised rider passes over them
const Color kLava{1.f, 0.42f, 0.08f, 1.f};
const Color kPit{0.08f, 0.07f, 0.12f, 1.f};
const Color kPad{0.3f, 0.85f, 0.4f, 1.f};
const Color kIce{0.7f, 0.92f, 1.f, 0.55f};

RoadLook TowerunRoad() {
    RoadLook look;
    look.halfWidth = kRoadHalfWidth;
    look.surface = {0.86f, 0.83f, 0.8f, 1.f};
    return look;
}

// Arc-length samples of `road` from `from` to `to`, `height` up.
PathSamples Stretch(const PathSamples& road, float from, float to, float height) {
    PathSamples out;
    // The last sample is clamped to `to`, so the stretch ends exactly there. With a step of 1, a
    // stretch from 2 to 4.5 samples 2, 3, 4 and 4.5 and stores the distances 0, 1, 2 and 2.5,
    // counted from its own start.
    for (float s = from;; s += kRoadStep) {
        const float at = std::min(s, to);
        out.points.push_back(PointAt(road, at, 0.f, height));
        out.distance.push_back(at - from);
        if (at >= to) break;
    }
    return out;
}

// A `centre` at half the box height stands the contact on the object's origin instead of sinking
// half of it, as 0.8 does for the ice box's 1.6.
pf::GameObject* Trigger(pf::GameObject* go, const pf::Vec3& size, const pf::Vec3& centre) {
    auto* box = go->AddComponent<pf::BoxCollider>(size);
    box->SetTrigger(true);
    box->SetCenter(centre);
    return go;
}

// WallTowerun's block template. The block spans 0.02 to 0.98 of a pitch, which leaves a thin seam
// between blocks stacked a pitch apart. The band is slightly wider and deeper, so its faces don't
// flicker against the block's.
pf::GameObject* WallBlock() {
    pf::GameObject* go = pf::GameObject::Create("WallBlock");
    // Red block with a white band: an obstacle at a glance.
    Part(go->GetTransform(), "Block", PieceLook::Box(), PieceLook::Solid(PieceLook::kHazardRed), {0.f, 0.5f * kPitch, 0.f},
         {0.98f, 0.96f * kPitch, 1.f});
    Part(go->GetTransform(), "Band", PieceLook::Box(), PieceLook::Solid(PieceLook::kHazardWhite), {0.f, 0.72f * kPitch, 0.f},
         {1.f, 0.16f * kPitch, 1.02f});
    return go;
}

// The arms hang under the spinner, which SpinCircle::OnCreate turns, so looks and triggers rotate
// together while the hub stays still. OnCreate also reads spinDuration, so both fields must be set
// before it runs.
void BuildSpinCircle(pf::GameObject* go, const TowerunPieceData& p) {
    auto* circle = go->AddComponent<SpinCircle>();
    circle->spinDuration = p.spinDuration;
    pf::GameObject* spinner = pf::GameObject::Create("Spinner", go->GetTransform());
    circle->spinner = spinner->GetTransform();
    Part(go->GetTransform(), "Hub", PieceLook::Cylinder(), PieceLook::Striped(), {0.f, 0.5f * kPitch, 0.f}, {0.6f, kPitch, 0.6f});
    // Each bar is a full diameter long and centred on the hub, so two at 0 and 90 degrees make a
    // four-pointed cross.
    for (int arm = 0; arm < 2; ++arm) {
        pf::GameObject* a = pf::GameObject::Create("Arm", spinner->GetTransform());
        a->GetTransform()->SetLocalEuler({0.f, 90.f * float(arm), 0.f});
        Part(a->GetTransform(), "Bar", PieceLook::Box(), PieceLook::Solid(PieceLook::kHazardRed), {0.f, 0.5f * kPitch, 0.f},
             {2.f * p.radius, 0.8f * kPitch, 0.4f});
        Trigger(a, {2.f * p.radius, 0.8f * kPitch, 0.4f}, {0.f, 0.5f * kPitch, 0.f});
        a->AddComponent<WallSpin>();
    }
}

// Lava and pits: a flat patch the rider crosses; the contact reaches only the road's own level.
void BuildPool(pf::GameObject* go, const TowerunPieceData& p, bool pit) {
    Part(go->GetTransform(), "Surface", PieceLook::Box(),
         pit ? PieceLook::Solid(kPit) : PieceLook::Solid(kLava, 0.6f), {0.f, 0.03f, 0.f}, {p.width, 0.08f, p.length});
    Trigger(go, {p.width, kContactHeight, p.length}, {0.f, 0.5f * kContactHeight, 0.f});
    if (pit) go->AddComponent<TheDeep>()->fallDuration = p.fallDuration;
    else go->AddComponent<LavarPool>()->meltDuration = p.meltDuration;
}

}  // namespace

// Each case builds its parts around the piece's own origin; the world pose is set once at the end
// and carries them along. A type without a case gives null.
pf::GameObject* BuildTowerunPiece(const TowerunPieceData& p, pf::Transform* parent) {
    pf::BuildScope build;
    pf::GameObject* go = nullptr;
    switch (p.type) {
    case TowerunPieceType::StackBall: go = StackBall::Create(parent)->Owner(); break;
    case TowerunPieceType::WallTowerun: {
        go = pf::GameObject::Create("WallTowerun", parent);
        // Unlike the boxes made through Trigger, this one isn't set as a trigger here, and no look
        // is added: the wall gets a block template instead.
        go->AddComponent<pf::BoxCollider>(pf::Vec3(1.f, 1.f, 0.8f));
        auto* wall = go->AddComponent<WallTowerun>();
        wall->wallType = p.wallType;
        wall->isHighRoad = p.isHighRoad;
        wall->wallHeight = p.wallHeight;
        wall->ballLost = p.ballLost;
        wall->blockTemplate = WallBlock;
        break;
    }
    case TowerunPieceType::WallSpin:
        go = Trigger(pf::GameObject::Create("WallSpin", parent), {2.f, kPitch, 0.4f}, {0.f, 0.5f * kPitch, 0.f});
        Part(go->GetTransform(), "Bar", PieceLook::Box(), PieceLook::Solid(PieceLook::kHazardRed), {0.f, 0.5f * kPitch, 0.f},
             {2.f, kPitch, 0.4f});
        go->AddComponent<WallSpin>();
        break;
    case TowerunPieceType::EndHighRoad:
        go = Trigger(pf::GameObject::Create("EndHighRoad", parent), {2.f * kRoadHalfWidth, kContactHeight, 0.5f},
                     {0.f, 0.5f * kContactHeight, 0.f});
        go->AddComponent<EndHighRoad>()->fallHeight = p.fallHeight;
        break;
    case TowerunPieceType::LavarPool:
    case TowerunPieceType::TheDeep:
        go = pf::GameObject::Create(std::string(ToString(p.type)), parent);
        BuildPool(go, p, p.type == TowerunPieceType::TheDeep);
        break;
    case TowerunPieceType::JumpPadTowerun:
        go = Trigger(pf::GameObject::Create("JumpPadTowerun", parent), {p.width, kContactHeight, p.length},
                     {0.f, 0.5f * kContactHeight, 0.f});
        Part(go->GetTransform(), "Ramp", PieceLook::Wedge(), PieceLook::Solid(kPad, 0.25f), {0.f, 0.25f, 0.f},
             {p.width, 0.5f, p.length});
        go->AddComponent<JumpPadTowerun>()->height = p.height;
        break;
    case TowerunPieceType::IceBox:
        go = Trigger(pf::GameObject::Create("IceBox", parent), {2.f, 1.6f, 1.6f}, {0.f, 0.8f, 0.f});
        Part(go->GetTransform(), "Ice", PieceLook::Rounded(), PieceLook::Glass(kIce), {0.f, 0.8f, 0.f}, {1.8f, 1.6f, 1.6f});
        Part(go->GetTransform(), "BallA", PieceLook::Sphere(), PieceLook::Solid({0.3f, 0.55f, 1.f, 1.f}), {-0.4f, 0.6f, 0.f},
             pf::Vec3(0.7f));
        Part(go->GetTransform(), "BallB", PieceLook::Sphere(), PieceLook::Solid({1.f, 0.4f, 0.6f, 1.f}), {0.4f, 0.9f, 0.f},
             pf::Vec3(0.7f));
        go->AddComponent<IceBox>();
        break;
    case TowerunPieceType::MoneyOnRoad: {
        go = pf::GameObject::Create("MoneyOnRoad", parent);
        auto* sphere = go->AddComponent<pf::SphereCollider>(0.6f);
        sphere->SetTrigger(true);
        sphere->SetCenter({0.f, 0.8f, 0.f});
        // The model is a child so that its endless spin stays apart from the root, which
        // MoneyOnRoad moves upward when collected. The face is a flat cylinder turned 90 degrees
        // about x to stand on edge.
        pf::GameObject* model = pf::GameObject::Create("Coin", go->GetTransform());
        model->GetTransform()->SetLocalPosition({0.f, 0.8f, 0.f});
        Part(model->GetTransform(), "Face", PieceLook::Cylinder(), PieceLook::Solid(PieceLook::kGold, 0.35f), pf::Vec3(0.f),
             {0.9f, 0.15f, 0.9f}, {90.f, 0.f, 0.f});
        auto* coin = go->AddComponent<MoneyOnRoad>();
        coin->modelTransform = model->GetTransform();
        break;
    }
    case TowerunPieceType::SpinCircle:
        go = pf::GameObject::Create("SpinCircle", parent);
        BuildSpinCircle(go, p);
        break;
    }
    if (go) {
        go->GetTransform()->SetPosition(p.position);
        go->GetTransform()->SetEuler(p.rotation);
    }
    return go;
}

namespace {

// The record a built level came from, kept on the level's object.
class TowerunLevelTag : public pf::Component {
public:
    // Shared ownership keeps the record alive as long as the level, even if the storage goes
    // first, so the raw pointer from RecordOf holds while the level exists.
    std::shared_ptr<const TowerunLevelRecord> record;
};

MapInstance* BuildLevel(const std::shared_ptr<const TowerunLevelRecord>& record, int index) {
    pf::BuildScope build;
    const TowerunLevelRecord& r = *record;
    pf::GameObject* root = pf::GameObject::Create("Towerun Level " + std::to_string(index));
    auto* map = root->AddComponent<MapInstance>();
    map->isBeizerPath = false;
    map->roadList = {RoadItem{r.road}};
    pf::GameObject* last = pf::GameObject::Create("LastRoadPos", root->GetTransform());
    last->GetTransform()->SetLocalPosition(r.lastRoadPos);
    map->lastRoadPos = last->GetTransform();
    root->AddComponent<TowerunLevelTag>()->record = record;

    const PathSamples road = SampleCatmullRom(RoadWithStart(r), 16);
    map->SetTrack(road);
    const RoadLook look = TowerunRoad();
    const float length = road.Length();
    PathSamples drawn;
    // The lead-in runs straight back against the first sampled segment, so the first two samples
    // must differ or the direction can't be normalized.
    const pf::Vec3 back = glm::normalize(road.points[0] - road.points[1]);
    // Stops before 0 because the start point comes with `whole` and would otherwise be in twice.
    // With a step of 10 the points lie 30, 20 and 10 behind the start, at distances 0, 10 and 20;
    // the start follows at 30.
    for (float s = kLeadIn; s > 0.f; s -= kRoadStep) {
        drawn.points.push_back(road.points[0] + back * s);
        drawn.distance.push_back(kLeadIn - s);
    }
    const PathSamples whole = Stretch(road, 0.f, length, 0.f);
    for (size_t i = 0; i < whole.points.size(); ++i) {
        drawn.points.push_back(whole.points[i]);
        // Shifted by the lead-in so that drawn distances keep rising across the join; the map's
        // track was set without a lead-in.
        drawn.distance.push_back(kLeadIn + whole.distance[i]);
    }
    BuildRoad(root->GetTransform(), "Road", drawn, look, RoadShape{look.halfWidth, false, true});
    for (size_t i = 0; i < r.highRoads.size(); ++i) {
        const HighRoadData& h = r.highRoads[i];
        // Height counts stack pitches: 2 puts the surface 2 * kPitch up and makes the flanks as
        // deep. `from` and `to` are measured along the road without the lead-in.
        RoadLook raised = look;
        raised.depth = float(h.height) * kPitch;  // its flanks reach down to the ground road
        BuildRoad(root->GetTransform(), ("HighRoad " + std::to_string(i)).c_str(),
                  Stretch(road, h.from, h.to, float(h.height) * kPitch), raised, RoadShape{look.halfWidth, true, false});
    }
    pf::GameObject* pieces = pf::GameObject::Create("Pieces", root->GetTransform());
    for (const TowerunPieceData& p : r.pieces) BuildTowerunPiece(p, pieces->GetTransform());
    return map;
}

}  // namespace

const TowerunLevelRecord* RecordOf(const MapInstance* level) {
    const TowerunLevelTag* tag = level ? level->GetComponent<TowerunLevelTag>() : nullptr;
    return tag ? tag->record.get() : nullptr;
}

pf::Template<MapInstance> TowerunLevelTemplate(std::shared_ptr<const TowerunLevelRecord> level, int index) {
    // Holding the record by shared pointer lets the template be called again; each call builds a
    // fresh level from the same data.
    return [level = std::move(level), index]() -> MapInstance* { return BuildLevel(level, index); };
}

LevelStorageSO BuildTowerunLevelStorage(const std::vector<TowerunLevelRecord>& levels) {
    LevelStorageSO storage;
    // Each record is copied into its own shared object because the caller's list, as in
    // TowerunContent::Load, may be gone when a template is called. The list position becomes the
    // level index.
    for (size_t i = 0; i < levels.size(); ++i)
        storage.levelList.push_back(TowerunLevelTemplate(std::make_shared<const TowerunLevelRecord>(levels[i]), int(i)));
    return storage;
}
