// The running state: steering inside the track's half-width, the steering yaw, the run's time
// scale, the two kinds of loss and when the lose screen opens, the hand-over at the end of the
// track, and steering in the physics-driven start path.
#include "RunnerFixture.h"

#include "platform/physics/Rigidbody.h"
#include "runner/PlayerIdleState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using runnertest::CountingScreen;
using runnertest::Runner;

// Drives the running state through whole frames and reads the outcome off the player's rig.
// RunTest gives the Runner fixture a finger: Press sets it down, DragBy moves it by a wanted side
// distance, and both step a frame so that the input is taken up. Tests call BuildScene, then
// StartRun, then Press before the first DragBy; RunPastSlowStart comes in between where the run
// must be at full speed. PlayerInput's statics are shared with the state, so some tests skip the
// finger and write moveDist themselves.
class RunTest : public Runner {
protected:
    // Yaw of the ball node in -180..180 degrees.
    float BallYaw() {
        // 350 becomes -10; otherwise a slight turn to the left would count as the largest yaw when
        // the steering test takes the maximum.
        float y = BallNode()->LocalEuler().y;
        return y > 180.f ? y - 360.f : y;
    }
    CountingScreen* LoseScreen() { return UIManager::Ins()->GetUICanvas<CountingScreen>(UICanvasID::Lose); }
    bool LoseOpen() { return UIManager::Ins()->IsUICanvasOpened(UICanvasID::Lose); }
    // One drag step of `units` to the right (negative: left), from wherever the finger is.
    void DragBy(float units) {
        // The backend takes absolute positions while the input measures the change since the last
        // frame, so the finger's place is summed up here. At a ratio of 0.0082, one unit is about
        // 122 pixels.
        fingerX_ += PixelsFor(units);
        backend.MoveTo({fingerX_, 800.f});
        backend.Step();
    }
    // This frame steers nothing; it records the place from which the first DragBy is measured.
    void Press() {
        backend.Press({fingerX_, 800.f});
        backend.Step();
    }

private:
    float fingerX_ = 540.f;
};

// Each drag is one frame's side movement in track units; target is where the steering must end
// once the limit of 2.85 has been applied.
struct SteerCase {
    std::vector<float> drags;
    float target;
};

class Steering : public RunTest, public testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, StaysInsideTheHalfWidthAndTheBallNeverPassesIt) {
    const SteerCase& c = GetParam();
    BuildScene();
    StartRun();
    Press();
    float farthest = 0.f;
    for (float d : c.drags) {
        DragBy(d);
        // Sampled after each frame, here and while the ball settles, so an overshoot that is later
        // corrected still counts.
        farthest = std::max(farthest, std::abs(BallNode()->LocalPosition().x));
    }
    // The target is final as soon as the last drag is done, but the ball only chases it, so its
    // own position is checked after 90 more frames.
    EXPECT_NEAR(Running().targetSidePos, c.target, 1e-4f);
    for (int i = 0; i < 90; ++i) {
        backend.Step();
        farthest = std::max(farthest, std::abs(BallNode()->LocalPosition().x));
    }
    EXPECT_LE(farthest, 2.85f + 1e-5f);
    EXPECT_NEAR(BallNode()->LocalPosition().x, c.target, 1e-3f);
    EXPECT_NEAR(Running().curSidePos, c.target, 1e-3f);
}

// 2 + 2 = 4 is cut to 2.85 and 2 - 3 gives -1, so the steps add up and the limit applies to the
// sum.
INSTANTIATE_TEST_SUITE_P(Drags, Steering,
                         testing::Values(SteerCase{{3.5f}, 2.85f}, SteerCase{{-3.5f}, -2.85f}, SteerCase{{1.f}, 1.f},
                                         SteerCase{{2.f, 2.f}, 2.85f}, SteerCase{{2.f, -3.f}, -1.f}));

TEST_F(RunTest, ASteadyDragYawsTheBallUpTo30DegreesAndItStraightensWhenItCatchesUp) {
    BuildScene();
    StartRun();
    Press();
    float most = 0.f;
    bool reachedBeforeTheEdge = false;
    // Twelve steps of 0.35 make 4.2, which is past the limit. The target is 2.8 after the eighth
    // step and stops at 2.85 on the ninth, so full yaw has to show within the first eight for
    // reachedBeforeTheEdge to be set.
    for (int i = 0; i < 12; ++i) {
        DragBy(0.35f);
        most = std::max(most, BallYaw());
        if (BallYaw() > 29.99f && Running().targetSidePos < 2.85f) reachedBeforeTheEdge = true;
    }
    EXPECT_NEAR(most, 30.f, 1e-3f);
    EXPECT_TRUE(reachedBeforeTheEdge);
    EXPECT_GT(BallNode()->Forward().x, 0.f);  // turned towards the right
    backend.RunFrames(60);                    // held still: the ball catches up with its target
    EXPECT_NEAR(BallYaw(), 0.f, 0.05f);
}

struct ScaleCase {
    int level;
    float scale;
};

class RunTimeScale : public RunTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(RunTimeScale, TheFirstLevelRunsAt082AndEveryLaterOneAt085) {
    BuildScene([](GameData& d) { d.level = GetParam().level; });
    StartRun();
    EXPECT_FLOAT_EQ(pf::Time().timeScale, GetParam().scale);
    // The ramp's rate comes from the run tween's speed, not from the track's length.
    EXPECT_NEAR(Running().globalTimeScaleIncreaseSpeed, 0.0059500f, 1e-7f);
    backend.RunFrames(30);
    EXPECT_FLOAT_EQ(pf::Time().timeScale, GetParam().scale);  // no ramp without the remote flag
}

INSTANTIATE_TEST_SUITE_P(Levels, RunTimeScale,
                         testing::Values(ScaleCase{0, 0.82f}, ScaleCase{1, 0.85f}, ScaleCase{12, 0.85f}));

TEST_F(RunTest, TheTimeScaleRampRunsOnlyAboveTheRemoteLevelThreshold) {
    RunnerLinks::isSpeedUpOnRoad = [] { return true; };
    RunnerLinks::speedUpOnRunningLevelThreshold = [] { return 2; };
    BuildScene([](GameData& d) { d.level = 2; });
    StartRun();
    backend.RunFrames(60);
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 0.85f);  // level 2 is not above 2

    // The running state is left and entered again so that the new level applies to a fresh run.
    Data().level = 3;
    player->SwitchState(player->idleState.get());
    StartRun();
    EXPECT_TRUE(Running().isSpeedup);
    // Read after StartRun, so that the jump to the level's base scale is not taken for the ramp.
    const float start = pf::Time().timeScale;
    backend.RunFrames(60);
    EXPECT_GT(pf::Time().timeScale, start + 0.004f);
    EXPECT_LT(pf::Time().timeScale, Running().globalTimeScaleMax);
}

TEST_F(RunTest, AZeroScoreStopsTheRunAndOpensTheLoseScreenTwoSecondsLater) {
    // Both hooks write to one list, so the final comparison checks their order and that neither
    // fired twice.
    std::vector<std::string> events;
    RunnerLinks::level_fail = [&](const std::string& level, int fails) {
        events.push_back("level_fail " + level + " " + std::to_string(fails));
    };
    RunnerLinks::g_game_end = [&](const std::string& level, const std::string& status, const std::string&,
                                  std::string_view rider, std::string_view ball) {
        events.push_back("g_game_end " + level + " " + status + " " + std::string(rider) + " " + std::string(ball));
    };
    BuildScene();
    StartRun();
    RunPastSlowStart();
    const float zBefore = player->transform->Position().z;

    // Takes away whatever the score is, to land on exactly zero. No frame is stepped before the
    // checks that follow, so the whole loss has to happen inside this call.
    Ball().UpdateScore(-Ball().Score);
    EXPECT_TRUE(Running().isEndGame);
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 1.f);
    EXPECT_TRUE(PlayerInput::isInputLock);
    EXPECT_EQ(PlayerInput::moveDist, 0.f);
    EXPECT_EQ(GameManager::timeFailed, 1);
    EXPECT_FALSE(Ball().Owner()->ActiveSelf());
    EXPECT_EQ(player->human->curAnim, "Die");
    EXPECT_FALSE(Running().curRunningTween.IsActive());
    EXPECT_FALSE(Running().curHumanFollowTween.IsActive());
    // The two events number the same level differently: level_fail says 1 where g_game_end says 0.
    // The second 1 is the count of failures.
    EXPECT_EQ(events, (std::vector<std::string>{"level_fail 1 1", "g_game_end 0 lose A DefaultBall"}));

    Ball().UpdateScore(0);  // a second zero report changes nothing
    EXPECT_EQ(GameManager::timeFailed, 1);

    // The time scale is back at 1, so real and scaled seconds agree. The screen must be shut two
    // frames before the two seconds are up and open one frame after them.
    backend.RunFrames(Frames(2.f) - 2);
    EXPECT_FALSE(LoseOpen());
    backend.RunFrames(3);
    EXPECT_TRUE(LoseOpen());
    EXPECT_EQ(LoseScreen()->opened, 1);
    EXPECT_NEAR(player->transform->Position().z, zBefore, 1e-4f);  // the run stopped
    EXPECT_TRUE(player->IsRunning());  // a lost level stays in the running state
}

class StartPathLoss : public RunTest, public testing::WithParamInterface<bool> {};

TEST_P(StartPathLoss, OpensTheLoseScreenAtOnceWhenFallingElseTwoSecondsLater) {
    const bool insta = GetParam();
    BuildScene();
    StartRun();
    // With true the screen opens within this call, with false only after the delay.
    Running().AddictionalStop(insta);
    EXPECT_EQ(LoseOpen(), insta);
    EXPECT_TRUE(Ball().Owner()->ActiveSelf());  // no death sequence on the start path
    EXPECT_NE(player->human->curAnim, "Die");
    EXPECT_TRUE(PlayerInput::isInputLock);
    EXPECT_FALSE(Running().curRunningTween.IsActive());
    backend.RunFrames(Frames(2.f) - 2);
    EXPECT_EQ(LoseOpen(), insta);
    backend.RunFrames(4);
    EXPECT_TRUE(LoseOpen());
    // Still one after the delay has passed, so an immediate opening is not followed by a second,
    // delayed one.
    EXPECT_EQ(LoseScreen()->opened, 1);
}

INSTANTIATE_TEST_SUITE_P(Falls, StartPathLoss, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Below" : "Missed"; });

// Notes the input lock and the enemy trigger at the moment of entry, because a check made after
// the frame could not tell whether they were set before or after the hand-over.
struct EndState : PlayerState {
    int entered = 0;
    bool inputLockedOnEntry = false;
    bool triggerOffOnEntry = false;
    void EnterState(PlayerCon& p) override {
        ++entered;
        inputLockedOnEntry = PlayerInput::isInputLock;
        triggerOffOnEntry = !p.triggerEnemy->ActiveSelf();
    }
    void UpdateState(PlayerCon&) override {}
    void ExitState(PlayerCon&) override {}
};

TEST_F(RunTest, TheEndOfTheTrackHandsOverToTheBonusStateAndTheRiderRunsOn) {
    BuildScene();
    auto* bonus = new EndState;
    // The player owns the state from here on; the raw pointer only serves to read its counters.
    player->bonusState.reset(bonus);
    StartRun();
    RunPastSlowStart();
    // Gives the hand-over a boost to end. Without it, the later check would pass on a tween that
    // had never started.
    Running().Speedup(100.f);
    EXPECT_TRUE(Running().curSpeedupTween.IsActive());
    // Stops on the frame of entry, and the limit of 30 seconds turns a run that never arrives into
    // a failure instead of an endless loop.
    ASSERT_TRUE(backend.RunUntil([&] { return bonus->entered > 0; }, Frames(30.f)));
    EXPECT_EQ(player->currentState, bonus);
    EXPECT_EQ(bonus->entered, 1);
    EXPECT_TRUE(bonus->inputLockedOnEntry);
    EXPECT_TRUE(bonus->triggerOffOnEntry);
    EXPECT_FALSE(Running().curRunningTween.IsActive());
    EXPECT_FALSE(Running().curSpeedupTween.IsActive());
    EXPECT_TRUE(Running().curHumanFollowTween.IsActive());  // the rider is still on its way
    EXPECT_NEAR(player->transform->Position().z, kTrackLength, 0.05f);
    const float riderZ = player->humanHolder->Position().z;
    backend.RunFrames(10);
    EXPECT_GT(player->humanHolder->Position().z, riderZ);
}

TEST_F(RunTest, AHalfSubRoadTakesTheBallOffTheCarrierAndGivesItBack) {
    BuildScene();
    pf::Transform* entrance = pf::GameObject::Create("SubPath")->GetTransform();
    entrance->SetPosition({2.f, 0.f, 30.f});
    pf::Transform* end = pf::GameObject::Create("SubPathEnd")->GetTransform();
    end->SetPosition({2.f, 0.f, 60.f});
    SubPathRoute route;
    route.IsHalfPath = true;
    route.transform = entrance;
    route.endPoint = end;
    // The end point at z 60 comes first, followed by the two points at 40 and 50 that lie between
    // the entrance at 30 and that end.
    route.path = {{2.f, 0.f, 60.f}, {2.f, 0.f, 40.f}, {2.f, 0.f, 50.f}};

    StartRun();
    RunPastSlowStart();
    PlayerInput::moveDist = 2.f;  // no finger on the screen: the value stays for one step
    backend.Step();
    // Left at 2, the value would be added again on the next frame and the target would stop at
    // 2.85 instead of 2.
    PlayerInput::moveDist = 0.f;
    backend.RunFrames(30);
    ASSERT_NEAR(BallNode()->LocalPosition().x, 2.f, 0.02f);
    // The sub-road starts at z 30, so the ball must still be short of it when the route is
    // entered.
    ASSERT_LT(BallNode()->Position().z, 30.f);

    Running().EnterSubRoadHanle(route);
    EXPECT_FLOAT_EQ(Running().RunMultiplier(), 1.52f);  // the carrier hurries to the sub-road's end
    // A root without a parent is the sign that the ball has left the carrier and follows the
    // sub-road by itself.
    ASSERT_TRUE(backend.RunUntil([&] { return player->ballSubpathRoot->Parent() == nullptr; }, Frames(5.f)));
    EXPECT_FLOAT_EQ(Running().maxSideMove, 1.2f);
    EXPECT_FLOAT_EQ(Running().moveForwardSpeed, 20.f);
    EXPECT_NEAR(Running().targetSidePos, 0.f, 0.05f);  // now measured across the sub-road
    EXPECT_NEAR(BallNode()->Position().x, 2.f, 0.05f);

    bool carrierWaited = false;
    ASSERT_TRUE(backend.RunUntil([&] {
        // The multiplier is 0 only while the carrier waits for the ball, and back at 1 by the time
        // the loop ends, so it has to be caught frame by frame.
        carrierWaited = carrierWaited || Running().RunMultiplier() == 0.f;
        return player->ballSubpathRoot->Parent() == player->transform;
    }, Frames(5.f)));
    EXPECT_TRUE(carrierWaited);
    EXPECT_FLOAT_EQ(Running().RunMultiplier(), 1.f);
    EXPECT_FLOAT_EQ(Running().maxSideMove, 2.85f);
    EXPECT_FLOAT_EQ(Running().moveForwardSpeed, 15.f);
    // The target was about 0 across a sub-road centred on x 2, which is 2 when measured from the
    // main track again. Carrying the 0 over would pull the ball to the middle.
    EXPECT_NEAR(Running().targetSidePos, 2.f, 0.1f);
    EXPECT_NEAR(BallNode()->LocalPosition().x, 2.f, 0.1f);
    EXPECT_NEAR(BallNode()->Position().z, 60.f, 0.5f);
    EXPECT_EQ(player->ballSubpathRoot->LocalPosition(), pf::Vec3(0.f));
}

TEST_F(RunTest, ATrackThatCannotBeRunIsReportedAndNothingMoves) {
    BuildScene();
    // Cleared after the scene is built and before the run starts, so the track is missing just
    // when the state needs it.
    map->roadList.clear();
    pf::LogCapture log;
    StartRun();
    EXPECT_TRUE(log.Contains("PlayerRunningState: the level map's track cannot be run"));
    EXPECT_FALSE(Running().curRunningTween.IsActive());
    // The ramp's rate derives from the run tween's speed; with no such tween it must still not
    // become infinite or NaN.
    EXPECT_TRUE(std::isfinite(Running().globalTimeScaleIncreaseSpeed));
    backend.RunFrames(30);
    EXPECT_EQ(player->transform->Position(), pf::Vec3(0.f));
}

TEST_F(RunTest, InThePhysicsSectionTheDragBecomesASideVelocity) {
    BuildScene();
    StartRun();
    pf::Rigidbody* body = Ball().rigidbody;
    body->SetKinematic(false);
    Running().IsPhysicControlRelative = true;
    Running().targetSidePos = 0.f;
    PlayerInput::moveDist = 2.f;
    // Called directly, without a frame, so the velocity comes from one call: 2 * 4.84 = 9.68.
    Running().MoveSideWaySupreme(*player);
    EXPECT_NEAR(Running().lastVel.x, 2.f * 4.84f, 1e-4f);
    EXPECT_NEAR(body->Velocity().x, 2.f * 4.84f, 1e-4f);
    EXPECT_NEAR(physics.Gravity().y, -15.2f, 1e-4f);

    PlayerInput::moveDist = 0.f;
    // 5 is beyond the section's limit of 1.4 * 2.85 = 3.99. The ball is put back to that edge and,
    // with no drag, gets a velocity that points towards the middle.
    BallNode()->SetLocalPosition({5.f, 0.f, 0.f});
    Running().MoveSideWaySupreme(*player);
    EXPECT_NEAR(BallNode()->LocalPosition().x, 1.4f * 2.85f, 1e-4f);
    EXPECT_LT(Running().lastVel.x, 0.f);

    // The controller runs it in the physics step, whatever the state.
    PlayerInput::moveDist = 0.5f;
    // With no finger down moveDist keeps its 0.5, so a changed x shows that the controller made
    // the call itself.
    const float x = BallNode()->LocalPosition().x;
    backend.RunFrames(6);
    EXPECT_NE(BallNode()->LocalPosition().x, x);
}

}  // namespace
