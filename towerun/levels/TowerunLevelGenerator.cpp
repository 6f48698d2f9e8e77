/*
 * Makes a Towerun level from an index and a seed. A Builder lays the road first, then walks along
 * it placing one feature after another, each telling where the next may start, until the clear run
 * before the finish. Early levels teach one feature each; later ones mix them on longer, more
 * winding roads. The finished level is solved and validated, and a level that fails either test is
 * made again from another seed.
 */
#include "towerun/levels/TowerunLevelGenerator.h"

#include "runner/maps/TrackPath.h"
#include "towerun/levels/TowerunGeometry.h"
#include "towerun/levels/TowerunLevelValidator.h"
#include "towerun/levels/TowerunRoute.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

using namespace TowerunGeometry;
using TowerunRouting::kLaneX;

enum class Feature { Balls, Wall, Lava, Pit, Jump, Ice, Money, Raised, Spin };

// Read with the same index as kTaught below: entry i names the lesson that entry i places, so both
// change together.
constexpr const char* kTeaches[kTowerunTeachingLevels] = {
    "loose balls", "walls", "lava", "pits", "jump pads", "ice boxes", "road money", "raised roads", "spinning walls"};
constexpr Feature kTaught[kTowerunTeachingLevels] = {Feature::Balls, Feature::Wall,  Feature::Lava,
                                                     Feature::Pit,   Feature::Jump,  Feature::Ice,
                                                     Feature::Money, Feature::Raised, Feature::Spin};
constexpr float kWaypointStep = 20.f;
constexpr float kFirstFeature = 22.f;
constexpr float kFinishRun = 12.f;  // clear road before the finish

class Builder {
public:
    // The index takes part in the seed, so levels of one game seed differ from each other, while
    // the same index and seed repeat the same draws. Seed 1 with index 2 gives 1000003 + 15838 +
    // 17 = 1015858. Adding or reordering draws changes every level that follows from a seed.
    Builder(int index, uint64_t seed) : index_(index), rng_(seed * 1000003ull + uint64_t(index) * 7919ull + 17ull) {}

    TowerunLevelRecord Make() {
        const bool teaching = index_ < kTowerunTeachingLevels;
        // The first level after the teaching ones is 200 long and each later one 12 longer,
        // reaching the limit of 320 ten levels on. The bend below grows from 2 by 1 per level up
        // to 7.
        const float length = teaching ? 170.f : std::min(200.f + 12.f * float(index_ - kTowerunTeachingLevels), 320.f);
        MakeRoad(length, teaching ? 0.f : std::min(2.f + float(index_ - kTowerunTeachingLevels), 7.f));
        level_.teaches = teaching ? kTeaches[index_] : "everything";

        float along = kFirstFeature;
        const float end = road_.Length() - kFinishRun;
        int k = 0;
        // No feature starts within 12 units of end, which itself lies 12 before the end of the
        // road.
        while (along < end - 12.f) {
            Feature f = Feature::Balls;
            if (teaching) {
                // Balls first, then the lesson piece every other feature, balls between.
                f = (k % 2 == 1 || index_ == 0) ? kTaught[index_] : Feature::Balls;
                if (index_ == 0) f = Feature::Balls;
            } else {
                static constexpr Feature mix[] = {Feature::Balls, Feature::Wall,  Feature::Balls, Feature::Lava,
                                                  Feature::Pit,   Feature::Jump,  Feature::Ice,   Feature::Money,
                                                  Feature::Raised, Feature::Spin, Feature::Balls, Feature::Wall};
                // Opens with two groups of balls so the rider has a stack before any hazard. After
                // that the repeats in mix are weights: balls come up 3 times in 12, walls 2 in 12
                // and the others 1 in 12 each.
                f = k < 2 ? Feature::Balls : mix[Pick(0, int(std::size(mix)) - 1)];
            }
            along = Place(f, along, end);
            ++k;
        }
        level_.lastRoadPos = level_.road.back();
        return level_;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    int Lane() { return Pick(0, 2); }
    // 0 on the teaching levels, 1 on the first level after them, then one more per level.
    int Difficulty() const { return std::max(0, index_ - kTowerunTeachingLevels + 1); }

    // Puts a waypoint every 20 units; a length of 170 gives 20 to 160, as 180 would overshoot. The
    // sine has its value at z = 40 subtracted, so the bend begins at x = 0 there instead of
    // jumping sideways.
    void MakeRoad(float length, float bend) {
        const float phase = Uniform(0.f, 6.28f);
        for (float z = kWaypointStep; z <= length + 0.1f; z += kWaypointStep) {
            // Bends start after the first stretch so the start is always straight.
            const float x = z < 40.f ? 0.f : bend * std::sin(phase + z / 45.f) - bend * std::sin(phase + 40.f / 45.f);
            level_.road.push_back({x, 0.f, z});
        }
        // At reads this sampled road, so it has to exist before the first piece is placed.
        road_ = SampleCatmullRom(RoadWithStart(level_), 16);
    }

    // Puts a piece on the road at a distance along it and an offset to the side, turned with the
    // road. Raised counts balls of height: 2 lifts it by 3.8525.
    TowerunPieceData At(TowerunPieceType type, float along, float side, int raised = 0) {
        TowerunPieceData p;
        p.type = type;
        p.position = PointAt(road_, along, side, float(raised) * kPitch);
        p.rotation = EulerAt(road_, along);
        return p;
    }

    void Add(const TowerunPieceData& p) { level_.pieces.push_back(p); }

    // Spaces balls 3 units apart and returns the spot after the last: 3 balls from 30 stand at 30,
    // 33 and 36, and the result is 39.
    float Balls(float along, int lane, int count, int raised = 0) {
        for (int i = 0; i < count; ++i) Add(At(TowerunPieceType::StackBall, along + 3.f * float(i), kLaneX[lane], raised));
        return along + 3.f * float(count);
    }

    // Places one feature from `along`; returns where the next may start.
    float Place(Feature f, float along, float end) {
        const int d = Difficulty();
        switch (f) {
        case Feature::Balls: {
            const int lane = Lane();
            return Balls(along, lane, Pick(2, 4)) + Uniform(5.f, 9.f);
        }
        case Feature::Wall: {
            static constexpr WallType kinds[] = {WallType::OneLeft, WallType::OneMiddle, WallType::OneRight,
                                                 WallType::TwoLeft, WallType::TwoRight,  WallType::Three};
            TowerunPieceData w = At(TowerunPieceType::WallTowerun, along, 0.f);
            // At difficulty 0 the pick stops before Three, so the wall lesson always leaves a way
            // round.
            w.wallType = kinds[Pick(0, d > 0 ? 5 : 4)];
            // Up to 2 high at difficulty 0, 3 at 1, and 4 from 2 on.
            w.wallHeight = Pick(1, 2 + std::min(d, 2));
            // A full-width wall cannot be avoided, so it costs a single ball. The others cost one
            // ball or, with 0, as many as they are high.
            w.ballLost = w.wallType == WallType::Three ? 1 : (Pick(0, 1) ? 0 : 1);
            if (w.wallType == WallType::Three) w.wallHeight = std::min(w.wallHeight, 2);
            Add(w);
            // Balls just past the wall reward the lane that takes it.
            Balls(along + 6.f, Lane(), 2);
            return along + 18.f;
        }
        case Feature::Lava:
        case Feature::Pit: {
            const bool pit = f == Feature::Pit;
            TowerunPieceData p = At(pit ? TowerunPieceType::TheDeep : TowerunPieceType::LavarPool, along + 4.f, 0.f);
            // One pool in three spans the whole road and is kept shorter, 3 to 5 units, since it
            // cannot be steered around. The rest are 2 wide and sit on one lane.
            const bool full = Pick(0, 2) == 0;
            p.length = full ? Uniform(3.f, 5.f) : Uniform(5.f, 8.f);
            p.width = full ? 2.f * kRoadHalfWidth : 2.f;
            if (!full) p.position = PointAt(road_, along + 4.f, kLaneX[Lane()]);
            if (pit) p.fallDuration = Uniform(0.35f, 0.5f);
            else p.meltDuration = Uniform(0.3f, 0.45f);
            Add(p);
            // Counts the pool's length in, so a longer pool pushes the next feature further on.
            return along + p.length + 12.f;
        }
        case Feature::Jump: {
            TowerunPieceData pad = At(TowerunPieceType::JumpPadTowerun, along, 0.f);
            pad.width = 2.f * kRoadHalfWidth;
            pad.length = 2.f;
            pad.height = 2;
            Add(pad);
            // Something worth jumping: a full-width pool or a tall wall right after it.
            if (Pick(0, 1)) {
                TowerunPieceData lava = At(TowerunPieceType::LavarPool, along + 6.f, 0.f);
                lava.length = 5.f;
                lava.width = 2.f * kRoadHalfWidth;
                lava.meltDuration = 0.2f;
                Add(lava);
            } else {
                TowerunPieceData wall = At(TowerunPieceType::WallTowerun, along + 5.f, 0.f);
                wall.wallType = WallType::Three;
                // 3 high at difficulty 0, rising to 6 from difficulty 3.
                wall.wallHeight = 3 + std::min(d, 3);
                Add(wall);
            }
            return along + 22.f;
        }
        case Feature::Ice: {
            Add(At(TowerunPieceType::IceBox, along, kLaneX[Lane()]));
            return along + 10.f;
        }
        case Feature::Money: {
            const int lane = Lane();
            for (int i = 0; i < 4; ++i) Add(At(TowerunPieceType::MoneyOnRoad, along + 2.5f * float(i), kLaneX[lane]));
            return along + 16.f;
        }
        case Feature::Raised: {
            const float stretch = Uniform(24.f, 34.f);
            // The step goes up after the balls below, 10 units on for height 1 and 13 for height
            // 2. The 14 covers either, so the drop still comes before end; without that room plain
            // balls are placed instead.
            if (along + stretch + 14.f > end) return Place(Feature::Balls, along, end);
            // Balls to pay for the step first.
            const int height = Pick(1, d > 1 ? 2 : 1);
            // One ball more than the step takes, all on one lane.
            along = Balls(along, Lane(), height + 1) + 4.f;
            // The range, the step wall at its start and the drop at its end must share the same
            // height and positions.
            HighRoadData h{along, along + stretch, height};
            level_.highRoads.push_back(h);
            TowerunPieceData step = At(TowerunPieceType::WallTowerun, along, 0.f);
            step.wallType = WallType::Three;
            step.isHighRoad = true;
            step.wallHeight = height;
            step.ballLost = height;
            Add(step);
            // These balls lie on the raised road, so they are lifted by its height.
            Balls(along + 6.f, Lane(), 3, height);
            TowerunPieceData drop = At(TowerunPieceType::EndHighRoad, along + stretch, 0.f, height);
            drop.fallHeight = height;
            Add(drop);
            return along + stretch + 8.f;
        }
        case Feature::Spin: {
            const int lane = Lane();
            TowerunPieceData spin = At(TowerunPieceType::SpinCircle, along, lane == 1 ? 0.f : (lane == 0 ? -2.2f : 2.2f));
            spin.radius = 1.f;
            spin.spinDuration = Uniform(2.f, 4.f);
            Add(spin);
            return along + 14.f;
        }
        }
        return along + 10.f;
    }

    int index_;
    std::mt19937_64 rng_;
    TowerunLevelRecord level_;
    PathSamples road_;
};

}  // namespace

// Needs a route that wins with at least 3 balls left as well as a level the validator accepts, so
// a level that can barely be finished is also made again.
TowerunLevelRecord GenerateTowerunLevel(int index, uint64_t seed) {
    // A level the validator refuses (too few balls for its hazards) is made again from the next seed.
    for (uint64_t attempt = 0;; ++attempt) {
        TowerunLevelRecord level = Builder(index, seed + attempt * 101ull).Make();
        const TowerunRoute route = TowerunRouting::Solve(level);
        const bool comfortable = route.winnable && route.finalStack >= 3;
        if (comfortable && ValidateTowerunLevel(level).empty()) return level;
        // Ends the search after attempt 501 and returns that level as it is, so callers cannot
        // take the result as proven winnable.
        if (attempt > 500) return level;  // the validator will name the problem
    }
}
