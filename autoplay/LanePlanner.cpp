#include "autoplay/LanePlanner.h"

#include "runner/maps/MapObjectInfo.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr float kOrbReach = 0.5f;        // an orb's trigger radius
constexpr float kHazardMargin = 0.35f;   // room kept from a hazard's edge
constexpr float kEnemyMargin = 0.2f;     // room kept from an enemy ball too big to eat
constexpr float kGateEdge = 0.35f;       // stay this far off the line between a gate's halves
constexpr float kStickiness = 0.02f;     // per unit of lane change: no dithering between equals

float Weight(float distance) { return 1.f / (1.f + std::max(0.f, distance) / 6.f); }

}  // namespace

int LanePlanner::OrbValue(MapObjectType orb, int startScore) {
    switch (orb) {
        case MapObjectType::Orb_blue: return 1;
        case MapObjectType::Orb_yellow: return 2 * startScore;
        case MapObjectType::Orb_Red: return -startScore;
        default: return 0;
    }
}

int LanePlanner::AfterGate(ScoreHandleType type, int operand, int score) {
    long long after = score;
    switch (type) {
        case ScoreHandleType::Plus: after = score + (long long)operand; break;
        case ScoreHandleType::Minus: after = score - (long long)operand; break;
        case ScoreHandleType::Multiple: after = (long long)score * operand; break;
        case ScoreHandleType::Divide: {
            const long long q = operand == 0 ? 0 : score / operand;
            after = score - (long long)(operand - 1) * q;
            break;
        }
    }
    return int(std::clamp<long long>(after, 0, std::numeric_limits<int>::max()));
}

LanePlanner::LanePlanner(const MapRecord& map, const PathSamples& track) {
    if (track.Empty()) return;
    const PathIndex index(&track);
    const auto place = [&](TrackThing thing, const pf::Vec3& position) {
        const PathProjection p = Project(index, position);
        thing.along = p.along;
        thing.side = p.side;
        things_.push_back(thing);
    };
    for (const MapObjectData& d : map.mapObjectDatas) {
        const MapObjectInfo info = GetMapObjectInfo(d.mapObjectType);
        TrackThing thing;
        switch (info.kind) {
            case MapObjectKind::Orb:
                thing.kind = TrackThing::Kind::Orb;
                thing.orb = d.mapObjectType;
                place(thing, d.position);
                break;
            case MapObjectKind::OrbGroup: {
                const pf::Quat turn = pf::EulerToQuat(d.rotation);
                for (const OrbSlot& slot : OrbGroupSlots(d.mapObjectType)) {
                    thing.kind = TrackThing::Kind::Orb;
                    thing.orb = slot.orb;
                    place(thing, d.position + turn * pf::Vec3(slot.sideOffset * d.localScale.x, 0.f, 0.f));
                }
                break;
            }
            case MapObjectKind::Obstacle:
            case MapObjectKind::Trap:
            case MapObjectKind::Bumper:
                thing.kind = TrackThing::Kind::Hazard;
                thing.cost = info.kind == MapObjectKind::Bumper ? 1 : 3;
                thing.halfWidth = info.halfWidth * std::max(d.localScale.x, d.localScale.z);
                place(thing, d.position);
                break;
            default: break;  // pads, zones, panes and markers span the road: nothing to choose
        }
    }
    for (const PlusMinusMultipleDivideData& g : map.plusMinusMultipleDivideList) {
        TrackThing thing;
        thing.kind = TrackThing::Kind::Gate;
        thing.leftType = g.leftType;
        thing.rightType = g.rightType;
        thing.leftScore = g.leftScore;
        thing.rightScore = g.rightScore;
        place(thing, g.position);
    }
    std::sort(things_.begin(), things_.end(), [](const TrackThing& a, const TrackThing& b) { return a.along < b.along; });
}

namespace {

constexpr int kLanes = LanePlanner::kLanes;
constexpr int kSpreadLanes = (kLanes + 7) / 8 * 8;

// The lanes' sides, and past them to kSpreadLanes lanes that lie infinitely far off.
std::array<float, kSpreadLanes> LaneXs() {
    std::array<float, kSpreadLanes> out{};
    for (int k = 0; k < kLanes; ++k) out[size_t(k)] = -LanePlanner::kSideRange + LanePlanner::kLaneStep * float(k);
    for (int k = kLanes; k < kSpreadLanes; ++k) out[size_t(k)] = std::numeric_limits<float>::infinity();
    return out;
}
const std::array<float, kSpreadLanes> kLaneX = LaneXs();
float LaneX(int j) { return kLaneX[size_t(j)]; }
// std::floor's lane without its library call: the truncation, one lower for a negative fraction.
int LaneAt(float x) {
    const float q = (x + LanePlanner::kSideRange) / LanePlanner::kLaneStep;
    const int i = int(q);
    return float(i) > q ? i - 1 : i;
}

// Four lanes side by side: each lane's sum, product and test the very ones a lane on its own
// works out, so a whole row costs a tenth of the steps.
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
constexpr int kWords = kSpreadLanes / 4;
F4 Load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void Store(float* p, F4 v) { std::memcpy(p, &v, sizeof v); }
F4 Splat(float x) { return F4{x, x, x, x}; }
F4 Abs(F4 v) { return (F4)((I4)v & 0x7fffffff); }
// Lane by lane: `a` where `m` is set, else `b`.
F4 Select(I4 m, F4 a, F4 b) { return (F4)((m & (I4)a) | (~m & (I4)b)); }
// worth[j] += part(LaneX(j)) for every lane of the row (0 from a part adds nothing but a zero's sign).
template <class Part>
void AddRow(float* worth, Part part) {
    for (int w = 0; w < kWords; ++w) Store(worth + 4 * w, Load(worth + 4 * w) + part(Load(kLaneX.data() + 4 * w)));
}
// The same for a part that adds only to the lanes within `reach` of `side`: the words of four
// lanes beyond a lane and a half past them are left as they are (they would get +0, which changes
// no worth, only a zero's sign, and no choice reads that). A side or reach out of all measure
// adds to the whole row.
template <class Part>
void AddRowNear(float* worth, float side, float reach, Part part) {
    int w0 = 0, w1 = kWords - 1;
    if (std::abs(side) < 1e3f && reach > 0.f && reach < 1e3f) {
        const float lo = (side - reach + LanePlanner::kSideRange) / LanePlanner::kLaneStep - 1.5f;
        const float hi = (side + reach + LanePlanner::kSideRange) / LanePlanner::kLaneStep + 1.5f;
        if (lo > 0.f) w0 = lo < float(kSpreadLanes) ? int(lo) / 4 : kWords;
        if (hi < float(kSpreadLanes - 1)) w1 = hi >= 0.f ? int(hi) / 4 : -1;
    }
    for (int w = w0; w <= w1; ++w) Store(worth + 4 * w, Load(worth + 4 * w) + part(Load(kLaneX.data() + 4 * w)));
}
void FillRow(float* from, int count, float value) {  // at least `count` lanes from `from`, a word at a time
    for (int k = 0; k < count; k += 4) Store(from + k, Splat(value));
}

// What one thing is worth to the lanes, with what depends on the thing only (its weight, its
// outcome for the ball) worked out once for all the lanes it touches.
class ThingWorth {
public:
    ThingWorth(const TrackThing& t, float w, int score, int startScore, int playerScore, float ballRadius)
        : kind_(t.kind), side_(t.side), w_(w) {
        switch (t.kind) {
            case TrackThing::Kind::Orb: {
                reach_ = kOrbReach + ballRadius;
                const int v = LanePlanner::OrbValue(t.orb, startScore);
                centred_ = score + v > 0 && v > 0;
                if (centred_) {
                    a_ = 3.f * w;
                    b_ = 1.f + float(std::min(v, 50)) / 10.f;
                } else {
                    a_ = score + v <= 0 ? -400.f * w : -8.f * w * (1.f + float(std::min(-v, 50)) / 10.f);
                }
                break;
            }
            case TrackThing::Kind::Hazard:
                reach_ = t.halfWidth + ballRadius + kHazardMargin;
                a_ = (score <= t.cost ? -500.f : -40.f) * w;
                break;
            case TrackThing::Kind::Gate: {
                const auto half = [&](ScoreHandleType type, int operand) {
                    if (type == ScoreHandleType::Plus || type == ScoreHandleType::Minus) operand += playerScore;
                    const int after = LanePlanner::AfterGate(type, operand, score);
                    return after <= 0 ? -600.f * w : 0.6f * w * float(std::clamp(after - score, -300, 300));
                };
                a_ = half(t.leftType, t.leftScore);
                b_ = half(t.rightType, t.rightScore);
                break;
            }
        }
    }

    float At(float x) const {
        switch (kind_) {
            case TrackThing::Kind::Orb: return Orb(x);
            case TrackThing::Kind::Hazard: return Hazard(x);
            case TrackThing::Kind::Gate: return Gate(x);
        }
        return 0.f;
    }
    // worth[j] += At(LaneX(j)) for every lane of the row (each lane as At works it out).
    void AddTo(float* worth) const {
        const F4 side = Splat(side_), reach = Splat(reach_), a = Splat(a_), b = Splat(b_);
        switch (kind_) {
            case TrackThing::Kind::Orb:
                if (centred_) {
                    AddRowNear(worth, side_, reach_, [&](F4 x) {
                        const F4 off = Abs(x - side);
                        const F4 centred = 1.f - 0.5f * off / reach;
                        return Select(off >= reach, Splat(0.f), a * centred * b);
                    });
                } else {
                    AddRowNear(worth, side_, reach_, [&](F4 x) { return Select(Abs(x - side) >= reach, Splat(0.f), a); });
                }
                break;
            case TrackThing::Kind::Hazard:
                AddRowNear(worth, side_, reach_, [&](F4 x) { return Select(Abs(x - side) >= reach, Splat(0.f), a); });
                break;
            case TrackThing::Kind::Gate: {
                const F4 edge = Splat(5.f * w_);
                AddRow(worth, [&](F4 x) {
                    const F4 u = Select(x < 0.f, a, b);
                    return Select(Abs(x) < kGateEdge, u - edge, u);
                });
                break;
            }
        }
    }

private:
    float Orb(float x) const {
        if (std::abs(x - side_) >= reach_) return 0.f;
        if (!centred_) return a_;
        // Aim at the orb's middle: a grazing touch is easily missed.
        const float centred = 1.f - 0.5f * std::abs(x - side_) / reach_;
        return a_ * centred * b_;
    }
    float Hazard(float x) const { return std::abs(x - side_) >= reach_ ? 0.f : a_; }
    float Gate(float x) const {
        float u = x < 0.f ? a_ : b_;
        if (std::abs(x) < kGateEdge) u -= 5.f * w_;
        return u;
    }

    TrackThing::Kind kind_;
    float side_, w_;
    float reach_ = 0.f;
    // Orbs: the worth, or for a good orb a_ · centred · b_; gates: the left and right halves'.
    float a_ = 0.f, b_ = 0.f;
    bool centred_ = false;
};

}  // namespace

float LanePlanner::ThingUtility(const TrackThing& t, float x, float along, int score, int startScore, int playerScore,
                                float ballRadius) {
    return ThingWorth(t, Weight(t.along - along), score, startScore, playerScore, ballRadius).At(x);
}

float LanePlanner::EnemyUtility(const MovingThing& e, float x, float along, int score, float ballRadius) {
    const float reach = e.radius + ballRadius + kEnemyMargin;
    if (std::abs(x - e.side) >= reach) return 0.f;
    const float w = Weight(e.along - along);
    const float centred = 1.f - 0.5f * std::abs(x - e.side) / reach;
    if (e.score <= score) return 4.f * w * centred;
    return (score <= kEnemyCost ? -500.f : -60.f) * w;
}

namespace {

int ReachLanes(float gap) { return int(std::max(0.f, gap) * LanePlanner::kSideReachPerUnit / LanePlanner::kLaneStep); }

// lanes[j] = the largest lanes[k] with |k − j| ≤ r, through `spare` (a row of the same room).
// Each step widens the reach s by d ≤ 2s + 1: a lane's best within s + d is the best of its own
// and of the lanes d away on either side, each within s (past an end, the end lane stands in,
// whose reach then still meets the lane's own). Steps of 1, 3, 9, 24 cover any r below kLanes
// in four passes over the row; only maxima are taken, so the result is the plain one.
// The passes run over kSpreadLanes (the lanes rounded up to whole vector words, into the room).
void SpreadPass(const float* __restrict in, float* __restrict out, int d) {
    for (int j = 0; j < kSpreadLanes; ++j) out[j] = std::max(std::max(in[j - d], in[j]), in[j + d]);
}
float* Spread(float* lanes, float* spare, int r) {
    for (int s = 0; s < r;) {
        const int d = std::min(2 * s + 1, r - s);
        FillRow(lanes - (d + 3) / 4 * 4, d, lanes[0]);
        FillRow(lanes + kLanes, kSpreadLanes - kLanes + d, lanes[kLanes - 1]);
        SpreadPass(lanes, spare, d);
        std::swap(lanes, spare);
        s += d;
    }
    return lanes;
}

// Where to be among the lanes lo..hi within `room` of `current`: the first of the best worths
// less what leaving `current` costs (each lane's distance and utility as a lane on its own works
// them out); the side kept when no lane is worth anything finite. Lanes outside lo..hi lie more
// than a lane beyond the room, and the lanes past the last infinitely far: the room alone keeps
// them out, so whole words of four are weighed.
LaneChoice Pick(const float* worth, float current, float room, int lo, int hi) {
    const F4 from = Splat(current), reach = Splat(room), none = Splat(-std::numeric_limits<float>::infinity());
    F4 best = none;
    I4 at = I4{0, 0, 0, 0};
    for (int w = lo / 4; w <= hi / 4; ++w) {
        const F4 distance = Abs(Load(kLaneX.data() + 4 * w) - from);
        const F4 u = Load(worth + 4 * w) - kStickiness * distance;
        // A lane that takes part and beats the best so far (never with a NaN, nor with nothing:
        // the best is never below nothing); each of the four keeps its first best.
        const I4 more = ~(distance > reach) & (best < u);
        best = Select(more, u, best);
        at = (more & (I4{0, 1, 2, 3} + 4 * w)) | (~more & at);
    }
    int k = 0;
    for (int m = 1; m < 4; ++m)
        if (best[m] > best[k] || (best[m] == best[k] && at[m] < at[k])) k = m;
    if (!(best[k] > -std::numeric_limits<float>::infinity()) || !std::isfinite(best[k]))
        return {std::clamp(current, -LanePlanner::kSideRange, LanePlanner::kSideRange), 0.f};
    return {LaneX(at[k]), best[k]};
}

}  // namespace

LaneChoice LanePlanner::Choose(float along, float current, int score, int startScore, int playerScore,
                               float ballRadius, const std::vector<MovingThing>& enemies) const {
    // What lies in the window, nearest first: the track's things and the enemy balls.
    using Item = WindowItem;
    std::vector<Item>& items = scratch_;
    items.clear();
    const auto first = std::lower_bound(things_.begin(), things_.end(), along - kLookBehind,
                                        [](const TrackThing& t, float s) { return t.along < s; });
    for (auto it = first; it != things_.end() && it->along < along + kLookAhead; ++it) items.push_back({it->along, &*it, nullptr});
    for (const MovingThing& e : enemies)
        if (e.along >= along - kLookBehind && e.along <= along + kLookAhead) items.push_back({e.along, nullptr, &e});

    float nextAlong = along + kLookAhead;
    // Nothing ahead: every lane is worth nothing, so the choice depends on `current` and the
    // room only (and is asked for again and again while the run goes on alone).
    if (items.empty()) {
        // (A room of 2 · kLanes lanes or more takes in every lane from a side near the road, so
        // the choice no longer depends on it: the look-ahead's gap rounds to 99 or 100 lanes.)
        int reach = ReachLanes(nextAlong - along);
        if (std::abs(current) < 2.f * kSideRange && reach >= 2 * kLanes) reach = -1;
        if (empty_.known && empty_.reach == reach && std::bit_cast<uint32_t>(empty_.current) == std::bit_cast<uint32_t>(current))
            return empty_.choice;
        float* worth = rows_[0].data() + kRowRoom;
        FillRow(worth, kSpreadLanes, 0.f);
        empty_ = {true, current, reach, PickFrom(worth, current, ReachLanes(nextAlong - along))};
        return empty_.choice;
    }
    // (Items all at different places in order are what the sort leaves them: the track's things
    // come in order. Equals are sorted as ever: a sort may swap them, and their worths add up in
    // that order.)
    if (std::adjacent_find(items.begin(), items.end(), [](const Item& a, const Item& b) { return !(a.along < b.along); }) !=
        items.end())
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.along < b.along; });

    // The best worth of the road from each thing on, for each lane the ball is in when it gets
    // there; between two things the ball can move across by the distance between them. So a
    // harmful half of a gate far ahead does not keep the ball from the safe side of a post near.
    static_assert(kRowRoom >= 28 && kRowRoom % 4 == 0, "room for Spread's widest step, in whole words");
    float* worth = rows_[0].data() + kRowRoom;
    float* spare = rows_[1].data() + kRowRoom;
    for (size_t i = items.size(); i-- > 0;) {
        const Item& item = items[i];
        const int reach = ReachLanes(nextAlong - item.along);
        if (i + 1 == items.size()) {  // the row starts at nothing everywhere: no spreading
            FillRow(worth, kSpreadLanes, 0.f);
        } else if (reach >= kLanes - 1) {  // every lane reaches every other: the best of all, everywhere
            FillRow(worth, kSpreadLanes, *std::max_element(worth, worth + kLanes));
        } else if (reach > 0) {
            if (Spread(worth, spare, reach) != worth) std::swap(worth, spare);
        }
        if (item.thing) {
            ThingWorth(*item.thing, Weight(item.thing->along - along), score, startScore, playerScore, ballRadius).AddTo(worth);
        } else {
            // As EnemyUtility works it out, lane by lane.
            const MovingThing& e = *item.enemy;
            const float reach = e.radius + ballRadius + kEnemyMargin;
            const F4 side = Splat(e.side), touch = Splat(reach);
            const float w = Weight(e.along - along);
            const F4 hit = Splat((score <= kEnemyCost ? -500.f : -60.f) * w);
            const bool eats = e.score <= score;
            AddRowNear(worth, e.side, reach, [&](F4 x) {
                const F4 off = Abs(x - side);
                const F4 centred = 1.f - 0.5f * off / touch;
                return Select(off >= touch, Splat(0.f), eats ? 4.f * w * centred : hit);
            });
        }
        nextAlong = item.along;
    }
    return PickFrom(worth, current, ReachLanes(nextAlong - along));
}

LaneChoice LanePlanner::PickFrom(const float* worth, float current, int reach) {
    // Where to be at the first thing, among the lanes the ball can reach by then: those within
    // `room` of `current`, looked for from a lane short of either end of the room.
    const float room = std::max(reach, 1) * kLaneStep + 1e-4f;
    int lo = 0, hi = kLanes - 1;
    if (std::abs(current) < 2.f * kSideRange) {  // (else every lane is looked at)
        lo = std::max(LaneAt(current - room) - 1, 0);
        hi = std::min(LaneAt(current + room) + 1, kLanes - 1);
    }
    return Pick(worth, current, room, lo, hi);
}

TrackCursor::Track::Track(const PathSamples* path)
    : index(path, kRun), right(index.SegmentCount(), pf::Vec3(std::numeric_limits<float>::quiet_NaN())) {}

void TrackCursor::Update(const pf::Vec3& point) {
    if (!track_ || track_->index.SegmentCount() == 0) return;
    const PathIndex& index = track_->index;
    const PathSamples& track = *index.Path();
    const size_t segments = index.SegmentCount();
    // Runs only move forward a few samples a frame; a jump (a sub-road's exit) is found by widening.
    const size_t from = segment_ > 4 ? segment_ - 4 : 0;
    SegmentPlace nearest;  // over the segments searched so far, from `from` to `searched`
    size_t searched = from;
    for (size_t window = 32;; window *= 4) {
        const size_t to = std::min(segments, segment_ + window);
        // A wider window adds segments after the ones searched: the first nearest stays unless
        // one of them is nearer.
        // (The first window holds the last place: the search starts there.)
        if (const SegmentPlace more = index.Nearest(point, searched, to, segment_); more.dist2 < nearest.dist2) nearest = more;
        searched = std::max(searched, to);
        SegmentPlace best = nearest;
        if (!(best.dist2 < std::numeric_limits<float>::infinity())) best = {segment_, 0.f, best.dist2};
        // Done when the nearest place is near and not at the window's far end (the run may be past it).
        const bool atEdge = best.segment + 2 >= to;
        if ((best.dist2 < 25.f && !atEdge) || to == segments) {
            segment_ = best.segment;
            along_ = track.distance[best.segment] + (track.distance[best.segment + 1] - track.distance[best.segment]) * best.t;
            break;
        }
    }
    // FrameAt(track, along_, segment_), with the segment's axes kept: they depend on it alone.
    const PathPoint at = PointOnPath(track, along_, segment_);
    pf::Vec3& right = track_->right[at.segment];
    if (!(right.x == right.x)) right = SegmentAxes(track, at.segment).right;  // (a NaN axis is worked out again each time)
    side_ = glm::dot(point - at.position, right);
}
