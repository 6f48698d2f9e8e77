/*
 * Works out whether a stack of balls can get through a Towerun level, and which of three lanes to
 * ride at each point. Each piece is reduced to an effect with a place along the road, a sideways
 * span and a change in the ball count. The effects are sorted along the road and bundled into
 * groups, and a walk over the groups keeps one best state per lane. The chosen lanes are then read
 * back from the last group to the first.
 */
#include "towerun/levels/TowerunRoute.h"

#include "runner/maps/TrackPath.h"
#include "towerun/levels/TowerunGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace TowerunRouting {
namespace {

using namespace TowerunGeometry;

constexpr float kSensorDepth = 1.f;      // the rider's contact box along the road
// 15 × 0.75 = 11.25 units of road pass under one jump.
constexpr float kJumpReach = kRunSpeed * kJumpSeconds;
constexpr float kIceBoxHalfWidth = 1.f;

// What one piece does to a rider in a lane, seen from the road.
struct Effect {
    // The near edge for lava and pits, the piece's own place for the rest; sorting, grouping and
    // the in-air test all go by it.
    float along = 0.f;
    float centre = 0.f, half = 0.f;  // across the road
    enum Kind { Gain, Loss, Pit, Jump, None } kind = None;
    int amount = 0;                  // balls gained or lost
    // The rider's own width counts: a loose ball is touched up to 0.8375 + 0.55 = 1.3875 to either
    // side of it.
    bool Covers(float x) const { return std::abs(x - centre) < half + kSensorHalfWidth; }
};

Effect EffectOf(const TowerunPieceData& p, const PathSamples& road) {
    const PathProjection at = Project(road, p.position);
    Effect e;
    e.along = at.along;
    e.centre = at.side;
    switch (p.type) {
    case TowerunPieceType::StackBall:
        e.kind = Effect::Gain, e.amount = 1, e.half = kBallRadius;
        break;
    case TowerunPieceType::IceBox:
        e.kind = Effect::Gain, e.amount = 2, e.half = kIceBoxHalfWidth;
        break;
    case TowerunPieceType::WallTowerun: {
        const WallSpan span = SpanOf(p.wallType);
        e.centre = at.side + span.centre;
        e.half = 0.5f * span.width;
        // A wall with no height does nothing, even when ballLost is set.
        e.kind = p.wallHeight > 0 ? Effect::Loss : Effect::None;
        e.amount = p.ballLost > 0 ? p.ballLost : p.wallHeight;
        break;
    }
    case TowerunPieceType::SpinCircle:
        // One ball across the full reach of the arms, whatever angle they have turned to.
        e.kind = Effect::Loss, e.amount = 1, e.half = p.radius + 0.3f;
        break;
    case TowerunPieceType::LavarPool:
    case TowerunPieceType::TheDeep: {
        const bool pit = p.type == TowerunPieceType::TheDeep;
        const float perBall = pit ? p.fallDuration : p.meltDuration;
        e.along = at.along - 0.5f * p.length;
        e.half = 0.5f * p.width;
        if (perBall > 1e-4f) {
            e.kind = Effect::Loss;
            e.amount = BallsLostIn(p.length, perBall, pit);
        }
        break;
    }
    case TowerunPieceType::JumpPadTowerun:
        e.kind = Effect::Jump, e.half = 0.5f * p.width;
        break;
    default: break;  // coins, raised-road ends and carried walls change no ball count
    }
    return e;
}

struct State {
    int stack = -1;          // -1: no way to be here
    float jumpUntil = -1.f;  // the rider is in the air up to this arc length
};

bool Better(const State& a, const State& b) {
    return a.stack > b.stack || (a.stack == b.stack && a.jumpUntil > b.jumpUntil);
}

}  // namespace

int BallsLostIn(float length, float secondsPerBall, bool pit) {
    if (secondsPerBall <= 1e-4f) return 0;
    const float t = (length + kSensorDepth) / kRunSpeed;
    // A length of 6 at 0.2 s per ball gives t = 7 / 15 = 0.467 s, so two whole intervals; the
    // 0.067 s left is under half an interval and adds nothing. Lava takes 2, a pit 3 because it
    // takes one on entry.
    const int whole = int(std::floor(t / secondsPerBall));
    const float rest = t - float(whole) * secondsPerBall;
    return (pit ? 1 : 0) + whole + (rest > 0.5f * secondsPerBall ? 1 : 0);
}

TowerunRoute Solve(const TowerunLevelRecord& level, int startStack) {
    TowerunRoute route;
    const PathSamples road = SampleCatmullRom(RoadWithStart(level), 16);
    if (road.Empty()) return route;

    std::vector<Effect> effects;
    for (const TowerunPieceData& p : level.pieces) {
        Effect e = EffectOf(p, road);
        if (e.kind != Effect::None) effects.push_back(e);
    }
    std::stable_sort(effects.begin(), effects.end(), [](const Effect& a, const Effect& b) { return a.along < b.along; });

    // Groups of pieces that act together; each group is one decision.
    std::vector<std::pair<size_t, size_t>> groups;
    // Distance is measured from the group's first effect, not the previous one, so a long chain of
    // close pieces still splits.
    for (size_t i = 0; i < effects.size();) {
        size_t j = i + 1;
        while (j < effects.size() && effects[j].along - effects[i].along < kGroupDistance) ++j;
        groups.emplace_back(i, j);
        i = j;
    }

    std::vector<std::array<State, 3>> table(groups.size());
    std::vector<std::array<int, 3>> from(groups.size(), {-1, -1, -1});
    // The run starts in lane index 1; the other two are unreachable until a lane change.
    std::array<State, 3> current{State{}, State{startStack, -1.f}, State{}};
    float lastAlong = 0.f;
    for (size_t g = 0; g < groups.size(); ++g) {
        const float along = effects[groups[g].first].along;
        const float gap = along - lastAlong;
        std::array<State, 3> next{};
        for (int to = 0; to < 3; ++to)
            for (int at = 0; at < 3; ++at) {
                State s = current[size_t(at)];
                if (s.stack < 1) continue;
                const int lanes = std::abs(to - at);
                // One lane over needs 5 units since the last group, two lanes need 9.
                if (lanes > 0 && gap < 1.f + 4.f * float(lanes)) continue;
                const float x = kLaneX[to];
                bool dead = false;
                for (size_t k = groups[g].first; k < groups[g].second && !dead; ++k) {
                    const Effect& e = effects[k];
                    if (!e.Covers(x)) continue;
                    // A jump at 40 lasts to 51.25; until then gains, losses and further pads are
                    // all passed over.
                    const bool inAir = e.along <= s.jumpUntil;
                    if (e.kind == Effect::Gain) {
                        if (!inAir) s.stack += e.amount;
                    } else if (e.kind == Effect::Jump) {
                        if (!inAir) s.jumpUntil = e.along + kJumpReach;
                    } else if (!inAir) {
                        // At least one ball must remain: a loss of 3 ends a stack of 3 but leaves
                        // 1 of 4.
                        if (e.amount >= s.stack) dead = true;
                        else s.stack -= e.amount;
                    }
                }
                if (dead) continue;
                if (Better(s, next[size_t(to)])) {
                    next[size_t(to)] = s;
                    from[g][size_t(to)] = at;
                }
            }
        table[g] = next;
        current = next;
        lastAlong = along;
    }

    int best = -1;
    for (int lane = 0; lane < 3; ++lane)
        if (current[size_t(lane)].stack >= 1 && (best < 0 || Better(current[size_t(lane)], current[size_t(best)]))) best = lane;
    if (groups.empty()) {
        route.winnable = startStack >= 1;
        route.finalStack = startStack;
        return route;
    }
    if (best < 0) return route;
    route.winnable = true;
    route.finalStack = current[size_t(best)].stack;
    route.steps.resize(groups.size());
    // Each `from` entry names the lane held at the group before, so the steps can only be filled
    // backwards.
    for (size_t g = groups.size(); g-- > 0;) {
        route.steps[g] = {effects[groups[g].first].along, best, table[g][size_t(best)].stack};
        best = from[g][size_t(best)];
    }
    return route;
}

}  // namespace TowerunRouting
