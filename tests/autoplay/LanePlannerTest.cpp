// The bot's look-ahead: which side it steers to for what lies ahead, and its progress along a track.
#include "autoplay/LanePlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using pf::Vec3;

// A straight road along z from 0 to 300: a piece's z is its distance along the track and its x is
// its side, right being positive. The cases can therefore be read as plain coordinates.
PathSamples Straight() { return SampleCatmullRom(std::vector<Vec3>{{0, 0, 0}, {0, 0, 300}}, 8); }

MapObjectData Piece(MapObjectType type, float x, float z) {
    MapObjectData d;
    d.mapObjectType = type;
    d.position = {x, 0.6f, z};
    return d;
}

// The left half of a gate lies on the negative sides and the right half on the positive ones.
PlusMinusMultipleDivideData Gate(ScoreHandleType left, int l, ScoreHandleType right, int r, float z) {
    PlusMinusMultipleDivideData g;
    g.position = {0, 0, z};
    g.leftType = left, g.leftScore = l, g.rightType = right, g.rightScore = r;
    return g;
}

constexpr float kBallRadius = 0.65f;

// Stricter than ==: it tells -0 from 0, and a NaN equals itself when its bits are the same.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(LanePlanner, SteersForWhatLiesAhead) {
    using T = MapObjectType;
    using S = ScoreHandleType;
    struct Case {
        const char* what;
        std::vector<MapObjectData> pieces;
        std::vector<PlusMinusMultipleDivideData> gates;
        int score;
        float minSide, maxSide;  // the choice lies in this range
    };
    // The gate cases follow from the scores. At 5, doubling gives 10 on the left against 5 - 3 = 2
    // on the right. At 9, dividing by 3 leaves 3 on the left against 10 on the right. At 10, the
    // left gives 11 while the right takes 20 and ends at 0. Bounds of -99 and 99 leave the range
    // open.
    const Case cases[] = {
        {"a blue orb on the right", {Piece(T::Orb_blue, 1.9f, 20)}, {}, 5, 0.8f, 2.85f},
        {"a blue orb on the left", {Piece(T::Orb_blue, -1.9f, 20)}, {}, 5, -2.85f, -0.8f},
        {"a red orb in the middle, blue on the left", {Piece(T::Orb_Red, 0, 15), Piece(T::Orb_blue, -1.9f, 15)}, {}, 5,
         -2.85f, -0.9f},
        {"a post in the middle", {Piece(T::tru_can_static, 0, 18)}, {}, 5, -99.f, 99.f},  // checked below: clear of it
        {"a row of orbs, red in the centre", {Piece(T::xanh_do_vang, 0, 20)}, {}, 5, -99.f, 99.f},
        {"a doubling gate on the left", {}, {Gate(S::Multiple, 2, S::Minus, 3, 20)}, 5, -2.85f, -0.35f},
        {"a dividing gate on the left", {}, {Gate(S::Divide, 3, S::Plus, 1, 20)}, 9, 0.35f, 2.85f},
        {"a gate that would end the run", {}, {Gate(S::Plus, 1, S::Minus, 20, 20)}, 10, -2.85f, -0.35f},
        {"a yellow orb far off and a hazard near on the same side",
         {Piece(T::Orb_yellow, 2.f, 28), Piece(T::Chuy_gai, 2.f, 6)}, {}, 5, -99.f, 99.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapRecord map;
        map.mapObjectDatas = c.pieces;
        map.plusMinusMultipleDivideList = c.gates;
        const LanePlanner planner(map, Straight());
        const LaneChoice choice = planner.Choose(0.f, 0.f, c.score, 1, 0, kBallRadius, {});
        EXPECT_GE(choice.side, c.minSide);
        EXPECT_LE(choice.side, c.maxSide);
        // The small allowance takes up rounding in the position of the outermost lane.
        EXPECT_LE(std::abs(choice.side), LanePlanner::kSideRange + 1e-4f);
        // Only near things are held to a clearance: hazards closer than 10 and red orbs closer
        // than 25. A red orb then needs 0.5 + 0.65 = 1.15 between its centre and the chosen side.
        for (const TrackThing& t : planner.Things()) {
            if (t.kind == TrackThing::Kind::Hazard && t.along < 10.f) {
                EXPECT_GE(std::abs(choice.side - t.side), t.halfWidth + kBallRadius) << "hits the hazard";
            } else if (t.kind == TrackThing::Kind::Orb && t.orb == T::Orb_Red && t.along < 25.f) {
                EXPECT_GE(std::abs(choice.side - t.side), 0.5f + kBallRadius) << "takes the red orb";
            }
        }
    }
}

TEST(LanePlanner, EnemyBallsAreEatenWhenSmallerAndAvoidedWhenBigger) {
    const LanePlanner planner(MapRecord{}, Straight());
    const MovingThing small{15.f, 1.5f, 0.7f, 3};
    const MovingThing big{15.f, 1.5f, 0.9f, 40};
    // The two widths add up to 0.7 + 0.65 = 1.35, so a side within 1.3 of the small ball still
    // touches it.
    EXPECT_NEAR(planner.Choose(0.f, 0.f, 10, 1, 0, kBallRadius, {small}).side, 1.5f, 1.3f);
    const float away = planner.Choose(0.f, 1.5f, 10, 1, 0, kBallRadius, {big}).side;
    // The bot starts right behind the big ball, at 1.5, and has to leave. The clearance is 0.9 +
    // 0.65 + 0.2 = 1.75, which means a side of -0.25 or further left, or 3.25 or further right.
    EXPECT_GE(std::abs(away - 1.5f), 0.9f + kBallRadius + 0.2f);
}

// The look-ahead written out plainly: every lane of every row, each lane's best within reach
// found by looking at every lane in reach, and every lane weighed for the pick.
constexpr float kMoveCost = 0.02f;  // what leaving the current side costs per unit across

// Works backwards from the farthest item to the nearest. After an item is handled, worth[j] is the
// best total for meeting it in lane j and then going on within reach. Every item is weighed with
// the score held now, not with the one earlier gates would leave.
LaneChoice PlainChoose(const LanePlanner& planner, float along, float current, int score, int startScore, int playerScore,
                       float ballRadius, const std::vector<MovingThing>& enemies) {
    using P = LanePlanner;
    // Exactly one of thing and enemy is set; the other is null, and the weighing below picks its
    // function by that.
    struct Item {
        float along;
        const TrackThing* thing;
        const MovingThing* enemy;
    };
    std::vector<Item> items;
    for (const TrackThing& t : planner.Things())
        if (t.along >= along - P::kLookBehind && t.along < along + P::kLookAhead) items.push_back({t.along, &t, nullptr});
    // The far edge of the window counts for enemies but not for track things. The planner has to
    // draw both edges the same way for the results to agree exactly.
    for (const MovingThing& e : enemies)
        if (e.along >= along - P::kLookBehind && e.along <= along + P::kLookAhead) items.push_back({e.along, nullptr, &e});
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.along < b.along; });
    // How many whole lanes the ball can cross over a gap. The fraction is cut off, so a lane
    // reached only in part does not count, and a negative gap gives 0.
    const auto reachLanes = [](float gap) { return int(std::max(0.f, gap) * P::kSideReachPerUnit / P::kLaneStep); };
    const auto laneX = [](int j) { return -P::kSideRange + P::kLaneStep * float(j); };
    std::vector<float> worth(size_t(P::kLanes), 0.f);
    // With no item beyond it, the farthest one is measured against the end of the window.
    float nextAlong = along + P::kLookAhead;
    // The test comes before the decrement, so the unsigned index runs from the last item down to 0
    // and an empty list skips the loop.
    for (size_t i = items.size(); i-- > 0;) {
        const int r = reachLanes(nextAlong - items[i].along);
        // The spread needs an array of its own. Written into worth directly, a good value could be
        // picked up again by the next lane and wander further than r lanes.
        std::vector<float> spread(worth.size());
        for (int j = 0; j < P::kLanes; ++j) {
            float best = worth[size_t(j)];
            for (int k = std::max(0, j - r); k <= std::min(P::kLanes - 1, j + r); ++k) best = std::max(best, worth[size_t(k)]);
            spread[size_t(j)] = best;
        }
        worth = spread;
        for (int j = 0; j < P::kLanes; ++j)
            worth[size_t(j)] += items[i].thing
                                    ? P::ThingUtility(*items[i].thing, laneX(j), along, score, startScore, playerScore, ballRadius)
                                    : P::EnemyUtility(*items[i].enemy, laneX(j), along, score, ballRadius);
        nextAlong = items[i].along;
    }
    // After the loop nextAlong is the nearest item, or the window's end when there was none. At
    // least one lane of movement is allowed even when that item is level with the ball or behind
    // it; the small extra takes up rounding.
    const float room = float(std::max(reachLanes(nextAlong - along), 1)) * P::kLaneStep + 1e-4f;
    LaneChoice best{current, -std::numeric_limits<float>::infinity()};
    for (int j = 0; j < P::kLanes; ++j) {
        const float distance = std::abs(laneX(j) - current);
        // The cost of moving breaks ties between equally good lanes in favour of the nearer one.
        // On a bare road it keeps the ball close to where it is.
        const float u = worth[size_t(j)] - kMoveCost * distance;
        // The strict comparison keeps the first of equal lanes, the leftmost, since the lanes run
        // from left to right.
        if (!(distance > room) && u > best.utility) best = {laneX(j), u};
    }
    // A ball so far off the road that no lane is within reach has no pick yet; it gets the nearest
    // side in range, with a worth of 0.
    if (!std::isfinite(best.utility)) best = {std::clamp(current, -P::kSideRange, P::kSideRange), 0.f};
    return best;
}

TEST(LanePlanner, ChoosesWhatThePlainLookAheadChooses) {
    using T = MapObjectType;
    using S = ScoreHandleType;
    const T pieces[] = {T::Orb_blue, T::Orb_yellow, T::Orb_Red, T::xanh_do_vang, T::tru_can_static, T::Chuy_gai, T::Bumper};
    const S ops[] = {S::Plus, S::Minus, S::Multiple, S::Divide};
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(0.f, 1.f);
        // Crowded stretches, bare ones (the window often holds nothing) and things side by side.
        MapRecord map;
        // About one step in seven leaves a gap of up to 40, and the others are under 3, which sets
        // things almost side by side.
        for (float z = 5.f; z < 290.f; z += u(rng) < 0.15f ? 40.f * u(rng) : 3.f * u(rng)) {
            if (u(rng) < 0.15f) {
                map.plusMinusMultipleDivideList.push_back(Gate(ops[rng() % 4], int(rng() % 12), ops[rng() % 4], int(rng() % 12), z));
            } else {
                // A fifth of the pieces sit on multiples of 0.15, from -19 * 0.15 = -2.85 to 2.85,
                // and the rest anywhere from -3.2 to 3.2. The cast to int comes before the
                // subtraction because the generator's values are unsigned and could not go below
                // 0.
                const float x = u(rng) < 0.2f ? 0.15f * float(int(rng() % 39) - 19) : -3.2f + 6.4f * u(rng);
                map.mapObjectDatas.push_back(Piece(pieces[rng() % std::size(pieces)], x, z));
            }
        }
        const LanePlanner planner(map, Straight());
        // A run: the side chosen is the next call's current, as the bot steers; now and then
        // enemy balls about, a score that changes, a side far off the road.
        float current = 0.f;
        int score = 1 + int(rng() % 30);
        for (float along = 0.f; along < 285.f; along += 0.05f + 0.4f * u(rng)) {
            std::vector<MovingThing> enemies;
            if (u(rng) < 0.3f)
                for (int k = int(rng() % 4); k-- > 0;)
                    enemies.push_back({along - 2.f + 34.f * u(rng), -3.f + 6.f * u(rng), 0.4f + 0.6f * u(rng), int(rng() % 40)});
            if (u(rng) < 0.05f) score = int(rng() % 60);
            // Now and then the ball is moved: to 7, to somewhere from 14 to 22, or to a side
            // between -3.1 and 0. The large values exercise the case where no lane is near.
            if (u(rng) < 0.03f) current = u(rng) < 0.3f ? 7.f : u(rng) < 0.5f ? 14.f + 8.f * u(rng) : -3.1f * u(rng);
            const int startScore = 1 + int(rng() % 4), playerScore = int(rng() % 3);
            const float radius = 0.5f + 0.3f * u(rng);
            const LaneChoice want = PlainChoose(planner, along, current, score, startScore, playerScore, radius, enemies);
            const LaneChoice got = planner.Choose(along, current, score, startScore, playerScore, radius, enemies);
            // The side has to match to the last bit because it feeds the next call, where a tiny
            // difference could grow into another lane.
            ASSERT_TRUE(SameBits(want.side, got.side) && want.utility == got.utility)
                << "at " << along << " from " << current << ": " << want.side << " (" << want.utility << ") vs " << got.side
                << " (" << got.utility << ")";
            current = got.side;
        }
    }
}

TEST(LanePlanner, GateOutcomesFollowTheGateRules) {
    using S = ScoreHandleType;
    struct Case {
        S type;
        int operand, score, after;
    };
    // Minus stops at 0, so 5 - 6 gives 0. Divide rounds up: 10 / 3 gives 4, 7 / 2 gives 4 and 1 /
    // 2 stays 1, so dividing never ends a run here. A divisor of 0 leaves the score as it was.
    const Case cases[] = {{S::Plus, 8, 5, 13},     {S::Minus, 6, 5, 0},     {S::Multiple, 3, 4, 12}, {S::Multiple, 3, 0, 0},
                          {S::Divide, 3, 10, 4},   {S::Divide, 3, 12, 4},   {S::Divide, 2, 7, 4},    {S::Divide, 2, 1, 1},
                          {S::Divide, 2, 9, 5},    {S::Divide, 0, 9, 9}};
    for (const Case& c : cases) EXPECT_EQ(LanePlanner::AfterGate(c.type, c.operand, c.score), c.after);
    EXPECT_EQ(LanePlanner::OrbValue(MapObjectType::Orb_blue, 4), 1);
    EXPECT_EQ(LanePlanner::OrbValue(MapObjectType::Orb_yellow, 4), 8);
    EXPECT_EQ(LanePlanner::OrbValue(MapObjectType::Orb_Red, 4), -4);
}

TEST(LanePlanner, GroupOrbsArePlacedAcrossTheRoadByTheirSlots) {
    MapRecord map;
    map.mapObjectDatas = {Piece(MapObjectType::Vang_do_xanh, 0, 50)};
    const LanePlanner planner(map, Straight());
    // One group piece becomes three things at the same distance. The count is asserted because the
    // sides are read by index below.
    ASSERT_EQ(planner.Things().size(), 3u);
    std::vector<float> sides;
    for (const TrackThing& t : planner.Things()) {
        EXPECT_NEAR(t.along, 50.f, 1e-3f);
        sides.push_back(t.side);
    }
    // Sorted so that the check does not depend on the order in which the planner lists the slots.
    std::sort(sides.begin(), sides.end());
    EXPECT_NEAR(sides[0], -1.9f, 1e-3f);
    EXPECT_NEAR(sides[2], 1.9f, 1e-3f);
}

TEST(TrackCursor, FollowsAPointAlongACurvedTrack) {
    std::vector<Vec3> points;
    for (int i = 0; i <= 40; ++i) points.push_back({40.f * std::sin(float(i) * 0.1f), 0.f, 10.f * float(i)});
    const PathSamples track = SampleCatmullRom(points, 16);
    TrackCursor cursor(&track);
    for (float s = 0.f; s < track.Length(); s += 0.25f) {
        const PathFrame f = FrameAt(track, s);
        // The point lies 1.5 to the right of the track, so the cursor has to find its distance
        // from a point that is not on the line itself.
        cursor.Update(f.position + f.right * 1.5f);
        ASSERT_NEAR(cursor.Along(), s, 0.05f);
        ASSERT_NEAR(cursor.Side(), 1.5f, 0.05f);
    }
    // A jump ahead (an exit from a side road) is found too.
    TrackCursor late(&track);
    // A fresh cursor has no earlier place near this point, so a search of only the next few
    // segments would miss it.
    late.Update(FrameAt(track, track.Length() * 0.8f).position);
    EXPECT_NEAR(late.Along(), track.Length() * 0.8f, 0.05f);
}

// The side a cursor reports is the one the frame at its place gives, to the bit: the axes it keeps
// belong to the segment it stands on, whichever cursor of the track (a copy, a probe) kept them.
TEST(TrackCursor, ItsSideIsTheFramesSideAtItsPlace) {
    std::vector<Vec3> points;
    for (int i = 0; i <= 30; ++i) points.push_back({25.f * std::sin(float(i) * 0.2f), 2.f * std::sin(float(i) * 0.5f), 8.f * float(i)});
    PathSamples track = SampleCatmullRom(points, 16);
    // A stretch of repeated samples: their frame's axes come from the samples around them.
    track.points.insert(track.points.begin() + 100, 3, track.points[100]);
    track.distance.insert(track.distance.begin() + 100, 3, track.distance[100]);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-3.f, 3.f), back(-3.f, 0.5f);
    const auto check = [&](TrackCursor& c, float s) {
        const PathFrame at = FrameAt(track, s);
        const Vec3 point = at.position + at.right * across(rng) + at.up * 0.5f;
        c.Update(point);
        // The frame is taken at the distance the cursor reports, not at s, since the two may
        // differ slightly and the comparison is exact.
        const PathFrame f = FrameAt(track, c.Along());
        const float want = glm::dot(point - f.position, f.right), got = c.Side();
        // A failed ASSERT leaves only this lambda, so the loop below still goes on to the later
        // places.
        ASSERT_EQ(std::memcmp(&want, &got, sizeof got), 0) << "at " << s << ": " << got << " vs " << want;
    };
    TrackCursor cursor(&track);
    for (float s = 0.f; s < track.Length(); s += 0.37f) {
        check(cursor, s);
        TrackCursor probe = cursor;  // from the cursor's place, on what it kept
        // Moves the copy to somewhere from 3 behind to 0.5 ahead. The cursor itself stays where it
        // was, so the next step also shows that the copy did not disturb what it keeps.
        check(probe, s + back(rng));
    }
}

}  // namespace
