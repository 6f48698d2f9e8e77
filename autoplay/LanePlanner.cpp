#include "autoplay/LanePlanner.h"

#include "runner/maps/MapObjectInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kOrbReach = 0.5f;        // an orb's trigger radius
constexpr float kHazardMargin = 0.35f;   // room kept from a hazard's edge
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
    const auto place = [&](TrackThing thing, const pf::Vec3& position) {
        const PathProjection p = Project(track, position);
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

float LanePlanner::Utility(float x, float along, int score, int startScore, int playerScore, float ballRadius,
                           const std::vector<MovingThing>& enemies, size_t first) const {
    float u = 0.f;
    for (size_t i = first; i < things_.size() && things_[i].along < along + kLookAhead; ++i) {
        const TrackThing& t = things_[i];
        const float w = Weight(t.along - along);
        switch (t.kind) {
            case TrackThing::Kind::Orb: {
                if (std::abs(x - t.side) >= kOrbReach + ballRadius) break;
                const int v = OrbValue(t.orb, startScore);
                // Aim at the orb's middle: a grazing touch is easily missed.
                const float centred = 1.f - 0.5f * std::abs(x - t.side) / (kOrbReach + ballRadius);
                if (score + v <= 0) u -= 400.f * w;
                else if (v > 0) u += 3.f * w * centred * (1.f + float(std::min(v, 50)) / 10.f);
                else u -= 8.f * w * (1.f + float(std::min(-v, 50)) / 10.f);
                break;
            }
            case TrackThing::Kind::Hazard:
                if (std::abs(x - t.side) < t.halfWidth + ballRadius + kHazardMargin) u -= 40.f * w;
                break;
            case TrackThing::Kind::Gate: {
                const bool left = x < 0.f;
                const ScoreHandleType type = left ? t.leftType : t.rightType;
                int operand = left ? t.leftScore : t.rightScore;
                if (type == ScoreHandleType::Plus || type == ScoreHandleType::Minus) operand += playerScore;
                const int after = AfterGate(type, operand, score);
                if (after <= 0) u -= 600.f * w;
                else u += 0.6f * w * float(std::clamp(after - score, -300, 300));
                if (std::abs(x) < kGateEdge) u -= 5.f * w;
                break;
            }
        }
    }
    for (const MovingThing& e : enemies) {
        if (e.along < along - kLookBehind || e.along > along + kLookAhead) continue;
        if (std::abs(x - e.side) >= e.radius + ballRadius + 0.2f) continue;
        const float w = Weight(e.along - along);
        const float centred = 1.f - 0.5f * std::abs(x - e.side) / (e.radius + ballRadius + 0.2f);
        u += e.score <= score ? 4.f * w * centred : -60.f * w;
    }
    return u;
}

LaneChoice LanePlanner::Choose(float along, float current, int score, int startScore, int playerScore,
                               float ballRadius, const std::vector<MovingThing>& enemies) const {
    const auto first = std::lower_bound(things_.begin(), things_.end(), along - kLookBehind,
                                        [](const TrackThing& t, float s) { return t.along < s; });
    const size_t start = size_t(first - things_.begin());
    LaneChoice best{current, -std::numeric_limits<float>::infinity()};
    const int lanes = int(std::lround(2.f * kSideRange / kLaneStep));
    for (int i = 0; i <= lanes; ++i) {
        const float x = -kSideRange + kLaneStep * float(i);
        const float u = Utility(x, along, score, startScore, playerScore, ballRadius, enemies, start) -
                        kStickiness * std::abs(x - current);
        if (u > best.utility) best = {x, u};
    }
    return best;
}

void TrackCursor::Update(const pf::Vec3& point) {
    if (!track_ || track_->Empty()) return;
    const std::vector<pf::Vec3>& pts = track_->points;
    // Runs only move forward a few samples a frame; a jump (a sub-road's exit) is found by widening.
    const size_t from = segment_ > 4 ? segment_ - 4 : 0;
    for (size_t window = 32;; window *= 4) {
        const size_t to = std::min(pts.size() - 1, segment_ + window);
        float best = std::numeric_limits<float>::infinity();
        size_t bestSegment = segment_;
        float bestT = 0.f;
        for (size_t i = from; i < to; ++i) {
            const pf::Vec3 ab = pts[i + 1] - pts[i];
            const float len2 = glm::dot(ab, ab);
            const float t = len2 > 1e-12f ? std::clamp(glm::dot(point - pts[i], ab) / len2, 0.f, 1.f) : 0.f;
            const pf::Vec3 q = pts[i] + ab * t;
            const float d2 = glm::dot(point - q, point - q);
            if (d2 < best) {
                best = d2;
                bestSegment = i;
                bestT = t;
            }
        }
        // Done when the nearest place is near and not at the window's far end (the run may be past it).
        const bool atEdge = bestSegment + 2 >= to;
        if ((best < 25.f && !atEdge) || to == pts.size() - 1) {
            segment_ = bestSegment;
            along_ = track_->distance[bestSegment] + (track_->distance[bestSegment + 1] - track_->distance[bestSegment]) * bestT;
            break;
        }
    }
    const PathFrame f = FrameAt(*track_, along_);
    side_ = glm::dot(point - f.position, f.right);
}
