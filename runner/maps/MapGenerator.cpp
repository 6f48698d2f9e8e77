/*
 * Builds a whole level record from a seed and a level index. A centre line is planned as a Course,
 * written to the record as bezier pieces or waypoints, and sampled back from the record, so pieces
 * are placed on the track as stored. The ending, start path and reserved sections come next, then
 * beats fill the open stretches while a running score estimate sizes gates and enemies. Sorting
 * and rounding come last. One random stream feeds every choice, so adding, removing or reordering
 * a draw changes everything drawn after it for the same seed.
 */
#include "runner/maps/MapGenerator.h"

#include "runner/maps/MapObjectInfo.h"
#include "runner/maps/MapValidator.h"
#include "runner/maps/TrackPath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

using namespace MapRules;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kLane = 1.9f;                       // lanes at −1.9, 0 and +1.9
// Indexed 0 to 2 throughout, with 1 as the centre lane.
constexpr std::array<float, 3> kLanes{-kLane, 0.0f, kLane};
constexpr float kOrbHeight = 0.6f;                  // orbs float at the ball's centre
constexpr float kEnemyHeight = 0.7f;
// At this limit the cosine is about 0.57, so each unit of track still gains at least 0.57 units
// along +Z.
constexpr float kMaxHeading = 55.0f * kPi / 180.0f; // keeps the track running forward: it cannot cross itself
constexpr float kStartPathFrom = 30.0f;             // after the run's slow start
constexpr float kEndingClear = 45.0f;               // no pieces in the last stretch before the ending
constexpr float kWallLength = 82.0f;                // shoot distance of a 15-row wall
constexpr int kStartScore = 1;                      // a new player's starting score
constexpr float kRaisedHeight = 10.0f;              // a raised road's deck over the main road
constexpr float kDeckLength = 18.0f;                // from a raised road's end to its drop
constexpr int kRaisedSide = 2;                      // the reserved range of a raised road

// The first ten levels teach one thing each, in this order (level 0 has gates only).
constexpr int kTeachOrbs = 1;            // orbs and glass
constexpr int kTeachObstacles = 2;       // bumpers and damaging obstacles
constexpr int kTeachEnemies = 3;         // enemy balls
constexpr int kTeachSubRoad = 4;
constexpr int kTeachTripath = 5;
constexpr int kTeachSpeedJump = 6;       // speed zones and jump pads
constexpr int kTeachPhysicsStart = 7;
constexpr int kTeachHoppingStart = 8;
constexpr int kTeachTraps = 9;
constexpr int kTaughtAll = 10;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Rad(float degrees) { return degrees * kPi / 180.0f; }

// splitmix64: small, fast, and the same on every platform (the standard distributions are not).
class Rng {
public:
    // Equal seeds give equal streams; a copy of the generator would repeat the same numbers, so
    // PlanCourse and AddHills take it by reference.
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The result is at
    // least 0 and below 1, so Chance(0) is never true and Chance(1) always is.
    float Unit() { return float(Next() >> 40) / float(1ull << 24); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
    // Both ends are included: Int(4, 7) gives 4, 5, 6 or 7. When hi is not above lo it returns lo
    // without a draw, so the bounds themselves can affect where the stream stands afterwards.
    int Int(int lo, int hi) { return hi <= lo ? lo : lo + int(Next() % std::uint64_t(hi - lo + 1)); }
    bool Chance(float p) { return Unit() < p; }
    // The list must not be empty: the index would still be 0.
    template <class T>
    T Pick(std::span<const T> items) { return items[size_t(Int(0, int(items.size()) - 1))]; }

private:
    std::uint64_t state_;
};

// The designed centre line: straights and circular arcs seen from above, with smooth hills.
class Course {
public:
    struct State {
        // Heading is in radians.
        float x = 0.0f, z = 0.0f, heading = 0.0f;   // heading 0 = +Z, positive turns toward +X
    };
    struct Hill {
        // Distances along the course and the height at the middle of the hill; a negative height
        // makes a dip.
        float from, width, height;
    };

    // Length() and End() describe the course before this piece is added, so each piece starts
    // where the last one stopped, with the same heading. Radius 0 marks a straight.
    void Straight(float length) { pieces_.push_back({Length(), length, 0.0f, 0.0f, End()}); }
    void Arc(float radius, float turn) {
        // A turn this small would add a piece of almost no length.
        if (std::fabs(turn) < 1e-4f) return;
        // Arc length is radius times angle: radius 40 and a turn of 0.5 radians make 20 units. The
        // direction is kept apart in the sign, so radius and length stay positive.
        pieces_.push_back({Length(), radius * std::fabs(turn), radius, turn > 0.0f ? 1.0f : -1.0f, End()});
    }
    float Length() const { return pieces_.empty() ? 0.0f : pieces_.back().start + pieces_.back().length; }
    float Heading() const { return End().heading; }

    // Needs at least one piece. A distance before the start gives the start and one past the end
    // gives the end, through the clamp below.
    State At(float s) const {
        const Piece& p = PieceAt(s);
        const float t = std::clamp(s - p.start, 0.0f, p.length);
        State st = p.from;
        if (p.radius == 0.0f) {
            st.x += std::sin(st.heading) * t;
            st.z += std::cos(st.heading) * t;
            return st;
        }
        // The heading changes evenly along an arc, by t / radius. The position is the integral of
        // its sine and cosine: from heading 0 with radius 40, a quarter turn toward +X ends at x =
        // 40, z = 40.
        const float h = p.from.heading + p.sign * t / p.radius;
        st.x = p.from.x + p.sign * p.radius * (std::cos(p.from.heading) - std::cos(h));
        st.z = p.from.z + p.sign * p.radius * (std::sin(h) - std::sin(p.from.heading));
        st.heading = h;
        return st;
    }
    // Each hill is a raised cosine, flat at both ends, so it joins level road without a kink. For
    // a hill from 50, 80 wide and 3 high, s = 70 gives 1.5 and s = 90 gives the full 3.
    // Overlapping hills would add up.
    float Height(float s) const {
        float y = 0.0f;
        for (const Hill& h : hills)
            if (s > h.from && s < h.from + h.width) y += h.height * 0.5f * (1.0f - std::cos(2.0f * kPi * (s - h.from) / h.width));
        return y;
    }
    // The derivative of Height, so the two formulas must change together. BezierPieces uses it to
    // tilt the curve handles; a mismatch would put kinks or ripples into the slopes.
    float Grade(float s) const {
        float g = 0.0f;
        for (const Hill& h : hills)
            if (s > h.from && s < h.from + h.width)
                g += h.height * kPi / h.width * std::sin(2.0f * kPi * (s - h.from) / h.width);
        return g;
    }
    pf::Vec3 Point(float s) const {
        const State st = At(s);
        return {st.x, Height(s), st.z};
    }

    // Cubic-bezier layout from the start: each arc split to at most 30 degrees, nothing longer than 25.
    std::vector<std::vector<pf::Vec3>> BezierPieces(int segmentsPerPiece) const {
        // Each segment is stored as its end point, then its two control points. The start of the
        // course is not stored, and each later segment starts at the end of the one before it.
        std::vector<std::vector<pf::Vec3>> pieces(1);
        int inPiece = 0;
        for (const Piece& p : pieces_) {
            const float turn = p.radius > 0.0f ? p.length / p.radius : 0.0f;
            // The strictest limit wins. An arc of 50 units with radius 30 turns about 95 degrees:
            // length asks for 2 parts and angle for 4, so it is split into 4.
            const int n = std::max({1, int(std::ceil(p.length / 25.0f)), int(std::ceil(turn / Rad(30.0f)))});
            for (int i = 0; i < n; ++i) {
                const float s0 = p.start + p.length * float(i) / float(n);
                const float s1 = p.start + p.length * float(i + 1) / float(n);
                // Handle length of the usual cubic approximation of a circular arc: for 30 degrees
                // at radius 40 it is about 7.02. On a straight, a third of the length keeps the
                // speed along the curve even.
                const float k = p.radius > 0.0f ? 4.0f / 3.0f * std::tan((s1 - s0) / p.radius / 4.0f) * p.radius
                                                : (s1 - s0) / 3.0f;
                const State a = At(s0), b = At(s1);
                // The horizontal part has unit length and y is the rise per unit travelled, so
                // scaling by k moves the handle k units forward and up by the matching slope.
                const pf::Vec3 da(std::sin(a.heading), Grade(s0), std::cos(a.heading));
                const pf::Vec3 db(std::sin(b.heading), Grade(s1), std::cos(b.heading));
                // A new list is opened just before a segment goes into it, so no empty list is
                // left at the end when the count divides evenly.
                if (inPiece == segmentsPerPiece) {
                    pieces.emplace_back();
                    inPiece = 0;
                }
                std::vector<pf::Vec3>& out = pieces.back();
                out.push_back(Point(s1));
                out.push_back(Point(s0) + da * k);
                out.push_back(Point(s1) - db * k);
                ++inPiece;
            }
        }
        return pieces;
    }

    // Waypoints every `spacing` units after the start, the last one at the very end.
    std::vector<pf::Vec3> Waypoints(float spacing) const {
        std::vector<pf::Vec3> points;
        const float length = Length();
        // Stopping half a step early keeps the last gap from being tiny. With spacing 6, a length
        // of 100 gives points up to 96 and then 100; a length of 98 stops at 90 and then adds 98.
        // Spacing must be above zero, or the loop would not advance.
        for (float s = spacing; s < length - spacing * 0.5f; s += spacing) points.push_back(Point(s));
        points.push_back(Point(length));
        return points;
    }

    // Kept apart from the pieces: hills change height and slope but not x, z or distance along the
    // course, so they can be added after the plan is finished.
    std::vector<Hill> hills;

private:
    struct Piece {
        // The start pose is stored with the piece, so At works out a position from one piece
        // without adding up those before it. Sign is +1 for a turn toward +X.
        float start, length, radius, sign;
        State from;
    };
    State End() const {
        if (pieces_.empty()) return {};
        const Piece& p = pieces_.back();
        return At(p.start + p.length);
    }
    // A distance exactly on a joint belongs to the earlier piece; the later one would give the
    // same pose there.
    const Piece& PieceAt(float s) const {
        for (const Piece& p : pieces_)
            if (s <= p.start + p.length) return p;
        return pieces_.back();
    }
    std::vector<Piece> pieces_;
};

// The length is a target and not a limit: the loop stops adding bends within 80 units of it, and
// the final arc and straight follow. A higher d shortens the straights and tightens the bends.
Course PlanCourse(Rng& rng, float d, float length, float opening) {
    Course c;
    c.Straight(opening);
    while (c.Length() < length - 80.0f) {
        c.Straight(rng.Range(Lerp(30.0f, 15.0f, d), Lerp(70.0f, 45.0f, d)));
        const float radius = rng.Range(Lerp(45.0f, 26.0f, d), Lerp(80.0f, 55.0f, d));
        const float h = c.Heading();
        float sign = rng.Chance(0.5f) ? 1.0f : -1.0f;
        // Once the road points more than 25 degrees aside, four times in five the next bend is
        // forced back toward +Z; otherwise the coin toss above stands.
        if (std::fabs(h) > Rad(25.0f) && rng.Chance(0.8f)) sign = h > 0.0f ? -1.0f : 1.0f;
        float target = std::clamp(h + sign * Rad(rng.Range(20.0f, 60.0f)), -kMaxHeading, kMaxHeading);
        // Clamping can eat up most of a turn. At heading 50 degrees, an outward turn of 40 stops
        // at 55, a bend of just 5, so a turn back of 20 to 50 degrees is taken instead.
        if (std::fabs(target - h) < Rad(12.0f)) target = std::clamp(h - sign * Rad(rng.Range(20.0f, 50.0f)), -kMaxHeading, kMaxHeading);
        c.Arc(radius, target - h);
    }
    // Turning by the negated heading ends at exactly heading 0; an already straight road gets no
    // arc.
    c.Arc(40.0f, -c.Heading());   // the ending runs straight ahead along +Z
    // Makes 70 units of straight, more than the 45 kept free of beats.
    c.Straight(kEndingClear + 25.0f);
    return c;
}

// Each hill starts at least 10 units after the previous one ends, so they do not overlap. The
// count is an upper bound.
void AddHills(Rng& rng, Course& c, int count, float from, float to) {
    float s = from;
    for (int i = 0; i < count; ++i) {
        const float width = rng.Range(60.0f, 100.0f);
        s += rng.Range(10.0f, 80.0f);
        // Gives up at the first hill that does not fit, even if a narrower one might.
        if (s + width > to) break;
        const float height = (rng.Chance(0.7f) ? 1.0f : -1.0f) * rng.Range(1.5f, 3.5f);
        c.hills.push_back({s, width, height});
        s += width;
    }
}

// Score of the run under good play (best) and under careless play (cons), for sizing pieces.
struct ScoreModel {
    double best = kStartScore;
    double cons = kStartScore;
};

double ApplyGate(ScoreHandleType type, int stored, double score) {
    // Plus and Minus act with one more than the stored number, the starting score: a stored 4 adds
    // 5. Multiple and Divide use the stored number itself.
    const double n = type == ScoreHandleType::Plus || type == ScoreHandleType::Minus ? stored + kStartScore : stored;
    switch (type) {
        case ScoreHandleType::Plus: return score + n;
        case ScoreHandleType::Minus: return std::max(0.0, score - n);
        case ScoreHandleType::Multiple: return score * n;
        case ScoreHandleType::Divide: {
            // Divide keeps the quotient and the remainder: 17 by 3 has quotient 5, so 17 - 2 * 5 =
            // 7, which is 5 + 2. The divisor must not be zero; ScoreGate stores 2 or 3.
            const double q = std::trunc(score / n);
            return score - (n - 1.0) * q;
        }
    }
    return score;
}

class Builder {
public:
    // Holds a reference to the map, which must outlive the builder. Build appends to the lists, so
    // it expects an empty record and a single call.
    Builder(const MapGenSettings& settings, MapRecord& map)
        : rng_(settings.seed), index_(settings.index), d_(MapDifficulty(settings.index)), map_(map) {}

    void Build(bool bezier, EndLevelType endType) {
        map_.isBeizerPath = bezier;
        map_.endType = endType;
        // Runs from 14 at difficulty 0 through 18 at 0.5 to 22 at 1.
        map_.endRoadLength = 14 + int(std::lround(8.0f * d_));

        features_ = LevelFeatures(index_);
        startKind_ = StartKind::None;
        // From level 11 on each odd level has a start path, the two kinds alternating: 11 and 15
        // are physics, 13 and 17 hopping. Levels 7 and 8 introduce them.
        if (index_ == kTeachPhysicsStart || (index_ >= kTaughtAll && index_ % 4 == 3)) startKind_ = StartKind::Physics;
        if (index_ == kTeachHoppingStart || (index_ >= kTaughtAll && index_ % 4 == 1)) startKind_ = StartKind::Hopping;
        QueueLesson();
        // A start path needs a long straight: the physics one occupies 30 to 110.
        const float opening = startKind_ == StartKind::None ? 40.0f : 125.0f;

        // About 340 to 400 units for the easiest level and 700 to 760 for the hardest, before
        // PlanCourse adds its ending.
        const float length = Lerp(340.0f, 700.0f, d_) + rng_.Range(0.0f, 60.0f);
        Course course = PlanCourse(rng_, d_, length, opening);
        const int hills = bezier ? rng_.Int(1, 2 + int(d_ * 2.0f)) : rng_.Int(0, 1);
        // Hills keep clear of the opening and of the last 90 units.
        AddHills(rng_, course, hills, opening + 10.0f, course.Length() - 90.0f);

        if (bezier) {
            for (auto& piece : course.BezierPieces(6)) map_.beizerPathList.push_back({std::move(piece)});
        } else {
            const std::vector<pf::Vec3> points = course.Waypoints(6.0f);
            for (size_t i = 0; i < points.size();) {
                // Cuts the waypoints into lists of 8 to 14; the last list takes what is left and
                // may be shorter. Points are not repeated between lists.
                const size_t n = std::min(points.size() - i, size_t(rng_.Int(8, 14)));
                map_.roadList.push_back({std::vector<pf::Vec3>(points.begin() + std::ptrdiff_t(i),
                                                               points.begin() + std::ptrdiff_t(i + n))});
                i += n;
            }
        }
        // Must follow the path lists it samples and precede everything below, because placement,
        // headings and track length are all read from these samples.
        track_ = SampleTrack(map_);

        BuildEnding();
        float from = 35.0f;
        if (startKind_ != StartKind::None) from = BuildStartPath() + 20.0f;
        // Sections come before beats: FillBeats looks up the reserved stretches to keep pieces out
        // of them.
        PlanSections(from, track_.Length() - kEndingClear);
        FillBeats(from, track_.Length() - kEndingClear);
        // Once everything is taught, a kerb marks where the road gives way to the ending.
        if (index_ >= kTaughtAll) Add(MapObjectType::End_Of_Road, track_.Length() - 4.0f, 0.0f);
        SortByDistance();
    }

private:
    enum class StartKind { None, Physics, Hopping };
    struct Range {
        float from, to;
        int side;   // sub-road side, 0 for a tri-path
    };

    // Pieces listed in the order the ball meets them: easier to read, and to stream.
    void SortByDistance() {
        std::vector<std::pair<float, MapObjectData>> keyed;
        // Distances are worked out once here, not in every comparison. The sort is stable, so
        // pieces at an equal distance keep the order in which they were added.
        for (const MapObjectData& o : map_.mapObjectDatas) keyed.push_back({Project(track_, o.position).along, o});
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) map_.mapObjectDatas[i] = keyed[i].second;
    }

    MapNode NodeAt(float s, float side = 0.0f) const { return {PointAt(track_, s, side), EulerAt(track_, s)}; }

    // The returned reference is good until the next piece is added, since the list may then move
    // in memory. Callers set the extra fields before adding anything else.
    MapObjectData& Add(MapObjectType type, float s, float side, float height = 0.0f) {
        MapObjectData o;
        o.mapObjectType = type;
        o.position = PointAt(track_, s, side, height);
        o.rotation = EulerAt(track_, s);
        map_.mapObjectDatas.push_back(o);
        return map_.mapObjectDatas.back();
    }

    void BuildEnding() {
        const float length = track_.Length();
        const pf::Vec3 end = track_.points.back();
        pf::Vec3 dir = FrameAt(track_, length).forward;
        // Drops the slope and restores unit length, so the ending lies level and its offsets are
        // true distances: the start point is 2 units past the track and the end point 84.
        dir.y = 0.0f;
        dir = glm::normalize(dir);
        const pf::Vec3 facing = pf::QuatToEuler(pf::LookRotation(dir));
        map_.lastRoadPos = {end, facing};
        map_.endStartPoint = {end + dir * 2.0f, facing};
        map_.endEndPoint = {end + dir * (2.0f + kWallLength), facing};
    }

    // Returns where the start path ends.
    float BuildStartPath() {
        StartShittyPathData s;
        s.startMarker = NodeAt(kStartPathFrom);
        if (startKind_ == StartKind::Physics) {
            s.isPingPong = false;
            s.endMarker = NodeAt(kStartPathFrom + 80.0f);
            map_.startShittyPath = s;
            return kStartPathFrom + 80.0f;
        }
        s.isPingPong = true;
        s.deadDistThreshold = 1.6f;
        // Three hops at the lowest difficulty, five at the highest.
        const int hops = 3 + int(std::lround(d_ * 2.0f));
        const float offset = Lerp(1.2f, 2.0f, d_);   // far enough late on that the ball must be steered
        float at = kStartPathFrom;
        float side = 0.0f;
        for (int k = 0; k < hops; ++k) {
            at += rng_.Range(16.0f, 20.0f);
            // The last hop lands on the centre line, so the ball leaves the start path in the
            // middle. It takes no random draw.
            side = k + 1 == hops ? 0.0f : (rng_.Chance(0.5f) ? offset : -offset);
            // The three lists run in parallel, one entry per hop. Check points stay on the centre
            // line while jump points step aside.
            s.checkPointList.push_back(PointAt(track_, at, 0.0f));
            s.jumpPointList.push_back(PointAt(track_, at, side));
            s.effectList.push_back(k + 1 == hops ? EffectType::GlassPurple : EffectType::GlassGreen);
        }
        map_.startShittyPath = s;
        return at;
    }

    // Reserve at most one tri-path and one half sub-road somewhere in the run.
    void PlanSections(float from, float to) {
        const float span = to - from;
        // A run with less than 200 units to fill gets neither section.
        if (span < 200.0f) return;
        // The level that teaches tri-paths gets one without a dice roll; later levels have a 70
        // percent chance.
        if (features_.tripath && (index_ == kTeachTripath || rng_.Chance(0.7f))) {
            const float len = rng_.Range(90.0f, 120.0f);
            const float at = from + rng_.Range(0.2f, 0.45f) * span;
            reserved_.push_back({at, at + len, 0});
            BuildTripath(at, len);
        }
        if (features_.subRoad && (index_ == kTeachSubRoad || rng_.Chance(0.6f))) {
            // A raised road now and then once everything is taught; else a side road.
            const bool raised = index_ >= kTaughtAll && index_ % 3 == 1;
            const float len = raised ? rng_.Range(70.0f, 90.0f) : rng_.Range(60.0f, 80.0f);
            // A raised road also needs its drop and some landing room: a length of 80 reaches 108
            // units.
            const float reach = raised ? len + kDeckLength + 10.0f : len;
            // Chosen by its far end, which falls 60 to 80 percent along the span.
            const float at = from + rng_.Range(0.6f, 0.8f) * span - reach;
            // Sections must stay 25 units apart. A clashing sub-road is dropped, not moved; on
            // level 4 the tri-path is still off, so the sub-road being taught cannot clash.
            const bool clash = std::any_of(reserved_.begin(), reserved_.end(), [&](const Range& r) {
                return at < r.to + 25.0f && at + reach > r.from - 25.0f;
            });
            if (!clash && raised) {
                // Reserves 15 units before the ramp as well, on top of the margin Reserved adds.
                reserved_.push_back({at - 15.0f, at + reach, kRaisedSide});
                BuildRaisedRoad(at, len);
            } else if (!clash) {
                const int side = rng_.Chance(0.5f) ? 1 : -1;
                reserved_.push_back({at, at + len, side});
                BuildSubRoad(at, len, side);
            }
        }
        // Reserved returns the first overlap it finds, so sorting makes that the nearest one
        // ahead.
        std::sort(reserved_.begin(), reserved_.end(), [](const Range& a, const Range& b) { return a.from < b.from; });
    }

    void BuildTripath(float at, float len) {
        Add(MapObjectType::tripath_start, at, 0.0f).truePath = rng_.Chance(0.5f) ? 1 : 2;
        // Lengths from 90 to just under 105 get one switch and longer ones two, with one more
        // above difficulty 0.6. They divide the section evenly: a single switch in 100 units
        // stands at 50.
        const int switches = int(len / 35.0f) - 1 + (d_ > 0.6f ? 1 : 0);
        for (int i = 1; i <= switches; ++i) Add(MapObjectType::tripath_switch, at + len * float(i) / float(switches + 1), 0.0f);
        Add(MapObjectType::tripath_end, at + len, 0.0f);
    }

    // A side road beside the main one, at the same height, with orbs for the player who takes it.
    void BuildSubRoad(float at, float len, int side) {
        constexpr float kEntrance = 4.2f, kBeside = 9.5f, kRejoin = 2.6f, kBend = 16.0f;   // apart from the main road
        // Distance from the main centre line at u units along. It eases from 4.2 out to 9.5 over
        // the first 16 units, passing 6.85 at u = 8, holds, then eases in to 2.6 over the last 16.
        // The length must be at least 32 for the bends not to overlap.
        auto sideAt = [&](float u) {
            if (u < kBend) return Lerp(kEntrance, kBeside, 0.5f - 0.5f * std::cos(kPi * u / kBend));
            if (u > len - kBend) return Lerp(kBeside, kRejoin, 0.5f - 0.5f * std::cos(kPi * (u - (len - kBend)) / kBend));
            return kBeside;
        };
        std::vector<pf::Vec3> points;
        // Rounding up keeps the control points at most 7 units apart along the main road: 65 units
        // give 10 steps of 6.5 and 11 points.
        const int steps = int(std::ceil(len / 7.0f));
        for (int i = 0; i <= steps; ++i) {
            const float u = len * float(i) / float(steps);
            points.push_back(PointAt(track_, at + u, float(side) * sideAt(u)));
        }
        SubPathData sub;
        sub.IsHalfPath = true;
        // The same offset that sideAt gives at u = 0, so the entrance sits on the first point of
        // the road.
        sub.transform = NodeAt(at, float(side) * kEntrance);
        sub.endPoint = {points.back(), EulerAt(track_, at + len)};
        sub.path = CatmullRomToBezier(points);
        map_.subPathList.push_back(sub);

        // Samples the sub-road itself, so the orbs follow its own curve and u measures distance
        // along it, not along the main road.
        const PathSamples road = SampleBezier(sub.transform.position, sub.path, 10);
        for (float u = 12.0f; u < road.Length() - 14.0f; u += 6.0f) {
            MapObjectData o;
            o.mapObjectType = rng_.Chance(0.35f) ? MapObjectType::Orb_yellow : MapObjectType::Orb_blue;
            o.position = PointAt(road, u, 0.0f, kOrbHeight);
            o.rotation = EulerAt(road, u);
            map_.mapObjectDatas.push_back(o);
        }
    }

    // A raised road: a ramp up from the centre line onto a deck 10 units over the main road, orbs
    // along it, and a drop back at its end-of-sub-road marker. Any ball takes it.
    void BuildRaisedRoad(float at, float len) {
        constexpr float kRamp = 32.0f;
        std::vector<pf::Vec3> points;
        const int steps = int(std::ceil(len / 7.0f));
        for (int i = 0; i <= steps; ++i) {
            const float u = len * float(i) / float(steps);
            // The ramp is half a cosine wave, level at its foot and at its top: height 5 at u = 16
            // and the full 10 from u = 32.
            const float h = u < kRamp ? kRaisedHeight * (0.5f - 0.5f * std::cos(kPi * u / kRamp)) : kRaisedHeight;
            points.push_back(PointAt(track_, at + u, 0.0f, h));
        }
        SubPathData sub;
        sub.IsHalfPath = false;
        // Wider than the full steering range to both sides, so a ball is caught wherever it has
        // been steered.
        sub.colliderWidth = 2.0f * kMaxSideMove + 2.5f;
        sub.transform = NodeAt(at);
        sub.endPoint = {points.back(), EulerAt(track_, at + len)};
        sub.path = CatmullRomToBezier(points);
        map_.subPathList.push_back(sub);
        EndSubRoadData drop;
        // The marker stands on the main road 18 units past the end of the deck, and the fall
        // equals the deck height with its sign turned; the two must change together.
        drop.transform = NodeAt(at + len + kDeckLength);
        drop.fallTime = 0.8f;
        drop.fallHeight = -kRaisedHeight;
        map_.endSubRoadList.push_back(drop);

        const PathSamples road = SampleBezier(sub.transform.position, sub.path, 10);
        // Starts past the ramp, so all these orbs lie on the level part.
        for (float u = kRamp + 4.0f; u < road.Length() - 4.0f; u += 5.0f) {
            MapObjectData o;
            o.mapObjectType = rng_.Chance(0.3f) ? MapObjectType::Orb_yellow : MapObjectType::Orb_blue;
            // Pulls the outer lanes in to 1.14 units from the middle of the deck.
            o.position = PointAt(road, u, kLanes[size_t(rng_.Int(0, 2))] * 0.6f, kOrbHeight);
            o.rotation = EulerAt(road, u);
            map_.mapObjectDatas.push_back(o);
        }
    }

    // What each of the first levels adds to the ones before; from kTaughtAll on, everything.
    struct Features {
        bool orbs = false, obstacles = false, enemies = false, subRoad = false, tripath = false, speedJump = false,
             traps = false;
    };
    // Features add up: a level has everything introduced at or below its index.
    static Features LevelFeatures(int index) {
        Features f;
        f.orbs = index >= kTeachOrbs;
        f.obstacles = index >= kTeachObstacles;
        f.enemies = index >= kTeachEnemies;
        f.subRoad = index >= kTeachSubRoad;
        f.tripath = index >= kTeachTripath;
        f.speedJump = index >= kTeachSpeedJump;
        f.traps = index >= kTeachTraps;
        return f;
    }

    // The level's new thing comes early and surely, whatever the dice say.
    void QueueLesson() {
        // Holds the things that are placed as beats. Sub-roads, tri-paths and start paths have no
        // entry because their levels force them by index elsewhere.
        switch (index_) {
            case kTeachOrbs: lesson_ = {Lesson::Orbs, Lesson::Glass, Lesson::Glass}; break;
            case kTeachObstacles: lesson_ = {Lesson::Bumper, Lesson::Obstacle, Lesson::Bumper}; break;
            case kTeachEnemies: lesson_ = {Lesson::Enemy, Lesson::Enemy}; break;
            case kTeachSpeedJump: lesson_ = {Lesson::Speed, Lesson::Jump}; break;
            case kTeachTraps: lesson_ = {Lesson::AxeTrap, Lesson::BarTrap}; break;
            default: break;
        }
    }

    enum class Beat { OrbLine, OrbGroup, Gate, Obstacles, Enemies, SpeedZone, JumpPad, Glass };

    Beat ChooseBeat() {
        // Set by SpeedZone; it goes before the gate rule, so a speed zone is followed by orbs even
        // when a gate is due.
        if (forceOrbs_ > 0) {
            --forceOrbs_;
            return Beat::OrbLine;
        }
        // Gates are the heart of a run: one at least every few beats.
        if (!features_.orbs) return Beat::Gate;   // the first level: gates only
        // At most two beats pass without a gate below difficulty 0.5, and three from there on.
        // Lessons count as such beats.
        if (beatsSinceGate_ >= (d_ < 0.5f ? 2 : 3)) return Beat::Gate;
        struct Weighted { Beat beat; float weight; };
        // Weights are relative and need not add up to 1; a weight of 0 switches a beat off. Speed
        // zones and jump pads run out after two each.
        const std::array<Weighted, 8> table{{
            {Beat::OrbLine, 2.2f - d_},
            {Beat::OrbGroup, groupsPlaced_ == 0 ? 3.0f : 1.0f},
            {Beat::Gate, lastBeat_ == Beat::Gate ? 0.2f : 1.4f},
            {Beat::Obstacles, features_.obstacles ? 0.8f + 2.5f * d_ : 0.0f},
            {Beat::Enemies, features_.enemies ? 0.6f + 1.4f * d_ : 0.0f},
            {Beat::SpeedZone, features_.speedJump && speedZones_ < 2 ? 0.35f : 0.0f},
            {Beat::JumpPad, features_.speedJump && jumpPads_ < 2 ? 0.35f : 0.0f},
            {Beat::Glass, 0.25f},
        }};
        float total = 0.0f;
        for (const Weighted& w : table) total += w.weight;
        float pick = rng_.Range(0.0f, total);
        // Walks the table, taking each weight off the pick. On level 1, with no group placed and
        // an orb line last, the weights start 2.15, 3.0, 1.4: a pick of 4.0 leaves 1.85 after the
        // first, so OrbGroup is chosen.
        for (const Weighted& w : table) {
            if (pick < w.weight) return w.beat;
            pick -= w.weight;
        }
        // Reached if rounding leaves the pick at the very end of the total.
        return Beat::OrbLine;
    }

    // The reserved section that overlaps [s, s + extent], if any.
    const Range* Reserved(float s, float extent) const {
        for (const Range& r : reserved_)
            if (s <= r.to + 15.0f && s + extent >= r.from - 15.0f) return &r;
        return nullptr;
    }

    void FillBeats(float from, float to) {
        float s = from;
        while (s < to) {
            // Drawn before the section is known, so a beat that is then skipped or replaced has
            // still used its random draw.
            Beat beat = ChooseBeat();
            const Range* section = Reserved(s, 20.0f);
            if (section && section->side == 0) {   // nothing inside a tri-path
                // 20 units past the end is beyond the 15-unit margin of Reserved, so the same
                // section cannot match again and the loop moves on.
                s = section->to + 20.0f;
                continue;
            }
            // Beside a sub-road only orbs, away from the side the sub-road rejoins on.
            const int avoidSide = section ? section->side : 0;
            if (avoidSide != 0) beat = Beat::OrbLine;
            float extent = 0.0f;
            // Lessons wait for open track; one that meets a section stays queued until s is past
            // it. They come before the chosen beat, which is discarded.
            if (!section && !lesson_.empty()) {
                const Lesson lesson = lesson_.front();
                lesson_.erase(lesson_.begin());
                extent = Teach(lesson, s);
                beatsSinceGate_ += 1;
                s += extent + rng_.Range(Lerp(24.0f, 15.0f, d_), Lerp(32.0f, 22.0f, d_));
                if (s + 3.0f >= to) break;
                continue;
            }
            if (avoidSide == kRaisedSide) {   // nothing under a raised road: the ball rides above
                s = section->to + 20.0f;
                continue;
            }
            switch (beat) {
                case Beat::OrbLine: extent = OrbLine(s, avoidSide); break;
                case Beat::OrbGroup: OrbGroup(s); break;
                case Beat::Gate: ScoreGate(s); break;
                case Beat::Obstacles: ObstacleRow(s); break;
                case Beat::Enemies: extent = Enemies(s); break;
                case Beat::SpeedZone: SpeedZone(s); break;
                case Beat::JumpPad: extent = JumpPad(s); break;
                case Beat::Glass: Add(MapObjectType::khung_kinh, s, 0.0f); break;
            }
            lastBeat_ = beat;
            beatsSinceGate_ = beat == Beat::Gate ? 0 : beatsSinceGate_ + 1;
            // Between 24 and 32 units at difficulty 0, and 15 to 22 at difficulty 1.
            const float gap = rng_.Range(Lerp(24.0f, 15.0f, d_), Lerp(32.0f, 22.0f, d_)) * gapScale_;
            // Takes effect on the next beat, not this one: after a speed zone, the gap behind the
            // forced orb line is half as long again, since the ball arrives faster.
            gapScale_ = beat == Beat::SpeedZone ? 1.5f : 1.0f;
            s += extent + gap;
            if (s + 3.0f >= to) break;
        }
    }

    enum class Lesson { Orbs, Glass, Bumper, Obstacle, Enemy, Speed, Jump, AxeTrap, BarTrap };

    // Returns how much track the piece takes up beyond s, like the beat methods, so the caller can
    // space the next one from its end.
    float Teach(Lesson lesson, float s) {
        switch (lesson) {
            case Lesson::Orbs: return OrbLine(s, 0);
            case Lesson::Glass: Add(MapObjectType::khung_kinh, s, 0.0f); return 0.0f;
            case Lesson::Bumper: ObstacleRow(s, MapObjectType::Bumper); return 0.0f;
            case Lesson::Obstacle: ObstacleRow(s, MapObjectType::go_1); return 0.0f;
            case Lesson::Enemy: {
                // Half the careless score, at least 1, so that even a weak run can eat it: with 9
                // the enemy gets 4. Both estimates then grow by that amount.
                const int score = std::max(1, int(score_.cons * 0.5));
                PlaceEnemy(s, kLanes[size_t(rng_.Int(0, 2))], score, false);
                score_.best += score;
                score_.cons += score;
                return 0.0f;
            }
            case Lesson::Speed: SpeedZone(s); return 0.0f;
            case Lesson::Jump: return JumpPad(s);
            case Lesson::AxeTrap: Trap(s, MapObjectType::Trap_Riu_Vang); return 0.0f;
            case Lesson::BarTrap: Trap(s, MapObjectType::Trap_Thanh_Xoay_Ngang); return 0.0f;
        }
        return 0.0f;
    }

    // A trap stands alone on one side, an orb on the other.
    void Trap(float s, MapObjectType type) {
        const float side = rng_.Chance(0.5f) ? kLane : -kLane;
        MapObjectData& trap = Add(type, s, side);
        trap.speed = rng_.Range(8.0f, 12.0f);
        if (type == MapObjectType::Trap_Riu_Vang) trap.amplitude = 35.0f;
        Add(MapObjectType::Orb_blue, s, -side, kOrbHeight);
    }

    float OrbLine(float s, int avoidSide) {
        const int n = rng_.Int(4, 7);
        int a = rng_.Int(0, 2), b = a;
        // Beside a sub-road the line stays in one lane, the centre or the outer lane on the far
        // side: lanes 0 and 1 for a positive side, 1 and 2 for a negative one.
        if (avoidSide != 0) a = b = avoidSide > 0 ? rng_.Int(0, 1) : rng_.Int(1, 2);
        else if (d_ > 0.3f && rng_.Chance(0.3f)) b = a == 1 ? (rng_.Chance(0.5f) ? 0 : 2) : 1;   // drift one lane
        const bool yellowTail = rng_.Chance(0.5f);
        for (int k = 0; k < n; ++k) {
            const float t = n > 1 ? float(k) / float(n - 1) : 0.0f;
            const bool last = k == n - 1;
            Add(last && yellowTail ? MapObjectType::Orb_yellow : MapObjectType::Orb_blue, s + 3.0f * float(k),
                Lerp(kLanes[size_t(a)], kLanes[size_t(b)], t), kOrbHeight);
        }
        // Blue orbs count 1 and a yellow tail 2: five orbs with a yellow tail make 4 + 2 = 6.
        // Careless play is credited with half, rounded down.
        const double gain = (n - 1) + (yellowTail ? 2.0 * kStartScore : 1.0);
        score_.best += gain;
        score_.cons += std::floor(gain / 2.0);
        return 3.0f * float(n - 1);
    }

    void OrbGroup(float s) {
        static constexpr std::array<MapObjectType, 6> kGroups{
            MapObjectType::Vang_do_xanh, MapObjectType::vang_xanh_do, MapObjectType::xanh_do_vang,
            MapObjectType::ba_xanh,      MapObjectType::red_green,    MapObjectType::green_red};
        // Taken in turn, not by dice, so all six groups appear before one repeats. The level
        // shifts the start: level 4 begins at 8 % 6 = 2.
        const MapObjectType type = kGroups[size_t(index_ * 2 + groupsPlaced_) % kGroups.size()];
        ++groupsPlaced_;
        Add(type, s, 0.0f, kOrbHeight);
        // Counts one orb per group, the most valuable slot; red orbs add nothing to the estimate.
        double bestGain = 0.0;
        for (const OrbSlot& slot : OrbGroupSlots(type))
            bestGain = std::max(bestGain, slot.orb == MapObjectType::Orb_yellow ? 2.0 * kStartScore
                                          : slot.orb == MapObjectType::Orb_blue  ? 1.0
                                                                                 : 0.0);
        score_.best += bestGain;
        score_.cons += 1.0;
    }

    void ScoreGate(float s) {
        PlusMinusMultipleDivideData g;
        g.position = PointAt(track_, s, 0.0f);
        g.rotation = EulerAt(track_, s);
        // The helpful half.
        ScoreHandleType goodType = ScoreHandleType::Plus;
        int good = rng_.Int(2, 4 + int(8.0f * d_));
        // Multipliers are held to three per map and to estimates below 80, and tripling to
        // estimates below 25, which keeps the score from running away.
        if (score_.best < 80.0 && multiplies_ < 3 && rng_.Chance(0.35f)) {
            goodType = ScoreHandleType::Multiple;
            good = score_.best < 25.0 && rng_.Chance(0.3f) ? 3 : 2;
            ++multiplies_;
        }
        // The other half: helpful as well on gentle maps, else harmful.
        ScoreHandleType otherType = ScoreHandleType::Plus;
        int other = rng_.Int(1, 3 + int(4.0f * d_));
        // Levels 0 to 2 have no harmful halves. The chance is 0.55 at difficulty 0.5 and 0.8 at 1.
        if (rng_.Chance(d_ < 0.15f ? 0.0f : 0.3f + 0.5f * d_)) {
            // Division waits for an estimate of 6, below which it would take very little.
            if (score_.best >= 6.0 && rng_.Chance(0.4f)) {
                otherType = ScoreHandleType::Divide;
                other = rng_.Int(2, 3);
            } else {
                otherType = ScoreHandleType::Minus;
                // Takes about 20 to 60 percent of the best estimate: from 50 it stores 10 to 30.
                // The lower bound applies while the score is tiny.
                other = std::clamp(int(rng_.Range(0.2f, 0.6f) * float(score_.best)), 1, 9999);
            }
        }
        const bool goodLeft = rng_.Chance(0.5f);
        g.leftType = goodLeft ? goodType : otherType;
        g.leftScore = goodLeft ? good : other;
        g.rightType = goodLeft ? otherType : goodType;
        g.rightScore = goodLeft ? other : good;
        map_.plusMinusMultipleDivideList.push_back(g);
        // Each estimate takes the half that is better for its own score, so a harmful half does
        // not lower it unless both halves do.
        score_.best = std::max(ApplyGate(g.leftType, g.leftScore, score_.best), ApplyGate(g.rightType, g.rightScore, score_.best));
        score_.cons = std::max(ApplyGate(g.leftType, g.leftScore, score_.cons), ApplyGate(g.rightType, g.rightScore, score_.cons));
        // The cap keeps later enemy scores, up to 1.8 times the estimate, well within an int when
        // they are converted.
        score_.best = std::min(score_.best, 1e6);
        score_.cons = std::min(score_.cons, 1e6);
    }

    // With a type given, as lessons do, the trap roll is skipped and each piece is of that type,
    // apart from the width rule for the centre lane.
    void ObstacleRow(float s, std::optional<MapObjectType> only = std::nullopt) {
        static constexpr std::array<MapObjectType, 4> kEasy{MapObjectType::Dinh, MapObjectType::go_1,
                                                            MapObjectType::tru_can_static, MapObjectType::Bumper};
        static constexpr std::array<MapObjectType, 8> kMid{
            MapObjectType::Dinh,    MapObjectType::go_1,           MapObjectType::tru_can_static, MapObjectType::Bumper,
            MapObjectType::Chuy_gai, MapObjectType::Ban_le, MapObjectType::tru_can_dynamic, MapObjectType::Tru_zoay};
        static constexpr std::array<MapObjectType, 12> kHard{
            MapObjectType::Dinh,     MapObjectType::go_1,     MapObjectType::tru_can_static,
            MapObjectType::Bumper,   MapObjectType::Chuy_gai, MapObjectType::Ban_le,
            MapObjectType::tru_can_dynamic, MapObjectType::Tru_zoay, MapObjectType::gay_xoay,
            MapObjectType::Bay_xoay, MapObjectType::tru_bua_quay_clockwise, MapObjectType::tru_bua_quay_counter_clockwise};

        if (!only && features_.traps && rng_.Chance(0.25f)) {
            Trap(s, rng_.Chance(0.5f) ? MapObjectType::Trap_Riu_Vang : MapObjectType::Trap_Thanh_Xoay_Ngang);
            return;
        }

        std::span<const MapObjectType> pool = d_ < 0.25f ? std::span<const MapObjectType>(kEasy)
                                              : d_ < 0.6f ? std::span<const MapObjectType>(kMid)
                                                          : std::span<const MapObjectType>(kHard);
        // Two pieces in a quarter of the rows at difficulty 0, rising to 85 percent at 1.
        const int count = rng_.Chance(0.25f + 0.6f * d_) ? 2 : 1;
        std::array<int, 3> lanes{0, 1, 2};
        // A fair shuffle of the lanes. The first count entries are blocked and the entry after
        // them is the free lane used below.
        for (int i = 2; i > 0; --i) std::swap(lanes[size_t(i)], lanes[size_t(rng_.Int(0, i))]);
        // Two pieces never block both outer lanes: the centre gap would be narrower than the ball.
        if (count == 2 && lanes[0] != 1 && lanes[1] != 1) std::swap(lanes[1], lanes[2]);
        for (int i = 0; i < count; ++i) {
            const size_t lane = size_t(lanes[size_t(i)]);
            MapObjectType type = only ? *only : rng_.Pick(pool);
            // Wide spinning pieces go to the outer lanes only.
            if (lane == 1 && GetMapObjectInfo(type).halfWidth > 0.8f) type = MapObjectType::Dinh;
            Add(type, s, kLanes[lane]);
        }
        // Count is at most 2, so this index stays inside the three lanes.
        const size_t freeLane = size_t(lanes[size_t(count)]);
        if (rng_.Chance(0.5f)) {
            // A few orbs through the way out.
            for (int k = -1; k <= 1; ++k) Add(MapObjectType::Orb_blue, s + 3.0f * float(k), kLanes[freeLane], kOrbHeight);
            score_.best += 3.0;
            score_.cons += 1.0;
        } else if (d_ >= 0.2f && count == 1 && rng_.Chance(0.5f)) {
            // A red orb in one free lane, another lane still clean.
            Add(MapObjectType::Orb_Red, s + 1.0f, kLanes[freeLane], kOrbHeight);
        }
    }

    float Enemies(float s) {
        const bool threat = d_ >= 0.2f && rng_.Chance(0.3f + 0.3f * d_);
        const bool pair = d_ >= 0.3f && rng_.Chance(0.4f);
        float extent = 0.0f;
        const float threatSide = rng_.Chance(0.5f) ? kLane : -kLane;
        if (threat) {
            // At least a fifth above the best estimate, plus 2, so that even a well played run has
            // to avoid it: 20 at factor 1.5 gives 32.
            const int score = int(std::ceil(score_.best * double(rng_.Range(1.2f, 1.8f)))) + 2;
            PlaceEnemy(s, threatSide, std::clamp(score, 2, 999999), true);
            if (d_ >= 0.3f && rng_.Chance(0.25f)) {
                GateData gate;   // rolls the threat into an enemy-ball gate if it wakes early
                gate.position = PointAt(track_, s - 6.0f, threatSide * 0.5f);
                gate.rotation = EulerAt(track_, s - 6.0f);
                map_.gateList.push_back(gate);
            }
        }
        if (!threat || pair) {
            // Next to a threat the eatable ball takes the centre or the opposite lane, 4 units
            // further on, so it does not stand in the same place.
            const float side = threat ? (rng_.Chance(0.5f) ? 0.0f : -threatSide) : kLanes[size_t(rng_.Int(0, 2))];
            // Between 30 and 80 percent of the careless score, rounded down but at least 1: from
            // 20 that is 6 to 16.
            const int score = std::max(1, int(score_.cons * double(rng_.Range(0.3f, 0.8f))));
            PlaceEnemy(s + (threat ? 4.0f : 0.0f), side, score, false);
            score_.best += score;
            score_.cons += score;
            extent = threat ? 4.0f : 0.0f;
        }
        return extent;
    }

    // A threat keeps to its outer lane; an eatable ball may drift across.
    void PlaceEnemy(float s, float side, int score, bool threat) {
        EnemyBallData ball;
        ball.initScore = score;
        ball.runSpeed = 1.6f + 0.8f * d_;
        ball.position = PointAt(track_, s, side, kEnemyHeight);
        // The path runs back along the track, toward the arriving player, by this distance.
        const float back = rng_.Range(1.5f, 4.0f);
        float endSide = side;
        // Moves at most 0.3 toward the centre, so a threat in the lane at 1.9 ends no nearer than
        // 1.6 and the rest of the road stays open.
        if (threat) endSide = side + (side > 0.0f ? -1.0f : 1.0f) * rng_.Range(0.0f, 0.3f);
        else endSide = std::clamp(side + (rng_.Chance(0.5f) ? 1.0f : -1.0f) * rng_.Range(1.0f, 2.2f), -2.4f, 2.4f);
        const std::vector<pf::Vec3> points{ball.position,
                                           PointAt(track_, s - back * 0.5f, Lerp(side, endSide, 0.5f), kEnemyHeight),
                                           PointAt(track_, s - back, endSide, kEnemyHeight)};
        const std::vector<pf::Vec3> layout = CatmullRomToBezier(points);
        // Regroups the flat point list into segments of three; the bound stops before an
        // incomplete group.
        for (size_t k = 0; k + 2 < layout.size(); k += 3) ball.cubeizerPointList.push_back({layout[k], layout[k + 1], layout[k + 2]});
        map_.enemyBallList.push_back(ball);
    }

    void SpeedZone(float s) {
        Add(MapObjectType::speed, s, 0.0f).duration = 3.5f;
        ++speedZones_;
        forceOrbs_ = 1;   // a reward run at speed rather than a test of reflexes
    }

    // The pad throws the ball over an obstacle row; the row still leaves a lane for a short jump.
    float JumpPad(float s) {
        MapObjectData& pad = Add(MapObjectType::jump, s, 0.0f);
        pad.destHeight = 0.0f;
        pad.jumpForce = 4.2f;
        pad.jumpTime = 1.2f;
        ++jumpPads_;
        const size_t freeLane = size_t(rng_.Int(0, 2));
        for (size_t lane = 0; lane < 3; ++lane)
            if (lane != freeLane && (freeLane == 1 || lane == 1)) Add(MapObjectType::tru_can_static, s + 9.0f, kLanes[lane]);
        // The row stands at 9, so the next beat starts at least 9 units plus its gap behind it.
        return 18.0f;
    }

    Rng rng_;
    int index_;
    float d_;
    MapRecord& map_;
    // Empty until Build has sampled the finished path lists.
    PathSamples track_;
    StartKind startKind_ = StartKind::None;
    Features features_;
    std::vector<Lesson> lesson_;
    std::vector<Range> reserved_;
    ScoreModel score_;
    Beat lastBeat_ = Beat::OrbLine;
    int groupsPlaced_ = 0;
    int speedZones_ = 0;
    int jumpPads_ = 0;
    int multiplies_ = 0;
    int forceOrbs_ = 0;
    // Reset by a gate, raised by any other beat or lesson.
    int beatsSinceGate_ = 0;
    float gapScale_ = 1.0f;
};

// In double, so that 25.0 stays 25.0 and 8.333 is the float nearest to 8.333.
float Round(float v, double step) { return float(std::round(double(v) / step) * step); }
pf::Vec3 Round(const pf::Vec3& v, double step = 0.001) { return {Round(v.x, step), Round(v.y, step), Round(v.z, step)}; }
// Changes the node in place, unlike the overloads above, which return the result. Angles keep two
// decimals and positions three.
void Round(MapNode& n) {
    n.position = Round(n.position);
    n.rotation = Round(n.rotation, 0.01);
}

// Short numbers make readable files; a thousandth of a unit is far below anything visible.
void RoundAll(MapRecord& map) {
    // Runs after Build is done, so placement and sorting work with full precision and rounding
    // errors do not feed into later positions.
    for (SubBeizerPath& p : map.beizerPathList)
        for (pf::Vec3& v : p.subPath) v = Round(v);
    for (RoadItem& r : map.roadList)
        for (pf::Vec3& v : r.listPoint) v = Round(v);
    for (MapObjectData& o : map.mapObjectDatas) {
        o.position = Round(o.position);
        o.rotation = Round(o.rotation, 0.01);
        o.duration = Round(o.duration, 0.01);
        o.speed = Round(o.speed, 0.01);
    }
    Round(map.endStartPoint);
    Round(map.endEndPoint);
    Round(map.lastRoadPos);
    for (EnemyBallData& b : map.enemyBallList) {
        b.position = Round(b.position);
        b.runSpeed = Round(b.runSpeed, 0.01);
        for (CubeizerPoint& p : b.cubeizerPointList) {
            p.endPoint = Round(p.endPoint);
            p.controlPointStart = Round(p.controlPointStart);
            p.controlPointEnd = Round(p.controlPointEnd);
        }
    }
    for (PlusMinusMultipleDivideData& g : map.plusMinusMultipleDivideList) {
        g.position = Round(g.position);
        g.rotation = Round(g.rotation, 0.01);
    }
    for (GateData& g : map.gateList) {
        g.position = Round(g.position);
        g.rotation = Round(g.rotation, 0.01);
    }
    for (SubPathData& s : map.subPathList) {
        Round(s.transform);
        Round(s.endPoint);
        for (pf::Vec3& v : s.path) v = Round(v);
    }
    if (map.startShittyPath) {
        StartShittyPathData& s = *map.startShittyPath;
        Round(s.startMarker);
        // Present for a physics start; a hopping start has lists of points instead.
        if (s.endMarker) Round(*s.endMarker);
        for (pf::Vec3& v : s.jumpPointList) v = Round(v);
        for (pf::Vec3& v : s.checkPointList) v = Round(v);
    }
}

}  // namespace

// Level 10 gives 0.5, level 20 and beyond give 1, and a negative index gives 0.
float MapDifficulty(int index) { return std::clamp(float(index) / 20.0f, 0.0f, 1.0f); }

std::uint64_t MapSeed(std::uint64_t listSeed, int index) {
    // Adding 1 keeps index 0 from multiplying to zero, which would leave the list seed unchanged.
    // The unsigned product wraps around by design, and the draw below scatters neighbouring levels
    // to unrelated seeds.
    Rng rng(listSeed ^ (0xA24BAED4963EE407ull * std::uint64_t(index + 1)));
    return rng.Next();
}

MapRecord GenerateMap(const MapGenSettings& settings) {
    static constexpr std::array<EndLevelType, 3> kEndings{EndLevelType::Original, EndLevelType::EnemyBall,
                                                          EndLevelType::KickBall};
    // Keeps both remainders below from going negative, so the index into the endings is always 0,
    // 1 or 2.
    const int index = std::max(settings.index, 0);
    // Unless the settings say otherwise, odd levels use bezier paths and even ones waypoints,
    // while the ending cycles through its three kinds: level 4 gets waypoints and the enemy-ball
    // ending.
    const bool bezier = settings.bezier.value_or(index % 2 == 1);
    const EndLevelType endType = settings.endType.value_or(kEndings[size_t(index % 3)]);
    MapRecord map;
    Builder(settings, map).Build(bezier, endType);
    RoundAll(map);
    return map;
}
