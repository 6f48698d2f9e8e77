#include "autoplay/LanePlanner.h"

#include "runner/maps/MapObjectInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// ThingUtility with its weight (which depends on the thing only) worked out once by the caller.
inline float WeightedUtility(const TrackThing& t, float x, float w, int score, int startScore, int playerScore,
                             float ballRadius) {
    switch (t.kind) {
        case TrackThing::Kind::Orb: {
            if (std::abs(x - t.side) >= kOrbReach + ballRadius) return 0.f;
            const int v = LanePlanner::OrbValue(t.orb, startScore);
            // Aim at the orb's middle: a grazing touch is easily missed.
            const float centred = 1.f - 0.5f * std::abs(x - t.side) / (kOrbReach + ballRadius);
            if (score + v <= 0) return -400.f * w;
            if (v > 0) return 3.f * w * centred * (1.f + float(std::min(v, 50)) / 10.f);
            return -8.f * w * (1.f + float(std::min(-v, 50)) / 10.f);
        }
        case TrackThing::Kind::Hazard:
            if (std::abs(x - t.side) >= t.halfWidth + ballRadius + kHazardMargin) return 0.f;
            return (score <= t.cost ? -500.f : -40.f) * w;
        case TrackThing::Kind::Gate: {
            const bool left = x < 0.f;
            const ScoreHandleType type = left ? t.leftType : t.rightType;
            int operand = left ? t.leftScore : t.rightScore;
            if (type == ScoreHandleType::Plus || type == ScoreHandleType::Minus) operand += playerScore;
            const int after = LanePlanner::AfterGate(type, operand, score);
            float u = after <= 0 ? -600.f * w : 0.6f * w * float(std::clamp(after - score, -300, 300));
            if (std::abs(x) < kGateEdge) u -= 5.f * w;
            return u;
        }
    }
    return 0.f;
}

}  // namespace

float LanePlanner::ThingUtility(const TrackThing& t, float x, float along, int score, int startScore, int playerScore,
                                float ballRadius) {
    return WeightedUtility(t, x, Weight(t.along - along), score, startScore, playerScore, ballRadius);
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

constexpr int kLanes = int(2.f * LanePlanner::kSideRange / LanePlanner::kLaneStep + 0.5f) + 1;

// out[j] = the largest in[k] with |k − j| ≤ r (a monotonic queue: linear in the lanes).
void SlidingMax(const std::array<float, kLanes>& in, std::array<float, kLanes>& out, int r) {
    if (r <= 0) {
        out = in;
        return;
    }
    if (r >= kLanes - 1) {  // every lane reaches every other: the best of all, everywhere
        out.fill(*std::max_element(in.begin(), in.end()));
        return;
    }
    std::array<int, kLanes> queue{};
    int head = 0, tail = 0, next = 0;
    for (int j = 0; j < kLanes; ++j) {
        for (; next < kLanes && next <= j + r; ++next) {
            while (tail > head && in[size_t(queue[size_t(tail - 1)])] <= in[size_t(next)]) --tail;
            queue[size_t(tail++)] = next;
        }
        while (queue[size_t(head)] < j - r) ++head;
        out[size_t(j)] = in[size_t(queue[size_t(head)])];
    }
}

float LaneX(int j) {
    static const std::array<float, kLanes> xs = [] {
        std::array<float, kLanes> out{};
        for (int k = 0; k < kLanes; ++k) out[size_t(k)] = -LanePlanner::kSideRange + LanePlanner::kLaneStep * float(k);
        return out;
    }();
    return xs[size_t(j)];
}
int LaneAt(float x) { return int(std::floor((x + LanePlanner::kSideRange) / LanePlanner::kLaneStep)); }

int ReachLanes(float gap) { return int(std::max(0.f, gap) * LanePlanner::kSideReachPerUnit / LanePlanner::kLaneStep); }

}  // namespace

float LanePlanner::WindowItem::Reach(float ballRadius) const {
    if (enemy) return enemy->radius + ballRadius + kEnemyMargin;
    return thing->kind == TrackThing::Kind::Hazard ? thing->halfWidth + ballRadius + kHazardMargin : kOrbReach + ballRadius;
}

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
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.along < b.along; });

    // The best worth of the road from each thing on, for each lane the ball is in when it gets
    // there; between two things the ball can move across by the distance between them. So a
    // harmful half of a gate far ahead does not keep the ball from the safe side of a post near.
    std::array<float, kLanes> worth{}, reachable{};
    float nextAlong = along + kLookAhead;
    for (size_t i = items.size(); i-- > 0;) {
        const Item& item = items[i];
        SlidingMax(worth, reachable, ReachLanes(nextAlong - item.along));
        worth = reachable;
        // Only the lanes a thing can touch change (gates: every lane).
        const int from = item.thing && item.thing->kind == TrackThing::Kind::Gate ? 0 : LaneAt(item.Side() - item.Reach(ballRadius)) - 1;
        const int to = item.thing && item.thing->kind == TrackThing::Kind::Gate ? kLanes - 1 : LaneAt(item.Side() + item.Reach(ballRadius)) + 1;
        if (item.thing) {
            const float w = Weight(item.thing->along - along);
            for (int j = std::max(from, 0); j <= std::min(to, kLanes - 1); ++j)
                worth[size_t(j)] += WeightedUtility(*item.thing, LaneX(j), w, score, startScore, playerScore, ballRadius);
        } else {
            for (int j = std::max(from, 0); j <= std::min(to, kLanes - 1); ++j)
                worth[size_t(j)] += EnemyUtility(*item.enemy, LaneX(j), along, score, ballRadius);
        }
        nextAlong = item.along;
    }

    // Where to be at the first thing, among the lanes the ball can reach by then.
    const float room = std::max(ReachLanes(nextAlong - along), 1) * kLaneStep + 1e-4f;
    LaneChoice best{current, -std::numeric_limits<float>::infinity()};
    for (int j = 0; j < kLanes; ++j) {
        const float x = LaneX(j);
        if (std::abs(x - current) > room) continue;
        const float u = worth[size_t(j)] - kStickiness * std::abs(x - current);
        if (u > best.utility) best = {x, u};
    }
    if (!std::isfinite(best.utility)) best = {std::clamp(current, -kSideRange, kSideRange), 0.f};
    return best;
}

void TrackCursor::Update(const pf::Vec3& point) {
    if (!index_ || index_->SegmentCount() == 0) return;
    const PathSamples& track = *index_->Path();
    const size_t segments = index_->SegmentCount();
    // Runs only move forward a few samples a frame; a jump (a sub-road's exit) is found by widening.
    const size_t from = segment_ > 4 ? segment_ - 4 : 0;
    SegmentPlace nearest;  // over the segments searched so far, from `from` to `searched`
    size_t searched = from;
    for (size_t window = 32;; window *= 4) {
        const size_t to = std::min(segments, segment_ + window);
        // A wider window adds segments after the ones searched: the first nearest stays unless
        // one of them is nearer.
        if (const SegmentPlace more = index_->Nearest(point, searched, to); more.dist2 < nearest.dist2) nearest = more;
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
    const PathFrame f = FrameAt(track, along_);
    side_ = glm::dot(point - f.position, f.right);
}
