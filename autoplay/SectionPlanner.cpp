/*
 * Finds the stretches of a map whose layout dictates where to steer: entrances to sub-roads,
 * tripaths, and the hopping or bridge stretch. The constructor does the geometry once, projecting
 * positions from the record onto the track and keeping them as arc lengths. Side then only looks
 * up the distance it is given, which must therefore be measured along that same track.
 */
#include "autoplay/SectionPlanner.h"

#include "autoplay/LanePlanner.h"
#include "runner/maps/MapObjectInfo.h"
#include "runner/maps/PathIndex.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kOnSubRoad = 1.5f;   // an orb this near a sub-road's centre line lies on it
constexpr float kEntranceReach = 1.8f;  // half the usual entrance width: aim inside it
}

SectionPlanner::SectionPlanner(const MapRecord& map, const PathSamples& track, int startScore) {
    if (track.Empty()) return;
    const PathIndex index(&track);
    for (const SubPathData& s : map.subPathList) {
        if (!s.IsHalfPath || s.path.size() < 3 || s.path.size() % 3 != 0) continue;
        const PathSamples road = SampleBezier(s.transform.position, s.path, 10);
        Entrance e;
        const PathProjection at = Project(index, s.transform.position);
        e.along = at.along;
        // Over the entrance but inside the steering range: its near edge, a little in.
        const float nearEdge = std::fabs(at.side) - std::min(kEntranceReach, s.colliderWidth * 0.5f);
        // With the entrance at side -3 and a collider 4 wide, the near edge is 3 - 1.8 = 1.2, so
        // the aim is 1.8 before the clamp, and copysign makes it -1.8.
        e.side = std::copysign(std::clamp(nearEdge + 0.6f, 0.f, kSideRange), at.side);
        for (const MapObjectData& o : map.mapObjectDatas) {
            if (GetMapObjectInfo(o.mapObjectType).kind != MapObjectKind::Orb) continue;
            const PathProjection on = Project(road, o.position);
            // Both ends are excluded, so an orb whose nearest point is an end of the sub-road adds
            // nothing.
            if (on.offset < kOnSubRoad && on.along > 0.f && on.along < road.Length())
                e.gain += LanePlanner::OrbValue(o.mapObjectType, startScore);
        }
        e.take = e.gain >= kMinSubRoadGain;
        entrances_.push_back(e);
    }
    std::optional<Tripath> open;
    std::vector<std::pair<float, const MapObjectData*>> markers;
    for (const MapObjectData& o : map.mapObjectDatas) {
        const MapObjectKind kind = GetMapObjectInfo(o.mapObjectType).kind;
        if (kind == MapObjectKind::TripathStart || kind == MapObjectKind::TripathSwitch || kind == MapObjectKind::TripathEnd)
            markers.push_back({Project(index, o.position).along, &o});
    }
    // Pairing below relies on track order, not record order: switches and an end belong to the
    // last start before them, and a tripath without an end is dropped.
    std::sort(markers.begin(), markers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [along, o] : markers) {
        const MapObjectKind kind = GetMapObjectInfo(o->mapObjectType).kind;
        if (kind == MapObjectKind::TripathStart) open = Tripath{along, along, o->truePath, {}};
        else if (open && kind == MapObjectKind::TripathSwitch) open->switches.push_back(along);
        else if (open) {
            open->to = along;
            tripaths_.push_back(*open);
            open.reset();
        }
    }
    if (const auto& s = map.startShittyPath) {
        const float from = Project(index, s->startMarker.position).along;
        if (s->isPingPong && !s->checkPointList.empty() && s->jumpPointList.size() == s->checkPointList.size()) {
            // Hops keep the list's order; Side takes the first one ahead and the span ends at the
            // last, so checkpoints must run forward along the track.
            for (size_t k = 0; k < s->checkPointList.size(); ++k)
                hops_.push_back({Project(index, s->checkPointList[k]).along, Project(index, s->jumpPointList[k]).side});
            hopping_ = Span{from - 4.f, hops_.back().along + 1.f};
        } else if (!s->isPingPong && s->endMarker) {
            bridge_ = Span{from - 6.f, Project(index, s->endMarker->position).along};
        }
    }
}

// Lane 1 or 2 inside a tripath, 0 outside. From lane 1 with switches at 20 and 30, the answer is 2
// at 18 and 1 again at 28.
int SectionPlanner::TrueLane(float along) const {
    for (const Tripath& t : tripaths_) {
        if (along < t.from || along > t.to) continue;
        int lane = t.lane;
        // Aim for the lane after a switch a little early: the ball takes a moment to cross.
        for (const float s : t.switches)
            if (along > s - 3.f) lane = lane == 1 ? 2 : 1;
        return lane;
    }
    return 0;
}

// Earlier checks win where stretches overlap; nullopt means none applies. With hops at 10 and 14,
// the first stays the target until 10.5.
std::optional<float> SectionPlanner::Side(float along) const {
    if (hopping_ && along >= hopping_->from && along <= hopping_->to) {
        for (const Hop& h : hops_)
            if (h.along > along - 0.5f) return h.side;
        return 0.f;
    }
    if (bridge_ && along >= bridge_->from && along <= bridge_->to) return 0.f;
    if (const int lane = TrueLane(along)) return lane == 1 ? -kLaneSide : kLaneSide;
    for (const Entrance& e : entrances_)
        if (e.take && along > e.along - kApproach && along < e.along) return e.side;
    return std::nullopt;
}
