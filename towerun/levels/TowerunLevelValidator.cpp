/*
 * Collects problems in stages, each run only if the one before left the list empty. The waypoints
 * come first, because the later stages measure arc length along a curve sampled through them.
 * Raised roads and pieces are then projected onto that curve and checked together, so one call can
 * report many of their faults. The route search runs last, on a level whose geometry and values
 * have already passed.
 */
#include "towerun/levels/TowerunLevelValidator.h"

#include "runner/maps/TrackPath.h"
#include "towerun/levels/TowerunGeometry.h"
#include "towerun/levels/TowerunRoute.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

using namespace TowerunGeometry;

constexpr float kMinSegment = 2.f;
constexpr float kMaxBendDegrees = 35.f;
constexpr float kFinishSlack = 1.f;
constexpr float kHeightSlack = 0.05f;
constexpr float kStartClear = 5.f;    // nothing right under the rider at the start

std::string At(size_t i, const TowerunPieceData& p) {
    return "pieces[" + std::to_string(i) + "] (" + std::string(ToString(p.type)) + ")";
}

// Pitches of raised road under arc length `along` (0 on the ground road).
int RaisedAt(const TowerunLevelRecord& level, float along) {
    // Both ends are exclusive, so a piece exactly at `from` or `to` counts as on the ground road.
    // The first stretch that contains `along` decides.
    for (const HighRoadData& h : level.highRoads)
        if (along > h.from && along < h.to) return h.height;
    return 0;
}

void CheckValues(size_t i, const TowerunPieceData& p, std::vector<std::string>& out) {
    const std::string at = At(i, p);
    // Adds a message only when the condition fails, so one piece can report several bad values.
    auto need = [&](bool ok, const std::string& what) {
        if (!ok) out.push_back(at + ": " + what);
    };
    switch (p.type) {
    case TowerunPieceType::WallTowerun:
        need(p.wallHeight >= 1, "wallHeight must be 1 or more (a wall of 0 does nothing)");
        // A ballLost of 0 passes, since it stands for wallHeight.
        need(p.ballLost <= p.wallHeight, "ballLost must not exceed wallHeight");
        break;
    case TowerunPieceType::LavarPool:
        need(p.meltDuration > 0.05f, "meltDuration must be above 0.05 s (0 turns the pool off)");
        break;
    case TowerunPieceType::TheDeep:
        need(p.fallDuration > 0.05f, "fallDuration must be above 0.05 s (0 turns the pit off)");
        break;
    case TowerunPieceType::JumpPadTowerun: need(p.height >= 1 && p.height <= 6, "height must be 1 to 6"); break;
    case TowerunPieceType::EndHighRoad: need(p.fallHeight >= 1, "fallHeight must be 1 or more"); break;
    case TowerunPieceType::SpinCircle: need(p.radius >= 0.5f && p.radius <= 3.f, "radius must be 0.5 to 3"); break;
    default: break;
    }
    // These three types take their extent on the road from length and width, so they share the
    // size limits; the other types skip them.
    if (p.type == TowerunPieceType::LavarPool || p.type == TowerunPieceType::TheDeep ||
        p.type == TowerunPieceType::JumpPadTowerun) {
        need(p.length >= 1.f && p.length <= 30.f, "length must be 1 to 30");
        need(p.width >= 1.f && p.width <= 2.f * kRoadHalfWidth, "width must be 1 to the road's width");
    }
}

}  // namespace

std::vector<std::string> ValidateTowerunLevel(const TowerunLevelRecord& level) {
    std::vector<std::string> out;
    const std::vector<pf::Vec3> points = RoadWithStart(level);
    if (level.road.size() < 2) {
        out.push_back("road: expected at least two waypoints after the start");
        return out;
    }
    // points[0] is the added origin, so points[i] is road[i - 1]; the messages use the index in
    // `road`.
    for (size_t i = 1; i < points.size(); ++i) {
        const pf::Vec3 d = points[i] - points[i - 1];
        if (glm::length(d) < kMinSegment) {
            out.push_back("road[" + std::to_string(i - 1) + "]: closer than " + std::to_string(int(kMinSegment)) +
                          " units to the point before it");
            // Skips the slope and bend checks for this segment: a segment of almost no length has
            // no usable direction to normalize.
            continue;
        }
        if (std::abs(d.y) > 1e-3f) out.push_back("road[" + std::to_string(i - 1) + "]: the road must stay level (y 0)");
        // A bend needs two segments, so the first one is not tested against the starting
        // direction.
        if (i >= 2) {
            const pf::Vec3 before = points[i - 1] - points[i - 2];
            const float c = glm::dot(glm::normalize(before), glm::normalize(d));
            // A smaller cosine means a sharper bend: 40 degrees gives about 0.77, below the 0.82
            // of 35 degrees, and is reported.
            if (c < std::cos(glm::radians(kMaxBendDegrees)))
                out.push_back("road[" + std::to_string(i - 1) + "]: bends more than 35 degrees");
        }
    }
    if (!out.empty()) return out;

    const PathSamples road = SampleCatmullRom(points, 16);
    const float length = road.Length();
    if (glm::distance(level.lastRoadPos, points.back()) > kFinishSlack)
        out.push_back("lastRoadPos: expected the road's last waypoint, within 1 unit");

    for (size_t i = 0; i < level.highRoads.size(); ++i) {
        const HighRoadData& h = level.highRoads[i];
        const std::string at = "highRoads[" + std::to_string(i) + "]";
        // Written as !(from < to) so that a NaN in either is rejected too. Both ends must also
        // keep 5 units from the road's ends.
        if (!(h.from < h.to) || h.from < kStartClear || h.to > length - kStartClear)
            out.push_back(at + ": expected from < to, both on the road");
        // Compares with the previous entry only, so the list must be in road order. Stretches that
        // merely touch are reported as well.
        if (i > 0 && h.from <= level.highRoads[i - 1].to) out.push_back(at + ": overlaps the raised road before it");
        int walls = 0, ends = 0;
        for (const TowerunPieceData& p : level.pieces) {
            const float along = Project(road, p.position).along;
            // A wall counts as the step-up only if it stands within 1 unit of `from`, spans the
            // full width and costs exactly the stretch's height, either through ballLost or
            // through wallHeight when ballLost is 0.
            if (p.type == TowerunPieceType::WallTowerun && p.isHighRoad && std::abs(along - h.from) < 1.f &&
                p.wallType == WallType::Three && p.wallHeight == h.height && (p.ballLost == 0 || p.ballLost == h.height))
                ++walls;
            if (p.type == TowerunPieceType::EndHighRoad && std::abs(along - h.to) < 1.f && p.fallHeight == h.height) ++ends;
        }
        // Exactly one is required: a second matching wall at the same start fails just as a
        // missing one does.
        if (walls != 1) out.push_back(at + ": expected one full-width step-up wall (isHighRoad) of its height at its start");
        if (ends != 1) out.push_back(at + ": expected one EndHighRoad of its height at its end");
    }

    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const TowerunPieceData& p = level.pieces[i];
        CheckValues(i, p, out);
        const PathProjection proj = Project(road, p.position);
        if (proj.along < kStartClear || proj.along > length - 1.f)
            out.push_back(At(i, p) + ": position is not on the road between the start and the finish");
        if (std::abs(proj.side) > kRoadHalfWidth + 0.01f) out.push_back(At(i, p) + ": position is off the road's width");
        // Step-up walls stand on the lower road, the drop marker on the raised one.
        int raised = RaisedAt(level, proj.along);
        if (p.type == TowerunPieceType::WallTowerun && p.isHighRoad) raised = 0;
        // The marker may stand at `to` or up to 1 unit past it, where RaisedAt gives 0. Looking 1
        // unit back lands inside the stretch: with `to` at 40 and the marker at 40.5, 39.5 is
        // tested.
        if (p.type == TowerunPieceType::EndHighRoad) raised = RaisedAt(level, proj.along - 1.f);
        // The expected height is a whole number of pitches, so a piece on a stretch of height 2
        // must sit 2 * kPitch above the road, within 0.05.
        if (std::abs(proj.height - float(raised) * kPitch) > kHeightSlack)
            out.push_back(At(i, p) + ": position must stand on the road, " + std::to_string(raised) + " pitches up");
    }
    if (!out.empty()) return out;

    // Solves with the default starting stack of one ball.
    if (!TowerunRouting::Solve(level).winnable) out.push_back("the level cannot be won: every way through runs out of balls");
    return out;
}
