/*
 * Decides whether a map record can be played and lists what is wrong with it, each problem as a
 * field path and a message. The checker first bounds the size, then tests the numbers, then the
 * shape of the track; a failure in one of these ends the run, because the later steps compute with
 * what they vouch for. It then samples the centre line once, and the remaining checks project
 * positions onto it to get a distance along, a side offset and a height. The object check also
 * records where sub-roads and raised stretches run, which the gate, enemy-ball and start-path
 * checks after it read. The functions at the end work on the map count alone and test that a next
 * map can be chosen.
 */
#include "runner/maps/MapValidator.h"

#include "runner/maps/MapObjectInfo.h"
#include "runner/maps/PathIndex.h"
#include "runner/maps/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <utility>

using namespace MapRules;

namespace {

// Fixed-point text for the messages. The largest float has 39 digits before the point, so with a
// sign, the point and two decimals it takes 43 characters and fits the buffer; asking for many
// more decimals would make snprintf cut the text short.
std::string Num(float v, int decimals = 2) {
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, double(v));
    return buffer;
}

// Calls nest to spell a full field path: At(At("beizerPathList", 1) + ".subPath", 4) gives
// beizerPathList[1].subPath[4].
std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// A direction of almost no length has no angle, so it answers 180, the largest bend there is, and
// not 0, which would let a degenerate direction pass as perfectly straight.
float AngleDegrees(const pf::Vec3& a, const pf::Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 180.0f;
    // Rounding can put the cosine of two parallel directions slightly above 1, where acos gives
    // NaN. A NaN compares false with a limit, so without the clamp such an angle would slip
    // through the checks.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

// Drops the height, so that lengths and angles of the result are those seen from above. The result
// is not normalised and is zero for a vertical vector.
pf::Vec3 Level(const pf::Vec3& v) { return {v.x, 0.0f, v.z}; }

bool Finite(const pf::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The direction a node faces: its rotation applied to +Z, the forward axis of the track frame.
pf::Vec3 NodeForward(const MapNode& n) { return pf::EulerToQuat(n.rotation) * pf::Vec3(0.0f, 0.0f, 1.0f); }

// Radius of the circle through three points, seen from above.
float LevelRadius(const pf::Vec3& a, const pf::Vec3& b, const pf::Vec3& c) {
    const pf::Vec3 ab = Level(b - a), bc = Level(c - b), ca = Level(a - c);
    const float cross = std::fabs(ab.x * bc.z - ab.z * bc.x);   // twice the triangle's area
    // Three points in a line, or two that coincide, span no area. They count as an infinitely wide
    // turn, which also keeps the division below away from zero.
    if (cross < 1e-6f) return INFINITY;
    // The circumradius is the product of the sides over four times the area, and `cross` is
    // already twice the area. For (0, 0), (1, 1) and (2, 0) the sides multiply to 4 and cross is
    // 2, so the radius is 4 / (2 × 2) = 1.
    return glm::length(ab) * glm::length(bc) * glm::length(ca) / (2.0f * cross);
}

// Free places for the ball's centre across the steering range, as sorted intervals.
using Intervals = std::vector<std::pair<float, float>>;

Intervals FreeLanes(const std::vector<std::pair<float, float>>& hazards) {   // (side, half-width)
    Intervals blocked;
    for (const auto& [side, half] : hazards) blocked.push_back({side - half - kBallRadius, side + half + kBallRadius});
    // The sweep below needs the blocked stretches ordered by their left edge; out of order it
    // would report gaps that a later hazard covers.
    std::sort(blocked.begin(), blocked.end());
    Intervals free;
    float from = -kMaxSideMove;
    for (const auto& [lo, hi] : blocked) {
        if (lo > from) free.push_back({from, std::min(lo, kMaxSideMove)});
        // `from` is the right edge of everything blocked so far. Taking the maximum keeps a short
        // hazard that lies inside a longer one from moving it back to the left.
        from = std::max(from, hi);
        if (from >= kMaxSideMove) break;
    }
    if (from < kMaxSideMove) free.push_back({from, kMaxSideMove});
    // Gaps narrower than 0.1 do not count as a way through. Overlap asks for the same 0.1 in
    // common, so the two values belong together.
    free.erase(std::remove_if(free.begin(), free.end(), [](const auto& f) { return f.second - f.first < 0.1f; }),
               free.end());
    return free;
}

// Tells whether the ball can hold one line through two rows. −3 to −1.5 and −2 to 1 share half a
// unit and overlap; stretches that merely touch do not. An empty list overlaps with nothing.
bool Overlap(const Intervals& a, const Intervals& b) {
    for (const auto& x : a)
        for (const auto& y : b)
            if (std::min(x.second, y.second) - std::max(x.first, y.first) >= 0.1f) return true;
    return false;
}

// Both conditions must hold: too close seen from above and too little height between them. A track
// may therefore cross over itself when the upper part is at least kBridgeHeight higher.
bool Crowded(const pf::Vec3& a, const pf::Vec3& b) {
    const pf::Vec3 d = b - a;
    return std::fabs(d.y) < kBridgeHeight && glm::length(Level(d)) < kTrackClearance;
}

// The first pair (i, j >= i + arc) of crowded points in the order a scan over every pair meets
// them: the smallest i that has one, and its smallest j. Points are filed in level cells wider
// than the clearance, so only the cells around a point can hold its partners.
std::optional<std::pair<size_t, size_t>> FirstCrowdedPair(const std::vector<pf::Vec3>& pts, size_t arc) {
    // With cells 1.25 times the clearance wide, two points nearer than the clearance differ by
    // less than one cell in x and in z, so their cell numbers differ by at most 1. With cells
    // narrower than the clearance, the 3 × 3 search below would miss pairs.
    constexpr double kCell = double(kTrackClearance) * 1.25;
    const auto cellOf = [](float v) { return int64_t(std::floor(double(v) / kCell)); };
    // Packs both cell numbers into one key, x in the upper half and z in the lower. The cast of z
    // to 32 bits matters for negative cells, whose sign bits would otherwise flip the x half. Keys
    // stay distinct as long as the cell numbers fit 32 bits.
    const auto key = [](int64_t x, int64_t z) { return (uint64_t(x) << 32) ^ uint64_t(uint32_t(z)); };
    std::unordered_map<uint64_t, std::vector<size_t>> cells;
    for (size_t j = 0; j < pts.size(); ++j) cells[key(cellOf(pts[j].x), cellOf(pts[j].z))].push_back(j);  // rising j
    // Written as a sum because pts.size() − arc would wrap round to a huge unsigned number on a
    // track with fewer points than `arc`.
    for (size_t i = 0; i + arc < pts.size(); ++i) {
        const int64_t cx = cellOf(pts[i].x), cz = cellOf(pts[i].z);
        size_t first = SIZE_MAX;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto it = cells.find(key(cx + dx, cz + dz));
                if (it == cells.end()) continue;
                const std::vector<size_t>& in = it->second;
                // The indexes in a cell are in rising order, so the binary search can jump past
                // partners too near along the track. The loop ends at the first hit or once the
                // indexes reach the best partner found in an earlier cell, so `first` ends as the
                // smallest over the nine cells.
                for (auto j = std::lower_bound(in.begin(), in.end(), i + arc); j != in.end() && *j < first; ++j)
                    if (Crowded(pts[i], pts[*j])) first = *j;
            }
        if (first != SIZE_MAX) return std::pair{i, first};
    }
    return std::nullopt;
}

// Holds one validation's state. It keeps a reference to the map, which has to outlive it, and its
// lists are appended to without being cleared, so an object serves for a single Run.
class Checker {
public:
    explicit Checker(const MapRecord& map) : map_(map) {}

    std::vector<MapProblem> Run() {
        // The order matters: the size is tested first, and || skips the walk over every number
        // when the map is too large.
        if (!CheckSize() || !CheckFinite()) return problems_;
        if (!CheckTrackShape()) return problems_;
        track_ = SampleTrack(map_);
        // The index is built from track_, so the sampling comes first. Code that changes track_
        // after this point has to build the index again, or the projections no longer fit the
        // points.
        trackIndex_ = PathIndex(&track_);
        // Phrased as "not at most" so that a length that came out as NaN is refused here; a plain
        // "greater than" would be false for it.
        if (!(track_.Length() <= kMaxTrackLength)) {
            Add(TrackField(), "the track is " + Num(track_.Length(), 0) + " units long; at most " +
                                  Num(kMaxTrackLength, 0) + " expected");
            return problems_;
        }
        if (track_.Length() < kMinTrackLength) {
            Add(TrackField(), "the track is " + Num(track_.Length(), 1) + " units long; at least " +
                                  Num(kMinTrackLength, 0) + " expected");
            return problems_;
        }
        end_ = track_.points.back();
        endDir_ = Level(FrameAt(track_, track_.Length()).forward);
        // A track that ends vertically has no level heading. +Z stands in, because normalising a
        // zero vector would give NaN and disable each comparison made with endDir_.
        if (glm::length(endDir_) < 1e-6f) endDir_ = {0.0f, 0.0f, 1.0f};
        endDir_ = glm::normalize(endDir_);

        CheckTrackCourse();
        CheckEnding();
        // Has to run before the checks below it: it fills subRoads_ and raisedSpans_, which Locate
        // and CheckNotUnderDeck read. Run earlier, those checks would report pieces on sub-roads
        // as off the road and miss the ones under a raised road.
        CheckObjects();
        CheckScoreGates();
        CheckEnemyGates();
        CheckEnemyBalls();
        CheckSubRoads();
        CheckStartPath();
        return problems_;
    }

private:
    void Add(std::string field, std::string message) { problems_.push_back({std::move(field), std::move(message)}); }
    // The field that track-wide problems are filed under: the list the sampled track was built
    // from.
    std::string TrackField() const { return map_.isBeizerPath ? "beizerPathList" : "roadList"; }

    // The checks below cost time with the size of the map; bound it before anything else.
    bool CheckSize() {
        // Both kinds of track are counted whatever isBeizerPath says, since CheckFinite walks both
        // lists. An enemy ball's waypoint counts as three points, its end and two controls, so a
        // ball with 4 waypoints adds 12.
        size_t points = BeizerPath(map_).size() + RoadPath(map_).size();
        for (const EnemyBallData& b : map_.enemyBallList) points += b.cubeizerPointList.size() * 3;
        for (const SubPathData& s : map_.subPathList) points += s.path.size();
        if (map_.startShittyPath) points += map_.startShittyPath->checkPointList.size() + map_.startShittyPath->jumpPointList.size();
        const size_t entries = map_.mapObjectDatas.size() + map_.enemyBallList.size() + map_.plusMinusMultipleDivideList.size() +
                               map_.gateList.size() + map_.subPathList.size() + map_.endSubRoadList.size();
        if (points > kMaxPoints) Add("(map)", "holds " + std::to_string(points) + " path points; at most " + std::to_string(kMaxPoints));
        if (entries > kMaxEntries) Add("(map)", "holds " + std::to_string(entries) + " placed entries; at most " + std::to_string(kMaxEntries));
        return points <= kMaxPoints && entries <= kMaxEntries;
    }

    // Records made in code skip the loader; a NaN anywhere would poison every later check.
    bool CheckFinite() {
        // Cleared by the helpers below, which capture it by reference. None of them stops the
        // walk, so one run lists every bad number it meets before the result ends the validation.
        bool ok = true;
        auto vec = [&](const pf::Vec3& v, const std::string& field) {
            if (!Finite(v)) {
                Add(field, "holds a number that is not finite");
                // Tested only for finite vectors, so a coordinate is not reported twice. The bound
                // also limits the cell numbers that the clearance check derives from the
                // positions.
                ok = false;
            } else if (std::fabs(v.x) > kWorldBound || std::fabs(v.y) > kWorldBound || std::fabs(v.z) > kWorldBound) {
                Add(field, "lies outside the world (a coordinate beyond " + Num(kWorldBound, 0) + ")");
                ok = false;
            }
        };
        auto scalar = [&](float v, const std::string& field) {
            if (!std::isfinite(v)) {
                Add(field, "is not a finite number");
                ok = false;
            }
        };
        auto node = [&](const MapNode& n, const std::string& field) {
            vec(n.position, field + ".position");
            vec(n.rotation, field + ".rotation");
        };
        for (size_t i = 0; i < map_.beizerPathList.size(); ++i)
            for (size_t k = 0; k < map_.beizerPathList[i].subPath.size(); ++k)
                vec(map_.beizerPathList[i].subPath[k], At(At("beizerPathList", i) + ".subPath", k));
        for (size_t i = 0; i < map_.roadList.size(); ++i)
            for (size_t k = 0; k < map_.roadList[i].listPoint.size(); ++k)
                vec(map_.roadList[i].listPoint[k], At(At("roadList", i) + ".listPoint", k));
        // An enum in a record can hold a number that names no value. Such a number is stopped
        // here, before the later checks look up the type's name, kind and width; the raw number
        // goes into the message because there is no name to print.
        auto known = [&](bool defined, std::int32_t raw, const std::string& field, const char* type) {
            if (!defined) {
                Add(field, "holds " + std::to_string(raw) + ", which is no " + type + " value");
                ok = false;
            }
        };
        known(IsDefined<EndLevelType>(std::int32_t(map_.endType)), std::int32_t(map_.endType), "endType", "EndLevelType");
        for (size_t i = 0; i < map_.plusMinusMultipleDivideList.size(); ++i) {
            const auto& g = map_.plusMinusMultipleDivideList[i];
            const std::string f = At("plusMinusMultipleDivideList", i);
            known(IsDefined<ScoreHandleType>(std::int32_t(g.leftType)), std::int32_t(g.leftType), f + ".leftType", "ScoreHandleType");
            known(IsDefined<ScoreHandleType>(std::int32_t(g.rightType)), std::int32_t(g.rightType), f + ".rightType", "ScoreHandleType");
        }
        for (size_t i = 0; i < map_.mapObjectDatas.size(); ++i) {
            const MapObjectData& o = map_.mapObjectDatas[i];
            const std::string f = At("mapObjectDatas", i);
            known(IsDefined<MapObjectType>(std::int32_t(o.mapObjectType)), std::int32_t(o.mapObjectType), f + ".mapObjectType",
                  "MapObjectType");
            // The lane matters for tripath_start alone; other types keep the default and are not
            // held to it.
            if (o.mapObjectType == MapObjectType::tripath_start && o.truePath != 1 && o.truePath != 2) {
                Add(f + ".truePath", "expected 1 (left lane) or 2 (right lane), found " + std::to_string(o.truePath));
                ok = false;
            }
            vec(o.position, f + ".position");
            vec(o.rotation, f + ".rotation");
            vec(o.localScale, f + ".localScale");
            // The six values share the object's own path as their field, so a message here points
            // at the entry and not at the single value.
            for (const float v : {o.duration, o.destHeight, o.jumpForce, o.jumpTime, o.speed, o.amplitude}) scalar(v, f);
        }
        node(map_.endStartPoint, "endStartPoint");
        node(map_.endEndPoint, "endEndPoint");
        node(map_.lastRoadPos, "lastRoadPos");
        for (size_t i = 0; i < map_.enemyBallList.size(); ++i) {
            const EnemyBallData& b = map_.enemyBallList[i];
            vec(b.position, At("enemyBallList", i) + ".position");
            for (const pf::Vec3& p : EnemyBallPath(b)) vec(p, At("enemyBallList", i) + ".cubeizerPointList");
            scalar(b.runSpeed, At("enemyBallList", i) + ".runSpeed");
        }
        for (size_t i = 0; i < map_.plusMinusMultipleDivideList.size(); ++i) {
            const auto& g = map_.plusMinusMultipleDivideList[i];
            vec(g.position, At("plusMinusMultipleDivideList", i) + ".position");
            vec(g.rotation, At("plusMinusMultipleDivideList", i) + ".rotation");
            vec(g.localScale, At("plusMinusMultipleDivideList", i) + ".localScale");
        }
        for (size_t i = 0; i < map_.gateList.size(); ++i) {
            vec(map_.gateList[i].position, At("gateList", i) + ".position");
            vec(map_.gateList[i].rotation, At("gateList", i) + ".rotation");
            vec(map_.gateList[i].localScale, At("gateList", i) + ".localScale");
        }
        for (size_t i = 0; i < map_.subPathList.size(); ++i) {
            const SubPathData& s = map_.subPathList[i];
            node(s.transform, At("subPathList", i) + ".transform");
            node(s.endPoint, At("subPathList", i) + ".endPoint");
            for (const pf::Vec3& p : s.path) vec(p, At("subPathList", i) + ".path");
            scalar(s.colliderWidth, At("subPathList", i) + ".colliderWidth");
        }
        for (size_t i = 0; i < map_.endSubRoadList.size(); ++i) {
            const EndSubRoadData& e = map_.endSubRoadList[i];
            node(e.transform, At("endSubRoadList", i) + ".transform");
            scalar(e.fallTime, At("endSubRoadList", i) + ".fallTime");
            scalar(e.fallHeight, At("endSubRoadList", i) + ".fallHeight");
        }
        if (const auto& s = map_.startShittyPath) {
            node(s->startMarker, "startShittyPath.startMarker");
            if (s->endMarker) node(*s->endMarker, "startShittyPath.endMarker");
            for (const pf::Vec3& p : s->jumpPointList) vec(p, "startShittyPath.jumpPointList");
            for (const pf::Vec3& p : s->checkPointList) vec(p, "startShittyPath.checkPointList");
            scalar(s->gravityMultipler, "startShittyPath.gravityMultipler");
            scalar(s->deadHeight, "startShittyPath.deadHeight");
            scalar(s->deadDistThreshold, "startShittyPath.deadDistThreshold");
        }
        return ok;
    }

    // Waypoints and control points: present, apart, and meeting without kinks.
    bool CheckTrackShape() {
        // Success is judged by the number of problems and not by a flag, so a new test in here
        // only has to call Add to make the check fail.
        const size_t before = problems_.size();
        if (map_.isBeizerPath) {
            if (map_.beizerPathList.empty()) Add("beizerPathList", "a bezier map needs at least one piece");
            // Carried from one piece to the next together with `arriving`, so the joint between
            // two pieces is held to the same limits as a joint inside one.
            pf::Vec3 from = kTrackStart;
            std::optional<pf::Vec3> arriving;   // direction into the previous waypoint
            for (size_t i = 0; i < map_.beizerPathList.size(); ++i) {
                const std::vector<pf::Vec3>& pts = map_.beizerPathList[i].subPath;
                const std::string field = At("beizerPathList", i) + ".subPath";
                // A piece that cannot be split into groups of three is skipped whole. `from` and
                // `arriving` then stay at the end of the last usable piece, and the next piece is
                // measured against that.
                if (pts.empty() || pts.size() % 3 != 0) {
                    Add(field, "expected points in groups of three, found " + std::to_string(pts.size()));
                    continue;
                }
                for (size_t k = 0; k + 2 < pts.size(); k += 3) {
                    const pf::Vec3& endPoint = pts[k];
                    const pf::Vec3& leave = pts[k + 1];
                    const pf::Vec3& arrive = pts[k + 2];
                    if (glm::length(endPoint - from) < kMinPointGap)
                        Add(At(field, k), "end waypoint is " + Num(glm::length(endPoint - from)) +
                                              " units from the previous one (a degenerate segment)");
                    // A cubic leaves its start towards the first control point. When that point
                    // sits on the start, the curve leaves towards the second one instead: with the
                    // start and `leave` at the origin and `arrive` at (0, 0, 5), the direction is
                    // +Z.
                    const pf::Vec3 out = glm::length(leave - from) > 1e-4f ? leave - from : arrive - from;
                    if (arriving) {
                        const float bend = AngleDegrees(*arriving, out);
                        if (bend > kMaxJointDegrees)
                            Add(At(field, k + 1), "the track kinks by " + Num(bend, 0) + " degrees where segments meet (at most " +
                                                      Num(kMaxJointDegrees, 0) + ")");
                    } else {
                        // The first segment has no predecessor, so its level heading is compared
                        // with the carrier's. A climb at the start does not count as turning away
                        // here.
                        const float heading = AngleDegrees(Level(out), {0.0f, 0.0f, 1.0f});
                        if (heading > kStartHeadingDegrees)
                            Add(At(field, k + 1), "the track leaves the start " + Num(heading, 0) +
                                                      " degrees away from +Z (the carrier starts facing +Z)");
                    }
                    // The mirror of the rule for leaving: the curve arrives from the second
                    // control point, or from the first when the second sits on the end waypoint.
                    arriving = glm::length(endPoint - arrive) > 1e-4f ? endPoint - arrive : endPoint - leave;
                    from = endPoint;
                }
            }
        } else {
            if (map_.roadList.empty()) Add("roadList", "a road map needs at least one road segment");
            pf::Vec3 prev = kTrackStart;
            std::optional<pf::Vec3> chord;
            for (size_t i = 0; i < map_.roadList.size(); ++i) {
                const std::vector<pf::Vec3>& pts = map_.roadList[i].listPoint;
                const std::string field = At("roadList", i) + ".listPoint";
                if (pts.empty()) Add(field, "a road segment needs at least one waypoint");
                for (size_t k = 0; k < pts.size(); ++k) {
                    const pf::Vec3 step = pts[k] - prev;
                    // A waypoint too near the previous one is reported and passed over. `prev` and
                    // `chord` keep their values, so the next waypoint is compared with the last
                    // accepted step and not with a direction made of rounding noise.
                    if (glm::length(step) < kMinPointGap) {
                        Add(At(field, k), "waypoint is " + Num(glm::length(step)) +
                                              " units from the previous one (a degenerate segment)");
                        continue;
                    }
                    // The bend is the angle between successive straight steps. Waypoints (0, 0,
                    // 10), (0, 0, 20) and (10, 0, 30) give steps of +Z, +Z and a diagonal, so the
                    // last waypoint bends by 45 degrees.
                    if (chord) {
                        const float bend = AngleDegrees(*chord, step);
                        if (bend > kMaxRoadTurnDegrees)
                            Add(At(field, k), "the road bends by " + Num(bend, 0) + " degrees at one waypoint (at most " +
                                                  Num(kMaxRoadTurnDegrees, 0) + ")");
                    } else {
                        const float heading = AngleDegrees(Level(step), {0.0f, 0.0f, 1.0f});
                        if (heading > kStartHeadingDegrees)
                            Add(At(field, k), "the track leaves the start " + Num(heading, 0) +
                                                  " degrees away from +Z (the carrier starts facing +Z)");
                    }
                    chord = step;
                    prev = pts[k];
                }
            }
        }
        return problems_.size() == before;
    }

    // Turn radius, slope and clearance of the sampled centre line.
    void CheckTrackCourse() {
        const float step = 2.0f;
        // Even spacing lets an index stand for a distance: sample 30 is reported as 60 units along
        // the track.
        const std::vector<pf::Vec3> pts = Resample(track_, step);
        const size_t n = pts.size();
        float worstRadius = INFINITY, worstRadiusAt = 0.0f;
        // Each radius is taken over samples two apart, about 4 units of track on either side of
        // the middle one. Writing i + 2 < n keeps a very short list from wrapping the unsigned
        // count.
        for (size_t i = 2; i + 2 < n; ++i) {
            const float r = LevelRadius(pts[i - 2], pts[i], pts[i + 2]);
            // Only the tightest turn is kept, so a long bad curve gives one message at its worst
            // place and not one per sample. The slope below is handled the same way.
            if (r < worstRadius) worstRadius = r, worstRadiusAt = float(i) * step;
        }
        if (worstRadius < kMinTurnRadius)
            Add(TrackField(), "the track turns with a radius of " + Num(worstRadius, 1) + " at " + Num(worstRadiusAt, 0) +
                                  " units along it; at least " + Num(kMinTurnRadius, 0) + " expected");
        float worstGrade = 0.0f, worstGradeAt = 0.0f;
        for (size_t i = 1; i < n; ++i) {
            const float run = glm::length(Level(pts[i] - pts[i - 1]));
            // Rise over level run: 0.5 up over 2 units is 0.25, shown as 25%. A step with almost
            // no level run counts as infinitely steep, which also avoids dividing by zero.
            const float grade = run > 1e-4f ? std::fabs(pts[i].y - pts[i - 1].y) / run : INFINITY;
            if (grade > worstGrade) worstGrade = grade, worstGradeAt = float(i) * step;
        }
        if (worstGrade > kMaxGrade)
            Add(TrackField(), "the track climbs or drops " + Num(worstGrade * 100.0f, 0) + "% at " +
                                  Num(worstGradeAt, 0) + " units along it; at most " + Num(kMaxGrade * 100.0f, 0) + "%");
        // Neighbouring samples are close by nature, so pairs count only from kClearanceArc units
        // apart along the track. Dividing by the step turns that length into samples: an arc of 40
        // would be 20 samples.
        if (const auto pair = FirstCrowdedPair(pts, size_t(kClearanceArc / step))) {
            const auto [i, j] = *pair;
            const pf::Vec3 d = pts[j] - pts[i];
            Add(TrackField(), "the track comes within " + Num(glm::length(Level(d)), 1) + " units of itself (at " +
                                  Num(float(i) * step, 0) + " and " + Num(float(j) * step, 0) +
                                  " units along it); at least " + Num(kTrackClearance, 0) + " expected");
        }
    }

    // How far ahead of the ending's start a point lies (it should not).
    float AheadOfEnding(const pf::Vec3& p) const { return glm::dot(Level(p - map_.endStartPoint.position), endDir_); }

    // The stored ending nodes are compared with the end and the heading of the sampled track, so
    // moving the last waypoint without moving these nodes is reported.
    void CheckEnding() {
        if (map_.endRoadLength < 1 || map_.endRoadLength > 200)
            Add("endRoadLength", "expected 1 to 200 road pieces, found " + std::to_string(map_.endRoadLength));

        const pf::Vec3 lastRoad = map_.lastRoadPos.position;
        if (glm::length(lastRoad - end_) > 1.0f)
            Add("lastRoadPos", "is " + Num(glm::length(lastRoad - end_)) + " units from the end of the track; expected at it");
        const float lastAlign = AngleDegrees(Level(NodeForward(map_.lastRoadPos)), endDir_);
        if (lastAlign > kEndingAlignDegrees)
            Add("lastRoadPos.rotation", "faces " + Num(lastAlign, 0) + " degrees away from the track's last heading");

        const pf::Vec3 toStart = map_.endStartPoint.position - end_;
        // Splits the level offset into a part along the last heading and the rest across it. With
        // a heading of +Z, an offset of (0.5, 0, 3) is 3 ahead and 0.5 aside.
        const float startAhead = glm::dot(Level(toStart), endDir_);
        const float startSide = glm::length(Level(toStart) - endDir_ * startAhead);
        if (startAhead < -0.5f || startAhead > kEndingGap || startSide > 1.0f || std::fabs(toStart.y) > 1.0f)
            Add("endStartPoint", "expected just after the end of the track (0 to " + Num(kEndingGap, 0) +
                                     " units ahead, on its line), found " + Num(startAhead, 1) + " ahead and " +
                                     Num(startSide, 1) + " aside");
        const pf::Vec3 run = map_.endEndPoint.position - map_.endStartPoint.position;
        const float length = glm::dot(Level(run), endDir_);
        // The direction is looked at only when the ending is long enough. A run that is too short
        // or points backwards already fails here, and its angle would add a second message for the
        // same mistake.
        if (length < kMinEndingLength)
            Add("endEndPoint", "expected at least " + Num(kMinEndingLength, 0) + " units beyond endStartPoint along the track's heading, found " +
                                   Num(length, 1));
        else if (AngleDegrees(Level(run), endDir_) > kEndingAlignDegrees)
            Add("endEndPoint", "the ending runs " + Num(AngleDegrees(Level(run), endDir_), 0) +
                                   " degrees away from the track's last heading");

        // The ending's wall, checkpoint road or creature road is laid straight ahead: keep it clear.
        for (size_t i = 0; i < track_.points.size(); ++i) {
            // The test is a line across the track at the ending's start, so a stretch beyond that
            // line counts however far aside it lies. The last unit of track is left out because it
            // runs up to the line, and half a unit is allowed because endStartPoint may sit
            // slightly before the track's end.
            if (track_.distance[i] < track_.Length() - 1.0f && AheadOfEnding(track_.points[i]) > 0.5f) {
                Add(TrackField(), "the track passes in front of the ending area at " + Num(track_.distance[i], 0) +
                                      " units along it");
                break;
            }
        }
    }

    // Where a piece was found. `on.along` is a distance along the main track even on a sub-road,
    // while `on.side` and `on.height` belong to the road the piece is on.
    struct Place {
        PathProjection on;
        bool onSubRoad = false;
        bool raised = false;   // on a raised road or its deck
    };
    // Where pieces may lie off the main road: a half road's narrow lane, a raised road and its deck.
    struct SubRoadArea {
        PathSamples path;
        // The largest side offset allowed on this road: kSubRoadSideMove on a half road,
        // kMaxSideMove on a raised road or its deck.
        float reach;
        bool raised;
    };
    // A raised road's stretch of the main track (arc lengths), which the ball rides over.
    struct Span {
        float from, to;
        // The entry in subPathList, kept so that a message can name the sub-road.
        size_t index;
    };

    // Where a piece sits: on the main road within `reach`, or on a half sub-road.
    std::optional<Place> Locate(const pf::Vec3& p, float extraSide, float reach) {
        Place place;
        place.on = Project(trackIndex_, p);
        // `extraSide` is how far the piece extends past its own position. A group at side 1.5
        // whose outermost orb sits 1 further out needs a reach of 2.5.
        const bool beside = std::fabs(place.on.side) + extraSide <= reach + kSideTolerance;
        // On the main road unless it floats where a raised road runs above it.
        if (beside && place.on.height >= kMinObjectHeight && place.on.height <= kMaxObjectHeight) return place;
        for (const SubRoadArea& area : subRoads_) {
            const PathSamples& sub = area.path;
            const PathProjection s = Project(sub, p);
            if (std::fabs(s.side) + extraSide <= area.reach + kSideTolerance && s.height > kMinObjectHeight &&
                s.height < kMaxObjectHeight && s.along > 0.0f && s.along < sub.Length()) {
                // Sub-road pieces take the main track's distance so that spacing, marker order and
                // the start stretch compare all pieces on one scale.
                place.on.along = Project(trackIndex_, p).along;
                place.on.side = s.side;
                place.on.height = s.height;
                place.onSubRoad = true;
                place.raised = area.raised;
                return place;
            }
        }
        if (beside) return place;   // the height check names the problem
        return std::nullopt;
    }

    // A piece on the road between the start and the end of the track, at road height.
    bool CheckPlacement(const pf::Vec3& p, const std::string& field, const std::string& what, float extraSide,
                        float reach, PathProjection* where = nullptr) {
        // Reports at most one problem per call, the first that applies, and returns false with it.
        // `where` is written only on success, so a caller must not use it after a failure.
        const std::optional<Place> place = Locate(p, extraSide, reach);
        if (!place) {
            const PathProjection on = Project(trackIndex_, p);
            Add(field, what + " is " + Num(std::fabs(on.side) + extraSide) + " units off the centre line; it must lie within " +
                           Num(reach) + (reach == kMaxSideMove ? " (the steering range)" : ""));
            return false;
        }
        if (place->on.along < 5.0f) {
            Add(field, what + " lies before the start of the track");
            return false;
        }
        // Two tests because they catch different things: the first a point beyond the line where
        // the ending starts, the second one whose nearest track point lies in the last half unit.
        if (AheadOfEnding(p) > 0.0f || place->on.along > track_.Length() - 0.5f) {
            Add(field, what + " lies past the end of the track, in the ending area");
            return false;
        }
        // Reached with a bad height when Locate found the piece beside the main road but neither
        // at road height nor on a sub-road.
        if (place->on.height < kMinObjectHeight || place->on.height > kMaxObjectHeight) {
            Add(field, what + " is " + Num(place->on.height, 1) + " units above the road; expected " +
                           Num(kMinObjectHeight, 0) + " to " + Num(kMaxObjectHeight, 0));
            return false;
        }
        if (where) *where = place->on;
        return true;
    }

    void CheckScale(const pf::Vec3& s, const std::string& field) {
        if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f) Add(field, "expected a positive scale on every axis");
    }

    void CheckObjects() {
        for (size_t i = 0; i < map_.subPathList.size(); ++i) {
            const SubPathData& s = map_.subPathList[i];
            // Left out without a message, since CheckSubRoads reports such a path. Sampling needs
            // whole groups of three, and the code below reads the third point from the end.
            if (s.path.size() < 3 || s.path.size() % 3 != 0) continue;
            subRoads_.push_back({SampleBezier(s.transform.position, s.path, 10), s.IsHalfPath ? kSubRoadSideMove : kMaxSideMove,
                                 !s.IsHalfPath});
            if (s.IsHalfPath) continue;
            const float from = Project(trackIndex_, s.transform.position).along;
            // In a group the end waypoint comes before its controls, so the last waypoint is the
            // third point from the end: index 3 of 6.
            const float exit = Project(trackIndex_, s.path[s.path.size() - 3]).along;
            float to = exit;
            for (const EndSubRoadData& e : map_.endSubRoadList) {
                const float at = Project(trackIndex_, e.transform.position).along;
                // Picks the nearest marker at or after the exit, with one unit of slack; `to ==
                // exit` means none was taken yet. With the exit at 100 and markers at 90, 140 and
                // 120, the first is ignored, 140 is taken and 120 then replaces it.
                if (at >= exit - 1.0f && (to == exit || at < to)) to = at;
            }
            // From the exit to the marker the ball rides on above the main track, so that slice,
            // lifted by kRaisedDeck, counts as another road where pieces may lie. A slice of half
            // a unit or less is not worth adding.
            if (to > exit + 0.5f) subRoads_.push_back({Raised(Slice(track_, exit, to), kRaisedDeck), kMaxSideMove, true});
            raisedSpans_.push_back({from, to, i});
        }
        std::optional<std::pair<float, float>> startStretch;
        if (const auto& sp = map_.startShittyPath) {
            const float from = Project(trackIndex_, sp->startMarker.position).along;
            float to = from;
            if (sp->endMarker) to = std::max(to, Project(trackIndex_, sp->endMarker->position).along);
            for (const pf::Vec3& c : sp->checkPointList) to = std::max(to, Project(trackIndex_, c).along);
            // Two units are added at both ends: a start path from 20 to 60 keeps 18 to 62 clear.
            // The message further down takes the margin off again, so the two numbers have to
            // change together.
            startStretch = {from - 2.0f, to + 2.0f};
        }

        // Hazards and markers are sorted by distance later, which loses the list order; `index`
        // leads back to the map entry for the messages.
        struct Hazard { float along, side, half; size_t index; };
        std::vector<Hazard> hazards;
        struct Marker { float along; MapObjectKind kind; size_t index; };
        std::vector<Marker> markers;

        for (size_t i = 0; i < map_.mapObjectDatas.size(); ++i) {
            const MapObjectData& o = map_.mapObjectDatas[i];
            const std::string field = At("mapObjectDatas", i);
            const std::string name(ToString(o.mapObjectType));
            CheckScale(o.localScale, field + ".localScale");
            float extra = 0.0f;
            // Stays 0 for a single piece, because only orb groups have slots. For a group it is
            // the offset of the outermost orb on either side.
            for (const OrbSlot& slot : OrbGroupSlots(o.mapObjectType)) extra = std::max(extra, std::fabs(slot.sideOffset));
            const bool centred = IsFullWidth(o.mapObjectType);
            PathProjection on;
            // A piece that fails here has no usable position and is left out of all the checks
            // below. A misplaced tripath_end can therefore also show up as a start that has no
            // end.
            if (!CheckPlacement(o.position, field, name, extra, centred ? 0.5f : kMaxSideMove, &on)) continue;

            switch (o.mapObjectType) {
                case MapObjectType::speed:
                    if (o.duration <= 0.0f || o.duration > 30.0f)
                        Add(field + ".duration", "expected 0 to 30 seconds, found " + Num(o.duration));
                    break;
                case MapObjectType::jump:
                    if (o.jumpForce <= 0.0f || o.jumpForce > 20.0f)
                        Add(field + ".jumpForce", "expected above 0 and at most 20, found " + Num(o.jumpForce));
                    if (o.jumpTime <= 0.0f || o.jumpTime > 5.0f)
                        Add(field + ".jumpTime", "expected above 0 and at most 5 seconds, found " + Num(o.jumpTime));
                    if (std::fabs(o.destHeight) > 20.0f)
                        Add(field + ".destHeight", "expected within 20 units, found " + Num(o.destHeight));
                    break;
                case MapObjectType::Trap_Riu_Vang:
                    if (o.amplitude <= 0.0f || o.amplitude > 90.0f)
                        Add(field + ".amplitude", "expected above 0 and at most 90 degrees, found " + Num(o.amplitude));
                    // The swinging axe has a speed as well as an amplitude, so it goes on into the
                    // spinning bar's test.
                    [[fallthrough]];
                case MapObjectType::Trap_Thanh_Xoay_Ngang:
                    if (o.speed <= 0.0f || o.speed > 100.0f)
                        Add(field + ".speed", "expected above 0 and at most 100, found " + Num(o.speed));
                    break;
                default: break;
            }
            const MapObjectKind kind = GetMapObjectInfo(o.mapObjectType).kind;
            if (kind == MapObjectKind::TripathStart || kind == MapObjectKind::TripathSwitch ||
                kind == MapObjectKind::TripathEnd)
                markers.push_back({on.along, kind, i});
            // Asked again because CheckPlacement does not tell which road the piece was found on.
            // The side was already judged there, so the full steering range is enough.
            const std::optional<Place> spot = Locate(o.position, 0.0f, kMaxSideMove);
            if (spot && spot->raised && kind == MapObjectKind::JumpPad)
                Add(field, "a jump pad on a raised sub-road or its deck would throw the ball off it");
            if (spot && !spot->onSubRoad) CheckNotUnderDeck(on.along, field, name);
            if (startStretch && on.along > startStretch->first && on.along < startStretch->second)
                Add(field, name + " lies on the start path (" + Num(startStretch->first + 2.0f, 0) + " to " +
                               Num(startStretch->second - 2.0f, 0) + " units along the track); keep it clear");
            // Hazards on sub-roads stay out of the rows: their side is measured from the
            // sub-road's own centre line and cannot be compared with one on the main road. The
            // half-width grows with the piece, so 1 at a scale of 1.5 blocks 1.5 either side.
            if (IsHazard(o.mapObjectType) && spot && !spot->onSubRoad)
                hazards.push_back({on.along, on.side, GetMapObjectInfo(o.mapObjectType).halfWidth * std::fabs(o.localScale.x), i});
        }

        // Tri-path sections: start, any switches, end; never nested.
        std::sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) { return a.along < b.along; });
        // The markers are now in track order, and one flag is enough because sections may not
        // nest. A switch or an end is valid only while a section is open.
        bool open = false;
        size_t openedBy = 0;
        for (const Marker& m : markers) {
            const std::string field = At("mapObjectDatas", m.index);
            if (m.kind == MapObjectKind::TripathStart) {
                if (open) Add(field, "tripath_start inside the tri-path section started by " + At("mapObjectDatas", openedBy));
                // A nested start is reported and then takes over as the open one. Start, start,
                // end thus gives one problem, as the end closes the second start.
                open = true;
                openedBy = m.index;
            } else if (!open) {
                Add(field, std::string(m.kind == MapObjectKind::TripathEnd ? "tripath_end" : "tripath_switch") +
                               " outside a tri-path section");
            } else if (m.kind == MapObjectKind::TripathEnd) {
                open = false;
            }
        }
        if (open) Add(At("mapObjectDatas", openedBy), "tripath_start has no tripath_end after it");

        // Obstacle rows: each leaves the ball a way through, and lane changes get room.
        std::sort(hazards.begin(), hazards.end(), [](const Hazard& a, const Hazard& b) { return a.along < b.along; });
        std::optional<std::pair<float, Intervals>> previous;
        for (size_t i = 0; i < hazards.size();) {
            size_t j = i;
            std::vector<std::pair<float, float>> row;
            // A row reaches 3 units from its first hazard, not from the latest one, so a long
            // chain cannot merge into one row. Hazards at 10, 12, 13 and 14 make a row of the
            // first three, and 14 starts the next.
            while (j < hazards.size() && hazards[j].along - hazards[i].along <= 3.0f) {
                row.push_back({hazards[j].side, hazards[j].half});
                ++j;
            }
            const Intervals free = FreeLanes(row);
            const std::string field = At("mapObjectDatas", hazards[i].index);
            if (free.empty()) {
                Add(field, "this obstacle row (" + std::to_string(row.size()) +
                               " pieces) leaves the ball no way through; leave one lane free");
            } else if (previous && hazards[i].along - previous->first < kReactionDistance &&
                       !Overlap(previous->second, free)) {
                Add(field, "this obstacle row is " + Num(hazards[i].along - previous->first, 1) +
                               " units after the previous one and needs another lane; at least " +
                               Num(kReactionDistance, 0) + " expected");
            }
            // The room for a lane change runs from the last hazard of one row to the first of the
            // next, hence j − 1 and not i.
            previous = std::make_pair(hazards[j - 1].along, free);
            i = j;
        }
    }

    // The ball rides a raised road over the main road: nothing down there can be reached.
    void CheckNotUnderDeck(float along, const std::string& field, const std::string& what) {
        // The ends of a stretch are not part of it, so a piece exactly at the entrance or the
        // marker is accepted. A piece under two raised roads is reported for both.
        for (const Span& r : raisedSpans_)
            if (along > r.from && along < r.to)
                Add(field, what + " lies on the main road under the raised sub-road " + At("subPathList", r.index) +
                               ", which every ball rides above it");
    }

    void CheckScoreGates() {
        // Minus infinity lets the first gate pass the spacing test without a special case.
        float lastAlong = -INFINITY;
        for (size_t i = 0; i < map_.plusMinusMultipleDivideList.size(); ++i) {
            const PlusMinusMultipleDivideData& g = map_.plusMinusMultipleDivideList[i];
            const std::string field = At("plusMinusMultipleDivideList", i);
            CheckScale(g.localScale, field + ".localScale");
            if (kGateHalfWidth * g.localScale.x > kRoadHalfWidth + kSideTolerance)
                Add(field + ".localScale", "the gate is " + Num(2.0f * kGateHalfWidth * g.localScale.x, 1) +
                                               " units wide; the road is " + Num(2.0f * kRoadHalfWidth, 1));
            PathProjection on;
            if (CheckPlacement(g.position, field, "the gate", 0.0f, 0.5f, &on)) {
                CheckNotUnderDeck(on.along, field, "the gate");
                // Gates are compared in list order, so the list has to follow the track: a gate
                // that lies before its predecessor has a negative distance and is reported. A
                // misplaced gate leaves lastAlong alone and does not affect the next one.
                if (on.along - lastAlong < kReactionDistance)
                    Add(field, "the gate is " + Num(on.along - lastAlong, 1) + " units after the previous one; at least " +
                                   Num(kReactionDistance, 0) + " expected");
                lastAlong = on.along;
            }
            auto operand = [&](ScoreHandleType type, int value, const std::string& name) {
                const bool additive = type == ScoreHandleType::Plus || type == ScoreHandleType::Minus;
                // Adding or subtracting 0 is harmless, but multiplying by 0 wipes the score and
                // dividing by 0 is undefined, so those halves start at 1. Their upper limit is far
                // lower because a factor changes the score much more than a term.
                const int lo = additive ? 0 : 1, hi = additive ? 9999 : 100;
                if (value < lo || value > hi)
                    Add(field + "." + name, std::string("expected ") + std::to_string(lo) + " to " + std::to_string(hi) +
                                                " for a " + std::string(ToString(type)) + " half, found " +
                                                std::to_string(value));
            };
            operand(g.leftType, g.leftScore, "leftScore");
            operand(g.rightType, g.rightScore, "rightScore");
        }
    }

    void CheckEnemyGates() {
        for (size_t i = 0; i < map_.gateList.size(); ++i) {
            CheckScale(map_.gateList[i].localScale, At("gateList", i) + ".localScale");
            CheckPlacement(map_.gateList[i].position, At("gateList", i), "the enemy-ball gate", 0.0f, kMaxSideMove);
        }
    }

    void CheckEnemyBalls() {
        for (size_t i = 0; i < map_.enemyBallList.size(); ++i) {
            const EnemyBallData& b = map_.enemyBallList[i];
            const std::string field = At("enemyBallList", i);
            if (b.initScore < 1) Add(field + ".initScore", "expected at least 1, found " + std::to_string(b.initScore));
            if (!(b.runSpeed > 0.0f) || b.runSpeed > kRunSpeed)
                Add(field + ".runSpeed", "expected above 0 and at most " + Num(kRunSpeed, 0) + ", found " + Num(b.runSpeed));
            PathProjection at;
            // An enemy ball that is not on the road is not examined further, since its path starts
            // at that position.
            if (!CheckPlacement(b.position, field + ".position", "the enemy ball", 0.0f, kMaxSideMove, &at)) continue;
            CheckNotUnderDeck(at.along, field + ".position", "the enemy ball");
            if (b.cubeizerPointList.empty()) {
                Add(field + ".cubeizerPointList", "expected at least one waypoint");
                continue;
            }
            pf::Vec3 from = b.position;
            bool ok = true;
            for (size_t k = 0; k < b.cubeizerPointList.size(); ++k) {
                // The first gap is measured from the ball itself. All the gaps are looked at
                // before the ball is given up, so several short ones are reported together.
                if (glm::length(b.cubeizerPointList[k].endPoint - from) < 0.2f) {
                    Add(At(field + ".cubeizerPointList", k), "waypoint is " +
                                                                  Num(glm::length(b.cubeizerPointList[k].endPoint - from)) +
                                                                  " units from the previous one (a degenerate segment)");
                    ok = false;
                }
                from = b.cubeizerPointList[k].endPoint;
            }
            if (!ok) continue;
            const std::vector<pf::Vec3> layout = EnemyBallPath(b);
            const PathSamples path = SampleBezier(b.position, layout, 10);
            // The sampled curve is tested and not just the waypoints, because control points can
            // pull it off the road between two good ones. The first bad sample ends the loop,
            // giving one message per path.
            for (size_t k = 0; k < path.points.size(); ++k) {
                if (!CheckPlacement(path.points[k], field + ".cubeizerPointList", "the enemy ball's path", 0.0f,
                                    kMaxSideMove))
                    break;
            }
        }
    }

    void CheckSubRoads() {
        for (size_t i = 0; i < map_.subPathList.size(); ++i) {
            const SubPathData& s = map_.subPathList[i];
            const std::string field = At("subPathList", i);
            if (!(s.colliderWidth > 0.0f) || s.colliderWidth > 10.0f)
                Add(field + ".colliderWidth", "expected above 0 and at most 10, found " + Num(s.colliderWidth));
            const PathProjection entrance = Project(trackIndex_, s.transform.position);
            // Without an entrance beside the track the later measurements have nothing to refer
            // to, so the sub-road is skipped after this message.
            if (entrance.along < 5.0f || entrance.along > track_.Length() - 10.0f || std::fabs(entrance.side) > 10.0f) {
                Add(field + ".transform", "the entrance is not beside the track (" + Num(entrance.side, 1) + " units aside at " +
                                              Num(entrance.along, 0) + " units along it)");
                continue;
            }
            // The entrance takes a ball within half its width plus 0.35. With a width of 3.6 that
            // is 2.15, so for a steering range of 3 an entrance 5 units aside is within reach (5 −
            // 2.15 = 2.85) and one 5.2 aside is not (3.05). Raised roads are exempt.
            if (s.IsHalfPath && std::fabs(entrance.side) - (s.colliderWidth * 0.5f + 0.35f) >= kMaxSideMove)
                Add(field + ".transform", "the ball cannot be steered over the entrance: it is " + Num(std::fabs(entrance.side)) +
                                              " units aside and takes a ball within " + Num(s.colliderWidth * 0.5f + 0.35f));
            if (s.path.empty() || s.path.size() % 3 != 0) {
                Add(field + ".path", "expected points in groups of three, found " + std::to_string(s.path.size()));
                continue;
            }
            pf::Vec3 from = s.transform.position;
            bool ok = true;
            for (size_t k = 0; k < s.path.size(); k += 3) {
                if (glm::length(s.path[k] - from) < kMinPointGap) {
                    Add(At(field + ".path", k), "end waypoint is " + Num(glm::length(s.path[k] - from)) +
                                                    " units from the previous one (a degenerate segment)");
                    ok = false;
                }
                from = s.path[k];
            }
            if (!ok) continue;
            const PathSamples path = SampleBezier(s.transform.position, s.path, 10);
            const pf::Vec3 last = s.path[s.path.size() - 3];
            // The end node is stored apart from the path, so the two can drift when one is edited;
            // up to 1.5 units are tolerated.
            if (glm::length(s.endPoint.position - last) > 1.5f)
                Add(field + ".endPoint", "is " + Num(glm::length(s.endPoint.position - last)) +
                                             " units from the sub-road's last waypoint; expected at it");
            const PathProjection exit = Project(trackIndex_, last);
            if (s.IsHalfPath && std::fabs(exit.side) > kMaxSideMove + 1.0f)
                Add(field + ".path", "the half sub-road ends " + Num(std::fabs(exit.side)) +
                                         " units off the centre line; the ball rejoins the road there");
            if (exit.along <= entrance.along + 5.0f)
                Add(field + ".path", "the sub-road does not run forward along the track");
            // Tests the sampled curve for the same reason as the enemy balls' paths, and stops at
            // the first stray point.
            for (const pf::Vec3& p : path.points) {
                const PathProjection on = Project(trackIndex_, p);
                if (std::fabs(on.side) > 12.0f || AheadOfEnding(p) > 0.0f) {
                    Add(field + ".path", "the sub-road strays " + Num(std::fabs(on.side), 1) + " units from the track");
                    break;
                }
            }
            if (!s.IsHalfPath) {
                const bool dropped = std::any_of(map_.endSubRoadList.begin(), map_.endSubRoadList.end(), [&](const auto& e) {
                    // Uses the same one unit of slack as the search for the marker in
                    // CheckObjects. If the two differed, a marker could count here and yet not end
                    // the raised stretch there.
                    return Project(trackIndex_, e.transform.position).along >= exit.along - 1.0f;
                });
                if (!dropped) Add(field, "a raised sub-road needs an end-of-sub-road marker after it");
            }
        }
        for (size_t i = 0; i < map_.endSubRoadList.size(); ++i) {
            const EndSubRoadData& e = map_.endSubRoadList[i];
            const std::string field = At("endSubRoadList", i);
            if (!(e.fallTime > 0.0f) || e.fallTime > 5.0f)
                Add(field + ".fallTime", "expected above 0 and at most 5 seconds, found " + Num(e.fallTime));
            const PathProjection on = Project(trackIndex_, e.transform.position);
            // The height is not tested, which leaves room for a marker placed up on a raised deck.
            if (std::fabs(on.side) > kMaxSideMove + kSideTolerance || on.along < 5.0f || AheadOfEnding(e.transform.position) > 0.0f)
                Add(field + ".transform", "the marker is not on the track");
        }
    }

    void CheckStartPath() {
        if (!map_.startShittyPath) return;
        const StartShittyPathData& s = *map_.startShittyPath;
        const std::string field = "startShittyPath";
        PathProjection start;
        // Every later distance is measured from the start marker, so nothing else is checked
        // without a valid one.
        if (!CheckPlacement(s.startMarker.position, field + ".startMarker", "the start marker", 0.0f, 0.5f, &start)) return;
        if (!(s.deadDistThreshold > 0.0f) && s.isPingPong)
            Add(field + ".deadDistThreshold", "expected above 0, found " + Num(s.deadDistThreshold));
        // Hopping mode may leave the end marker out, but one that is given has to be valid in
        // either mode.
        if (s.endMarker) {
            PathProjection end;
            if (CheckPlacement(s.endMarker->position, field + ".endMarker", "the end marker", 0.0f, 0.5f, &end) &&
                end.along < start.along + 10.0f)
                Add(field + ".endMarker", "expected at least 10 units after the start marker, found " +
                                              Num(end.along - start.along, 1));
        }
        if (!s.isPingPong) {
            if (!s.endMarker) Add(field + ".endMarker", "physics mode needs an end marker");
            if (!(s.gravityMultipler > 0.0f) || s.gravityMultipler > 20.0f)
                Add(field + ".gravityMultipler", "expected above 0 and at most 20, found " + Num(s.gravityMultipler));
            if (!(s.deadHeight < 0.0f))
                Add(field + ".deadHeight", "expected below 0 (under the road), found " + Num(s.deadHeight));
            // The hop lists belong to the other mode and are not looked at for a physics stretch.
            return;
        }
        if (s.checkPointList.empty()) Add(field + ".checkPointList", "hopping mode needs at least one checkpoint");
        // The loop below reads jumpPointList with the checkpoint's index, so unequal lists have to
        // end the check here or it would read past the end.
        if (s.jumpPointList.size() != s.checkPointList.size()) {
            Add(field + ".jumpPointList", "expected one landing point per checkpoint (" +
                                              std::to_string(s.checkPointList.size()) + "), found " +
                                              std::to_string(s.jumpPointList.size()));
            return;
        }
        if (s.effectList.size() != s.checkPointList.size()) {
            Add(field + ".effectList", "expected one landing effect per checkpoint (" +
                                           std::to_string(s.checkPointList.size()) + "), found " +
                                           std::to_string(s.effectList.size()));
            return;
        }
        float lastAlong = start.along;
        pf::Vec3 lastPoint = s.startMarker.position;
        for (size_t k = 0; k < s.checkPointList.size(); ++k) {
            PathProjection on;
            // The first point that is off the road ends the check, because the hops after it would
            // be measured from a bad place.
            if (!CheckPlacement(s.checkPointList[k], At(field + ".checkPointList", k), "the checkpoint", 0.0f,
                                kMaxSideMove, &on) ||
                !CheckPlacement(s.jumpPointList[k], At(field + ".jumpPointList", k), "the landing point", 0.0f,
                                kMaxSideMove))
                return;
            // The straight distance, height included, from the previous checkpoint, or from the
            // start marker for the first hop. The checkpoints also have to advance along the
            // track, so a hop backwards fails even when its length fits.
            const float hop = glm::length(s.checkPointList[k] - lastPoint);
            if (on.along <= lastAlong || hop < 3.0f || hop > 40.0f)
                Add(At(field + ".checkPointList", k), "expected 3 to 40 units ahead of the previous hop, found " +
                                                          Num(on.along - lastAlong, 1));
            lastAlong = on.along;
            lastPoint = s.checkPointList[k];
        }
    }

    const MapRecord& map_;
    std::vector<MapProblem> problems_;
    PathSamples track_;
    PathIndex trackIndex_;   // over track_: the same projections as the plain scan, found faster
    std::vector<SubRoadArea> subRoads_;
    std::vector<Span> raisedSpans_;
    pf::Vec3 end_{0.0f};
    // Level and of unit length, so a dot product with it is directly a distance in units ahead.
    pf::Vec3 endDir_{0.0f, 0.0f, 1.0f};
};

}  // namespace

// An empty result means that no problem was found. The temporary checker only refers to `map`
// during this call and the problems are returned by value, so nothing points into the record
// afterwards.
std::vector<MapProblem> ValidateMap(const MapRecord& map) { return Checker(map).Run(); }

// The maps that may follow `current`: the next third of the list, wrapping round at its end and
// leaving out maps 0 and 1. After map 28 of 30 the window is 10, so 29 to 37 are tried and give 29
// and 2 to 7.
std::vector<int> RandomMapCandidates(int current, int count) {
    std::vector<int> candidates;
    if (count <= 0) return candidates;
    // Rounded down, and the loop stops one short of it. Below 6 maps the window is 0 or 1 and
    // there is no candidate at all.
    const int window = int(float(count) / 3.0f);
    for (int i = current + 1; i < current + window; ++i) {
        const int k = i % count;
        if (k >= 2) candidates.push_back(k);
    }
    return candidates;
}

std::vector<MapProblem> ValidateMapList(int count) {
    std::vector<MapProblem> problems;
    if (count < kMinMapCount)
        problems.push_back({"(list)", "only " + std::to_string(count) + " maps; the random next-map choice needs at least " +
                                          std::to_string(kMinMapCount)});
    // Tried for every map because the result depends on the position: near the end the window can
    // wrap onto just the two excluded maps. With 9 maps the window is 3, so after map 8 only 0 and
    // 1 are tried and nothing is left.
    for (int c = 0; c < count; ++c)
        if (RandomMapCandidates(c, count).empty())
            problems.push_back({"(list)", "after map " + std::to_string(c) + " the random next-map choice has no candidate"});
    return problems;
}
