// Run speed: the knock-back's multiplier profile, when speed-ups and slow-downs are refused, the
// power boost's countdown, and the tri-path lanes.
#include "RunnerFixture.h"

#include "runner/PlayerRunningState.h"

#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using runnertest::Runner;

// Starts each test from a steady run at multiplier 1, then calls an effect directly on the running
// state and reads the multiplier as frames pass. Effects meet in that one multiplier: a
// knock-back, speed zone, bumper, power boost or lane drives it for a time, and it then returns to
// 1, mostly through a smoothing of 0.72 seconds. Record advances the game, and ScaledFrames turns
// a duration into the frames to pass to it. Checks at the end of an effect add a few frames for
// rounding.
class Speed : public Runner {
protected:
    void SetUp() override {
        BuildScene([](GameData& d) { d.level = 1; });
        StartRun();
        RunPastSlowStart();
        // The expected values all start from 1, so a run still in its slow start would spoil every
        // test.
        ASSERT_FLOAT_EQ(Running().RunMultiplier(), 1.f);
    }
    float M() { return Running().RunMultiplier(); }
    // The multiplier after each of `frames` frames.
    std::vector<float> Record(int frames) {
        std::vector<float> values;
        for (int i = 0; i < frames; ++i) {
            backend.Step();
            values.push_back(M());
        }
        return values;
    }
};

TEST_F(Speed, AKnockBackRollsBackFastestAtFirstThenClimbsBackToExactlyOne) {
    Running().KnockBack();
    EXPECT_TRUE(Running().isKnockingBack);
    EXPECT_FLOAT_EQ(M(), -1.4f);
    EXPECT_FLOAT_EQ(Running().curHumanFollowTween.TimeScale(), -1.4f);  // the rider copies it

    // The first value is taken before any step, so values[k] is the multiplier after k frames.
    std::vector<float> values{M()};
    for (float v : Record(40)) values.push_back(v);
    const float dt = pf::HeadlessBackend::kFrameTime * pf::Time().timeScale;
    // The index of the first frame at or past 0.28 seconds. With a dt of 0.025, 0.28 / 0.025 =
    // 11.2 gives 12: frames 0 to 11 roll back and frame 12 starts the climb.
    const int backRoll = int(std::ceil(0.28f / dt));

    for (int k = 0; k < backRoll; ++k) {
        SCOPED_TRACE(testing::Message() << "back-roll frame " << k);
        EXPECT_LT(values[size_t(k)], -0.4f);
        // Frame 0 has no frame before it to compare with.
        if (k > 0) {
            EXPECT_GT(values[size_t(k)], values[size_t(k) - 1]);
        }
    }
    EXPECT_NEAR(values[size_t(backRoll) - 1], -0.45f, 0.03f);  // where the back-roll ends
    EXPECT_FLOAT_EQ(values[size_t(backRoll)], -0.1f);          // the climb starts here
    // The same count for the climb: with a dt of 0.025, 4.8 gives 5 frames. The last of them is
    // still near 0.5, and the next one jumps to exactly 1.
    const int climb = int(std::ceil(0.12f / dt));
    for (int j = 1; j < climb; ++j) {
        EXPECT_GT(values[size_t(backRoll + j)], values[size_t(backRoll + j - 1)]);
    }
    EXPECT_NEAR(values[size_t(backRoll + climb - 1)], 0.5f, 0.06f);
    EXPECT_FLOAT_EQ(values[size_t(backRoll + climb)], 1.f);
    EXPECT_FLOAT_EQ(values.back(), 1.f);
    EXPECT_FALSE(Running().isKnockingBack);
}

TEST_F(Speed, AKnockBackCarriesTheBallBackwardsAlongTheTrack) {
    const float zBefore = player->transform->Position().z;
    Running().KnockBack();
    Record(10);
    EXPECT_LT(player->transform->Position().z, zBefore - 1.f);
    // Together with the first 10 this makes 40 frames, the length after which the test above finds
    // the multiplier back at 1.
    Record(30);
    const float zAfter = player->transform->Position().z;
    Record(10);
    EXPECT_GT(player->transform->Position().z, zAfter);  // and on again at full speed
}

TEST_F(Speed, ASecondKnockBackRestartsTheProfileAndOneDuringASlowDownEndsIt) {
    Running().SlowDown(0.62f);
    EXPECT_TRUE(Running().isSlowDown);
    Record(5);
    Running().KnockBack();
    EXPECT_FALSE(Running().isSlowDown);
    EXPECT_FALSE(Running().curSlowDownTween.IsActive());
    Record(5);
    // The profile must have moved on from −1.4 first, or the second knock-back's return to −1.4
    // would prove nothing.
    EXPECT_GT(M(), -1.4f);
    Running().KnockBack();
    EXPECT_FLOAT_EQ(M(), -1.4f);
    Record(60);
    EXPECT_FLOAT_EQ(M(), 1.f);  // nothing smooths afterwards: it simply ends at 1
}

struct RefusalCase {
    const char* name;
    // Starts the effect that must keep a speed zone out; a plain function pointer, so the lambdas
    // cannot capture.
    void (*during)(PlayerRunningState&);
};

class SpeedupRefused : public Speed, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SpeedupRefused, DuringTheGivenEffectASpeedZoneDoesNothing) {
    Data().boostLevel = 1;
    GetParam().during(Running());
    // Read after the effect has begun, because a knock-back sets the multiplier to −1.4 at once.
    // No frame passes before the second reading, so any change comes from Speedup.
    const float before = M();
    Running().Speedup(3.5f);
    EXPECT_FALSE(Running().curSpeedupTween.IsActive());
    EXPECT_FLOAT_EQ(M(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, SpeedupRefused,
    testing::Values(RefusalCase{"PowerBoost", [](PlayerRunningState& r) { r.PowerBoost(); }},
                    RefusalCase{"KnockBack", [](PlayerRunningState& r) { r.KnockBack(); }}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(Speed, ASpeedZoneRaisesTheMultiplierToItsTargetThenSmoothsBack) {
    Running().Speedup(1.f);
    ASSERT_TRUE(Running().curSpeedupTween.IsActive());
    EXPECT_TRUE(Ball().speedupPart->IsPlaying());
    Record(ScaledFrames(0.6f));
    EXPECT_GE(M(), PlayerRunningState::kSpeedupTarget - 1e-4f);
    EXPECT_LT(M(), PlayerRunningState::kSpeedupTarget + 0.05f);
    // 0.6 and 0.4 make up the full second of the zone; only then does the smoothing take over.
    Record(ScaledFrames(0.4f) + 2);
    EXPECT_FALSE(Running().curSpeedupTween.IsActive());
    EXPECT_TRUE(Running().curSmoothTween.IsActive());
    Record(ScaledFrames(0.72f) + 2);
    EXPECT_FLOAT_EQ(M(), 1.f);
    EXPECT_FALSE(Ball().speedupPart->IsPlaying());
}

TEST_F(Speed, ASpeedZoneAboveItsTargetKeepsTheMultiplierUntilItEnds) {
    Running().SetRunMultiplier(1.6f);
    Running().Speedup(0.5f);
    // Still inside the zone's 0.5 seconds: 1.6 is above the target and must not be pulled down to
    // it.
    Record(ScaledFrames(0.4f));
    EXPECT_FLOAT_EQ(M(), 1.6f);
    Record(ScaledFrames(0.1f + 0.72f) + 3);
    EXPECT_FLOAT_EQ(M(), 1.f);
}

TEST_F(Speed, ABumperSlowDownIsNotStackedAndSmoothsBackWhenItEnds) {
    Running().SlowDown(0.62f);
    const pf::TweenHandle first = Running().curSlowDownTween;
    Record(ScaledFrames(0.3f));
    Running().SlowDown(0.62f);
    // The same handle means the second bumper was ignored. The slow-down therefore ends at 0.3 +
    // 0.32 = 0.62 seconds, and not 0.62 seconds after the second call.
    EXPECT_EQ(Running().curSlowDownTween, first);
    EXPECT_LT(M(), 0.8f);
    EXPECT_GE(M(), PlayerRunningState::kSlowdownTarget - 0.05f);
    Record(ScaledFrames(0.32f) + 2);
    EXPECT_FALSE(Running().isSlowDown);
    EXPECT_FALSE(Running().curSlowDownTween.IsActive());
    Record(ScaledFrames(0.72f) + 2);
    EXPECT_FLOAT_EQ(M(), 1.f);
}

TEST_F(Speed, APowerBoostCountsDownFromOneOverThePowerTime) {
    // The boost turns IsObstacleOneShot off and at its end takes the value from this hook again,
    // so both start out true.
    GameHooks::isOneShotObstacleFlag = [] { return true; };
    GameManager::Ins()->IsObstacleOneShot = true;
    std::vector<float> bar;
    RunnerLinks::updatePowerValueNoSmooth = [&](UICanvas*, float v) { bar.push_back(v); };
    Data().boostLevel = 1;  // 2 seconds
    Running().PowerBoost();
    EXPECT_FLOAT_EQ(player->PowerTimeLeft, 2.f);
    EXPECT_EQ(Ball().curEffect, PlayerBallEffectBonus::Booster);
    EXPECT_FALSE(GameManager::Ins()->IsObstacleOneShot);

    Record(ScaledFrames(1.f));
    // PowerTimeLeft starts as 2, the boost's length, but then counts as a share: after one of two
    // seconds it is 0.5.
    EXPECT_NEAR(player->PowerTimeLeft, 0.5f, 0.02f);
    EXPECT_TRUE(player->IsPowerActive());
    EXPECT_GE(M(), PlayerRunningState::kPowerTarget - 1e-4f);
    ASSERT_FALSE(bar.empty());
    // Read from the back the values must rise, so the bar never goes up while the boost runs.
    EXPECT_TRUE(std::is_sorted(bar.rbegin(), bar.rend()));

    Record(ScaledFrames(1.f) + 2);
    EXPECT_FALSE(player->IsPowerActive());
    EXPECT_EQ(Ball().curEffect, PlayerBallEffectBonus::Normal);
    EXPECT_TRUE(GameManager::Ins()->IsObstacleOneShot);  // back to the remote flag
    Record(ScaledFrames(0.72f) + 2);
    EXPECT_FLOAT_EQ(M(), 1.f);
}

TEST_F(Speed, APowerBoostDuringAKnockBackEndsItSoLaterZonesAndBumpersWork) {
    Data().boostLevel = 1;  // 2 seconds
    Running().KnockBack();
    Record(5);
    ASSERT_TRUE(Running().isKnockingBack);
    Running().PowerBoost();
    // A knock-back refuses speed zones, so a flag left set here would block them long after the
    // boost.
    EXPECT_FALSE(Running().isKnockingBack);
    Record(ScaledFrames(2.f) + 2);
    ASSERT_FALSE(player->IsPowerActive());
    Running().Speedup(1.f);
    EXPECT_TRUE(Running().curSpeedupTween.IsActive());
    // The zone's one second and the 0.72 of smoothing are over by now, so the bumper meets a plain
    // run.
    Record(ScaledFrames(2.f));
    Running().SlowDown(0.62f);
    EXPECT_TRUE(Running().isSlowDown);
}

// A ball at x 0 is on lane 2 and one at −1 on lane 1. The four cases try each position once on the
// true lane and once on the wrong one.
struct LaneCase {
    int truePath;
    float ballX;
    int change;  // per second, with starting score 10
};

class Tripath : public Speed, public testing::WithParamInterface<LaneCase> {};

TEST_P(Tripath, TheTrueLanePaysTheStartingScoreEveryThirdOfASecondAndTheOtherTakesIt) {
    const LaneCase& c = GetParam();
    Data().playerScore = 10;
    // UpdateScore adds to the score, so the difference brings it to exactly 100, high enough to
    // show losses too.
    Ball().UpdateScore(100 - Ball().Score);
    BallNode()->SetLocalPosition({c.ballX, 0.f, 0.f});
    // The target has to move with the ball, or steering would pull it back to its old lane.
    Running().targetSidePos = c.ballX;
    Running().SetTripathState(true, c.truePath);
    Record(ScaledFrames(1.f));
    EXPECT_EQ(Ball().Score, 100 + c.change);
    EXPECT_EQ(M() > 1.f, c.change > 0);  // pulled towards 1.82 or 0.62

    Running().SetTripathState(false, 2);
    Record(ScaledFrames(1.12f) + 2);
    EXPECT_FLOAT_EQ(M(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Lanes, Tripath,
                         testing::Values(LaneCase{2, 0.f, 20}, LaneCase{1, 0.f, -20}, LaneCase{1, -1.f, 20},
                                         LaneCase{2, -1.f, -20}));

}  // namespace
