/*
 * Turns a map record's special stretches into objects under the map's root: nodes are placed in
 * the map's local space, given trigger boxes, then components filled from the record. Positions
 * are projected on the centre line to get distances along it, and the deck and the bridge are cut
 * from that same line. MainRoadGaps builds nothing: it derives from the same start-path data where
 * the main road stays open, so its limits and the bridge's must change together.
 */
#include "runner/MapSections.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "runner/EndSubRoad.h"
#include "runner/MapInstance.h"
#include "runner/PieceMaterials.h"
#include "runner/RoadMesh.h"
#include "runner/StartShittyPath.h"
#include "runner/SubPath.h"

#include <algorithm>
#include <string>

using namespace MapSections;

namespace {

constexpr float kVolumeBack = 12.f;     // an entrance volume reaches this far before the entrance
constexpr float kVolumeMargin = 2.5f;   // ... and this much wider than the entrance either side
constexpr float kMarkerHeight = 4.f;
constexpr float kSolidMargin = 4.f;     // the bridge's solid surface runs on past both markers

pf::Transform* Node(pf::Transform* parent, const std::string& name, const MapNode& node) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(node.position);
    go->GetTransform()->SetLocalEuler(node.rotation);
    return go->GetTransform();
}

pf::Transform* Point(pf::Transform* parent, const std::string& name, const pf::Vec3& at) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(at);
    return go->GetTransform();
}

// The box is set in the object's own space. Callers pass half the height as the centre's y, which
// stands the box on its node.
void Volume(pf::GameObject* go, const pf::Vec3& size, const pf::Vec3& centre) {
    auto* box = go->AddComponent<pf::BoxCollider>(size);
    box->SetTrigger(true);
    box->SetCenter(centre);
}

void BuildSubRoads(MapInstance& map, const MapRecord& r, const PathSamples& track, const RoadLook& road) {
    pf::Transform* root = map.GetTransform();
    for (size_t i = 0; i < r.subPathList.size(); ++i) {
        const SubPathData& data = r.subPathList[i];
        // Points come in groups of three, and the first point of the last group is read further
        // down, so a shorter list would index out of bounds.
        if (data.path.size() < 3 || data.path.size() % 3 != 0) continue;  // refused by the loader
        pf::Transform* entrance = Node(root, "SubPath " + std::to_string(i), data.transform);
        pf::Transform* end = Node(root, "SubPathEnd " + std::to_string(i), data.endPoint);
        const float width = data.IsHalfPath ? data.colliderWidth + 2.f * kVolumeMargin : 2.f * road.halfWidth;
        Volume(entrance->Owner(), {width, kMarkerHeight, kVolumeBack}, {0.f, kMarkerHeight * 0.5f, -kVolumeBack * 0.5f});
        auto* sub = entrance->Owner()->AddComponent<SubPath>();
        sub->transform = entrance;
        sub->IsHalfPath = data.IsHalfPath;
        sub->endPoint = end;
        sub->colliderWidth = data.colliderWidth;
        // Stored in world space at build time, unlike the record's local points, which the
        // projections below use against the track.
        for (const pf::Vec3& p : data.path) sub->path.push_back(root->TransformPoint(p));
        if (data.IsHalfPath) continue;

        // The raised deck goes on over the main road from the sub-road's end to its drop.
        const float from = Project(track, data.path[data.path.size() - 3]).along;
        // Picks the nearest drop at or after the sub-road's end, with one unit of slack; -1 means
        // none found yet. With the end at 100 and markers at 60, 140 and 220, 60 is rejected and
        // 140 beats 220, so the deck runs from 100 to 140. No marker, or one within a unit, gives
        // no deck.
        float to = -1.f;
        for (const EndSubRoadData& e : r.endSubRoadList) {
            const float at = Project(track, e.transform.position).along;
            if (at >= from - 1.f && (to < 0.f || at < to)) to = at;
        }
        if (to > from + 1.f)
            BuildRoad(root, "SubRoadDeck " + std::to_string(i), Raised(Slice(track, from, to), kRaisedHeight), road,
                      RoadShape{road.halfWidth, true, false});
    }
    for (size_t i = 0; i < r.endSubRoadList.size(); ++i) {
        const EndSubRoadData& data = r.endSubRoadList[i];
        pf::Transform* marker = Node(root, "EndSubRoad " + std::to_string(i), data.transform);
        // Tall enough for a ball on the deck above the road.
        Volume(marker->Owner(), {2.f * road.halfWidth, kRaisedHeight + kMarkerHeight, 1.f},
               {0.f, (kRaisedHeight + kMarkerHeight) * 0.5f, 0.f});
        auto* end = marker->Owner()->AddComponent<EndSubRoad>();
        end->fallTime = data.fallTime;
        end->fallHeight = data.fallHeight;
    }
}

// The solid top of the bridge, for the ball as a free body.
void BridgeSurface(pf::Transform* parent, const PathSamples& path, float halfWidth) {
    std::vector<pf::Vec3> vertices;
    std::vector<uint32_t> indices;
    const std::vector<pf::Vec3> points = Resample(path, 1.f);
    PathSamples even;
    for (const pf::Vec3& p : points) {
        // The length has to be pushed before the point, while even.points.back() is still the
        // previous sample. Lengths are measured again because resampling returns bare points and
        // PointAt looks places up by distance.
        even.distance.push_back(even.points.empty() ? 0.f : even.distance.back() + glm::length(p - even.points.back()));
        even.points.push_back(p);
    }
    for (size_t i = 0; i < even.points.size(); ++i) {
        vertices.push_back(PointAt(even, even.distance[i], -halfWidth));
        vertices.push_back(PointAt(even, even.distance[i], halfWidth));
        if (i == 0) continue;
        // Sample i owns vertices 2i and 2i + 1, one per edge, and two triangles join it to the
        // sample before. For i = 3, a to d are 4 to 7, giving 4, 6, 5 and 5, 6, 7.
        const uint32_t a = uint32_t(2 * (i - 1)), b = a + 1, c = a + 2, d = a + 3;
        indices.insert(indices.end(), {a, c, b, b, c, d});
    }
    pf::GameObject* go = pf::GameObject::Create("BridgeSurface", parent);
    go->AddComponent<pf::MeshCollider>(std::move(vertices), std::move(indices));
}

void LandingPad(pf::Transform* parent, const pf::Vec3& at, const pf::Vec3& euler, const RoadLook& road) {
    using namespace PieceLook;
    // The centre sits half the 0.8 thickness below the landing point, so a level pad's top is at
    // the point itself.
    pf::GameObject* pad = Part(parent, "LandingPad", Cylinder(), Solid(road.surface), at - pf::Vec3(0.f, 0.4f, 0.f),
                               pf::Vec3(2.f * kPadRadius, 0.8f, 2.f * kPadRadius), euler);
    // Ring and mark are children, so they are measured in pad units: the top face is at 0.5, and
    // 0.72 means 0.72 of the pad's 3.8 across. The mark lies 0.01 higher than the ring so that
    // their faces do not coincide.
    Part(pad->GetTransform(), "Ring", Cylinder(), Solid(road.rail), pf::Vec3(0.f, 0.51f, 0.f), pf::Vec3(0.72f, 0.02f, 0.72f));
    Part(pad->GetTransform(), "Mark", Cylinder(), Solid(PieceLook::kGood, 0.2f), pf::Vec3(0.f, 0.52f, 0.f),
         pf::Vec3(0.5f, 0.02f, 0.5f));
}

StartShittyPath* Marker(pf::Transform* root, const char* name, const MapNode& node, const RoadLook& road) {
    pf::Transform* t = Node(root, name, node);
    Volume(t->Owner(), {2.f * road.halfWidth + 2.f, kMarkerHeight, 1.f}, {0.f, kMarkerHeight * 0.5f, 0.f});
    return t->Owner()->AddComponent<StartShittyPath>();
}

void BuildStartPath(MapInstance& map, const StartShittyPathData& s, const PathSamples& track, const RoadLook& road) {
    pf::Transform* root = map.GetTransform();
    StartShittyPath* start = Marker(root, "StartPath Start", s.startMarker, road);
    start->isPingPong = s.isPingPong;
    start->gravityMultipler = s.gravityMultipler;
    start->deadHeight = s.deadHeight;
    start->deadDistThreshold = s.deadDistThreshold;
    start->effectList = s.effectList;
    for (size_t k = 0; k < s.checkPointList.size(); ++k)
        start->checkPointList.push_back(Point(root, "CheckPoint " + std::to_string(k), s.checkPointList[k]));
    for (size_t k = 0; k < s.jumpPointList.size(); ++k) {
        start->jumpPointList.push_back(Point(root, "JumpPoint " + std::to_string(k), s.jumpPointList[k]));
        // The last landing is on the road again.
        if (k + 1 < s.jumpPointList.size())
            LandingPad(root, s.jumpPointList[k], EulerAt(track, Project(track, s.jumpPointList[k]).along), road);
    }
    if (s.endMarker) {
        StartShittyPath* end = Marker(root, "StartPath End", *s.endMarker, road);
        end->isEnd = true;
        end->isPingPong = s.isPingPong;
    }
    // The visible bridge fills exactly the gap that MainRoadGaps reports for this case. The solid
    // surface is longer, so the ball already has it underneath when it crosses either marker.
    if (s.isPingPong || !s.endMarker) return;
    const float from = Project(track, s.startMarker.position).along;
    const float to = Project(track, s.endMarker->position).along;
    BuildRoad(root, "StartPathBridge", Slice(track, from, to), road, RoadShape{kBridgeHalfWidth, false, true});
    BridgeSurface(root, Slice(track, from - kSolidMargin, to + kSolidMargin), kBridgeHalfWidth);
}

}  // namespace

std::vector<std::pair<float, float>> MainRoadGaps(const MapRecord& r, const PathSamples& track) {
    std::vector<std::pair<float, float>> gaps;
    if (!r.startShittyPath || track.Empty()) return gaps;
    const StartShittyPathData& s = *r.startShittyPath;
    const float from = Project(track, s.startMarker.position).along;
    if (!s.isPingPong) {
        if (s.endMarker) gaps.push_back({from, Project(track, s.endMarker->position).along});
    } else if (!s.checkPointList.empty()) {
        // The road stops at the take-off and starts again at the last landing.
        gaps.push_back({from + 1.f, Project(track, s.checkPointList.back()).along - 1.f});
    }
    // Drops empty or reversed stretches, such as an end marker placed before the start. With a
    // ping-pong start at 50 and the last checkpoint at 51.5, the trimmed gap would be 51 to 50.5,
    // so it goes.
    gaps.erase(std::remove_if(gaps.begin(), gaps.end(), [](const auto& g) { return g.second <= g.first; }), gaps.end());
    return gaps;
}

void BuildSections(MapInstance& map, const MapRecord& record, const PathSamples& track, const RoadLook& road) {
    BuildSubRoads(map, record, track, road);
    if (record.startShittyPath) BuildStartPath(map, *record.startShittyPath, track, road);
}
