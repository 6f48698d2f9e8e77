// Sections of a map that change how the ball moves, built from a map record as the game builds
// them: half and raised sub-roads with their entrance volumes and end markers, the tri-path start
// marker, and the start path in physics and hopping mode, won and lost.
#include "RunnerFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "runner/MapObject.h"
#include "runner/MapObjectTemplates.h"
#include "runner/MapSections.h"
#include "runner/StartShittyPath.h"
#include "runner/SubPath.h"
#include "runner/TrackLook.h"
#include "runner/maps/TrackPath.h"
#include "shell/CameraCon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using runnertest::CountingScreen;
using runnertest::Runner;

// Lays sections into the fixture's scene and then runs the game frame by frame to see where the
// ball goes. Build must come before StartRun: it makes the scene, copies the track into the
// record, lets the test add its sections and builds them. The tests then steer and wait for a
// state with a frame limit. While a sub-road carries the ball, ballSubpathRoot has no parent; back
// on the carrier its parent is player->transform, and most waits here rest on that. StartPath adds
// the stretch where physics or a chain of hops moves the ball instead.
class Sections : public Runner {
protected:
    MapRecord record;
    RoadLook road;

    // The fixture's straight track along +Z as a record, plus whatever the test adds, built.
    void Build(const std::function<void(MapRecord&)>& edit) {
        // The scene comes first because the edits may use what it makes: the camera test reads
        // player->transform inside its edit.
        BuildScene();
        // The road list goes in before the edit, so a test adds only its sections and SampleTrack
        // samples the same track the scene was built with.
        record.roadList = map->roadList;
        edit(record);
        pf::BuildScope scope;
        BuildSections(*map, record, SampleTrack(record), road);
    }
    bool LoseOpen() { return UIManager::Ins()->IsUICanvasOpened(UICanvasID::Lose); }
    void SteerTo(float side) {
        // moveDist is a step from the current target, so the difference makes side an absolute
        // place: from 1.5 to −1.5 it is −3. It must go back to 0 after the frame, or the next
        // frames would steer by the same amount again.
        PlayerInput::moveDist = side - Running().targetSidePos;  // no finger: the value holds one step
        backend.Step();
        PlayerInput::moveDist = 0.f;
    }
    // A half road on the right: entrance 4.2 aside at z 30, rejoining 2.6 aside at z 70.
    static SubPathData HalfRoad() {
        SubPathData s;
        s.IsHalfPath = true;
        s.transform = {{4.2f, 0.f, 30.f}, {0.f, 0.f, 0.f}};
        s.endPoint = {{2.6f, 0.f, 70.f}, {0.f, 0.f, 0.f}};
        // The points come in threes, the far point of a piece first and then the two that lead to
        // it: z 45 after 35 and 40, then 70 after 55 and 62. They are not in order of z and must
        // not be sorted. The raised roads below use the same layout.
        s.path = {{6.5f, 0.f, 45.f}, {4.8f, 0.f, 35.f}, {6.5f, 0.f, 40.f},
                  {2.6f, 0.f, 70.f}, {6.5f, 0.f, 55.f}, {2.6f, 0.f, 62.f}};
        return s;
    }
};

struct EntranceCase {
    float side;   // where the ball is steered before the entrance
    bool taken;
};

class HalfRoadEntrance : public Sections, public testing::WithParamInterface<EntranceCase> {};

// Runs up to z 33, just past the entrance at z 30, and compares three signs of the same decision:
// whether the ball left the carrier, how far it may now steer, and whether the road marked itself
// as used.
TEST_P(HalfRoadEntrance, TakesOnlyABallSteeredOverTheEntranceInTime) {
    const EntranceCase c = GetParam();
    Build([](MapRecord& r) { r.subPathList = {HalfRoad()}; });
    StartRun();
    RunPastSlowStart();
    SteerTo(c.side);
    // The steering has to be done well before the entrance at z 30, otherwise the case would test
    // a late ball and not a badly placed one.
    ASSERT_LT(BallNode()->Position().z, 25.f);
    bool left = false;
    ASSERT_TRUE(backend.RunUntil([&] {
        // Latched on each check, so a ball that left the carrier still counts if it is back on it
        // when the wait ends.
        left = left || player->ballSubpathRoot->Parent() == nullptr;
        return BallNode()->Position().z > 33.f;
    }, Frames(4.f)));
    EXPECT_EQ(left, c.taken);
    // 1.2 is the steering range on the half road, 2.85 the range on the main road; a ball that
    // passed by keeps the wide one.
    EXPECT_FLOAT_EQ(Running().maxSideMove, c.taken ? 1.2f : 2.85f);
    SubPath* sub = map->GetComponentInChildren<SubPath>();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->isTrigger, c.taken);
}

// 4.2 − 2.15 = 2.05: the ball must be steered past that before the entrance.
INSTANTIATE_TEST_SUITE_P(Sides, HalfRoadEntrance,
                         testing::Values(EntranceCase{2.85f, true}, EntranceCase{2.2f, true}, EntranceCase{1.9f, false},
                                         EntranceCase{0.f, false}, EntranceCase{-2.85f, false}));

TEST_F(Sections, TheHalfRoadCarriesTheBallOnItsOwnPathAndItRejoinsAtTheEnd) {
    Build([](MapRecord& r) { r.subPathList = {HalfRoad()}; });
    StartRun();
    RunPastSlowStart();
    // At 2.85 the ball is 1.35 left of the entrance centre at 4.2. That is beyond the half road's
    // range of 1.2, so it rides along the left edge.
    SteerTo(2.85f);
    ASSERT_TRUE(backend.RunUntil([&] { return player->ballSubpathRoot->Parent() == nullptr; }, Frames(4.f)));
    // On the side road the ball is beside the main road, out of the main steering range.
    ASSERT_TRUE(backend.RunUntil([&] { return BallNode()->Position().z > 48.f; }, Frames(4.f)));
    // Around z 48 the road runs close to x 6.5 and the ball 1.2 left of it, so about 5.3. The main
    // road's range ends at 2.85, so 4.5 can only be reached on the side road.
    EXPECT_GT(BallNode()->Position().x, 4.5f);
    ASSERT_TRUE(backend.RunUntil([&] { return player->ballSubpathRoot->Parent() == player->transform; }, Frames(4.f)));
    EXPECT_NEAR(BallNode()->Position().z, 70.f, 0.6f);
    // It kept to the sub-road's left edge (−1.2 across it) and rejoins that far left of its end.
    EXPECT_NEAR(BallNode()->LocalPosition().x, 2.6f - 1.2f, 0.15f);
    // Rejoining has to give back the wide range and leave the run speed at 15, or the rest of the
    // map would play differently after a side road.
    EXPECT_FLOAT_EQ(Running().maxSideMove, 2.85f);
    EXPECT_FLOAT_EQ(Running().moveForwardSpeed, 15.f);
    // Taken once: a second pass over the entrance does nothing.
    EXPECT_TRUE(map->GetComponentInChildren<SubPath>()->isTrigger);
}

TEST_F(Sections, ARaisedRoadLiftsTheBallOntoItsDeckAndTheEndMarkerDropsItBack) {
    Build([](MapRecord& r) {
        SubPathData s;
        s.IsHalfPath = false;
        // 8.2 wide is 4.1 to each side of the centre, more than the 2.85 the ball can steer, so no
        // lane passes beside the entrance.
        s.colliderWidth = 8.2f;
        s.transform = {{0.f, 0.f, 30.f}, {0.f, 0.f, 0.f}};
        s.endPoint = {{0.f, 10.f, 60.f}, {0.f, 0.f, 0.f}};
        s.path = {{0.f, 10.f, 60.f}, {0.f, 3.f, 40.f}, {0.f, 10.f, 50.f}};
        r.subPathList = {s};
        EndSubRoadData e;
        e.transform = {{0.f, 0.f, 80.f}, {0.f, 0.f, 0.f}};
        // Takes away exactly the 10 units the road has climbed, so the ball ends at the carrier's
        // height again.
        e.fallHeight = -10.f;
        r.endSubRoadList = {e};
    });
    StartRun();
    RunPastSlowStart();
    SteerTo(-1.f);  // any lane takes a raised road
    // Both waits are needed. The ball hangs on the carrier before the entrance too, so a wait for
    // its return alone would be over at once.
    ASSERT_TRUE(backend.RunUntil([&] { return player->ballSubpathRoot->Parent() == nullptr; }, Frames(4.f)));
    ASSERT_TRUE(backend.RunUntil([&] { return player->ballSubpathRoot->Parent() == player->transform; }, Frames(4.f)));
    // The carrier stays on the ground; after the rejoin the height lives on in BallHeightOffset.
    EXPECT_NEAR(BallNode()->Position().y, 10.f, 0.1f);  // on the deck, above the carrier
    EXPECT_FLOAT_EQ(Running().BallHeightOffset, 10.f);
    // z 75 lies between the road's end at 60 and the marker at 80. The ball must still be at 10
    // here, because the marker drops it and not the end of the road.
    ASSERT_TRUE(backend.RunUntil([&] { return BallNode()->Position().z > 75.f; }, Frames(4.f)));
    EXPECT_NEAR(BallNode()->Position().y, 10.f, 0.1f);
    // 20 units past the marker, about 1.3 seconds at speed 15, which leaves the drop time to
    // finish.
    ASSERT_TRUE(backend.RunUntil([&] { return BallNode()->Position().z > 100.f; }, Frames(4.f)));
    EXPECT_NEAR(BallNode()->Position().y, 0.f, 0.05f);
    EXPECT_FLOAT_EQ(Running().BallHeightOffset, 0.f);
}

// The camera follows what the ball rides: its frame on a side road, its height on a raised deck
// until the drop, and the carrier otherwise.
TEST_F(Sections, TheCameraFollowsTheBallOffTheCarrierAndComesBack) {
    CameraCon* cam = nullptr;
    Build([&](MapRecord& r) {
        r.subPathList = {HalfRoad()};
        SubPathData raised;
        raised.IsHalfPath = false;
        raised.colliderWidth = 8.2f;
        // Starts 20 units after the half road has given the ball back at z 70, so one run passes
        // both kinds of road in turn.
        raised.transform = {{0.f, 0.f, 90.f}, {0.f, 0.f, 0.f}};
        raised.endPoint = {{0.f, 10.f, 112.f}, {0.f, 0.f, 0.f}};
        raised.path = {{0.f, 10.f, 112.f}, {0.f, 3.f, 97.f}, {0.f, 10.f, 105.f}};
        r.subPathList.push_back(raised);
        EndSubRoadData e;
        e.transform = {{0.f, 0.f, 122.f}, {0.f, 0.f, 0.f}};
        r.endSubRoadList = {e};
        pf::BuildScope scope;
        cam = pf::GameObject::Create("CameraRig")->AddComponent<CameraCon>();
        cam->PlayerTrans = player->transform;
    });
    StartRun();
    RunPastSlowStart();
    cam->SetCamFollow(true);
    SteerTo(2.85f);
    ASSERT_TRUE(backend.RunUntil([&] { return player->ballSubpathRoot->Parent() == nullptr; }, Frames(4.f)));
    // The target and the parent both change: the camera hangs under the detached root and travels
    // with it.
    EXPECT_EQ(cam->PlayerTrans, player->ballSubpathRoot);
    EXPECT_EQ(cam->GetTransform()->Parent(), player->ballSubpathRoot);
    ASSERT_TRUE(backend.RunUntil([&] { return player->ballSubpathRoot->Parent() == player->transform; }, Frames(4.f)));
    EXPECT_EQ(cam->PlayerTrans, player->transform);
    // The raised road: the ball's height on the deck, the carrier again once it has dropped.
    ASSERT_TRUE(backend.RunUntil([&] { return Running().BallHeightOffset == 10.f && player->ballSubpathRoot->Parent() == player->transform; },
                                 Frames(5.f)));
    // The wait above needs both of its conditions. Between the two roads the ball is on the
    // carrier at height 0, and during the climb it is off the carrier.
    EXPECT_EQ(cam->PlayerTrans, player->ballHeightControl);
    // The camera returns to the carrier only when the ball is down, so the height can be checked
    // in the very frame the target changes.
    ASSERT_TRUE(backend.RunUntil([&] { return cam->PlayerTrans == player->transform; }, Frames(4.f)));
    EXPECT_NEAR(BallNode()->Position().y, 0.f, 0.05f);
    EXPECT_GT(BallNode()->Position().z, 122.f);
}

// Places a single marker straight from its template, without a map record, and lets the ball run
// into it.
TEST_F(Sections, TheTripathStartMarkerTurnsTheSectionOnWithItsLane) {
    BuildScene();
    MapObjectData data;
    data.mapObjectType = MapObjectType::tripath_start;
    data.truePath = 1;
    {
        pf::BuildScope scope;
        MapObject* marker = MapObjectTemplate(MapObjectType::tripath_start)();
        // The lane travels in pieceData, so the marker needs its data before the ball reaches it.
        marker->pieceData = data;
        marker->GetTransform()->SetPosition({0.f, 0.f, 25.f});
    }
    StartRun();
    ASSERT_TRUE(backend.RunUntil([&] { return Running().isTripath; }, Frames(4.f)));
    EXPECT_EQ(Running().truePath, 1);
    // The marker stands at z 25; less than one unit further on the section must already be on, so
    // it reacts to the touch and not to some later point.
    EXPECT_LT(BallNode()->Position().z, 26.f);
}

// --- the start path -----------------------------------------------------------------------------

class StartPath : public Sections {
protected:
    // A bridge from z 30 to 80. Only this mode gets an end marker; in hopping mode the last
    // landing ends the stretch.
    void Physics() {
        Build([](MapRecord& r) {
            StartShittyPathData s;
            s.isPingPong = false;
            s.startMarker = {{0.f, 0.f, 30.f}, {0.f, 0.f, 0.f}};
            s.endMarker = MapNode{{0.f, 0.f, 80.f}, {0.f, 0.f, 0.f}};
            r.startShittyPath = s;
        });
    }
    // Three hops of 15 units from z 30; landing points `sides` across.
    void Hopping(std::vector<float> sides, std::vector<EffectType> effects = {}) {
        Build([&](MapRecord& r) {
            StartShittyPathData s;
            s.isPingPong = true;
            s.deadDistThreshold = 1.6f;
            s.startMarker = {{0.f, 0.f, 30.f}, {0.f, 0.f, 0.f}};
            // Checkpoints stay on the centre line and only the landing points move aside. Sides of
            // 1.5, −1.5 and 0 give landings at z 45, 60 and 75 with those offsets.
            for (size_t k = 0; k < sides.size(); ++k) {
                s.checkPointList.push_back({0.f, 0.f, 45.f + 15.f * float(k)});
                s.jumpPointList.push_back({sides[k], 0.f, 45.f + 15.f * float(k)});
                s.effectList.push_back(EffectType::GlassGreen);
            }
            // Replaces the whole list of one effect per hop, which lets a test pass a list of the
            // wrong length.
            if (!effects.empty()) s.effectList = effects;
            r.startShittyPath = s;
        });
    }
    // Finds the first marker that is not an end marker, since both kinds are the same component;
    // null when the map has no start path.
    StartShittyPath* StartMarker() {
        std::vector<StartShittyPath*> all;
        map->Owner()->GetComponentsInChildren<StartShittyPath>(all);
        for (StartShittyPath* s : all)
            if (!s->isEnd) return s;
        return nullptr;
    }
    // A kinematic body is moved by the run; once it is not, gravity and collisions move the ball.
    bool Free() { return !Ball().rigidbody->IsKinematic(); }
};

TEST_F(StartPath, PhysicsModeFreesTheBallOnTheBridgeAndTheEndMarkerCarriesItAgain) {
    Physics();
    StartRun();
    ASSERT_TRUE(backend.RunUntil([&] { return Free(); }, Frames(5.f)));
    EXPECT_TRUE(Running().IsPhysicControlRelative);
    // A trigger would fall through the bridge, so the collider has to be solid while physics has
    // the ball and a trigger again afterwards.
    EXPECT_FALSE(Ball().playerCollider->IsTrigger());
    EXPECT_FALSE(Running().IsHumanFollow);  // the rider waits on its spot
    backend.RunFrames(30);
    EXPECT_NEAR(BallNode()->LocalPosition().y, 0.f, 0.15f);  // resting on the bridge
    EXPECT_GT(Ball().ballDisplayUI->addictiveOffset, 1.1f);
    ASSERT_TRUE(backend.RunUntil([&] { return !Free(); }, Frames(6.f)));
    EXPECT_FALSE(Running().IsPhysicControlRelative);
    EXPECT_TRUE(Ball().playerCollider->IsTrigger());
    // Gravity is shared by the whole physics world, so the stretch must hand it back at its normal
    // value.
    EXPECT_NEAR(physics.Gravity().y, -9.8f, 1e-4f);
    // Compared exactly: the ball is put back at height 0, not left wherever it came to rest on the
    // bridge.
    EXPECT_EQ(BallNode()->LocalPosition().y, 0.f);
    // The rider comes back a little after the ball, so this needs its own wait before the parent
    // is checked.
    ASSERT_TRUE(backend.RunUntil([&] { return Running().IsHumanFollow; }, Frames(1.f)));
    EXPECT_EQ(player->human->transform->Parent(), player->humanModelHolder);
    EXPECT_FALSE(Running().isEndGame);
    backend.RunFrames(Frames(0.5f));
    EXPECT_NEAR(Ball().ballDisplayUI->addictiveOffset, 0.f, 1e-4f);
}

TEST_F(StartPath, ABallSteeredOffTheBridgeFallsAndLosesAtOnce) {
    Physics();
    StartRun();
    ASSERT_TRUE(backend.RunUntil([&] { return Free(); }, Frames(5.f)));
    // Held over many frames, unlike SteerTo, so the push goes on until the ball is over the edge.
    // It is cleared afterwards because the value is static.
    PlayerInput::moveDist = 2.85f;
    ASSERT_TRUE(backend.RunUntil([&] { return Running().isEndGame; }, Frames(3.f)));
    PlayerInput::moveDist = 0.f;
    EXPECT_LT(BallNode()->LocalPosition().y, -2.f);
    EXPECT_TRUE(LoseOpen());  // at once
    EXPECT_EQ(Running().loseCause, LoseCause::Fall);
    EXPECT_FALSE(Running().curRunningTween.IsActive());
}

TEST_F(StartPath, AHopLastsItsDistanceOverTheRunSpeed) {
    Hopping({0.f, 0.f, 0.f});
    StartRun();
    StartShittyPath* start = StartMarker();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(backend.RunUntil([&] { return start->isTrigger; }, Frames(5.f)));
    // The first hop goes to the checkpoint at z 45, so about 15 units at speed 15, or one second.
    // The tolerance allows for where exactly the trigger was noticed.
    const float expected = glm::distance(BallNode()->Position(), pf::Vec3(0.f, 0.f, 45.f)) / 15.f;
    EXPECT_NEAR(start->GetJumpDur(), expected, 0.05f);
    // 30 units take two seconds.
    start->checkPointList[0]->SetPosition(BallNode()->Position() + pf::Vec3(0.f, 0.f, 30.f));
    // No landing has happened yet, so checkpoint 0 is still the goal, and the duration follows its
    // new place without a restart.
    EXPECT_NEAR(start->GetJumpDur(), 2.f, 1e-4f);
}

TEST_F(StartPath, LandingOnEveryPadWinsAndTheLastLandingEndsTheStretch) {
    Hopping({1.5f, -1.5f, 0.f});
    StartRun();
    StartShittyPath* start = StartMarker();
    ASSERT_TRUE(backend.RunUntil([&] { return start->isTrigger; }, Frames(5.f)));
    EXPECT_FALSE(Running().IsHumanFollow);
    SteerTo(1.5f);
    // index counts the landings made. Each new side is set only after the landing before it,
    // because steering earlier would move the ball off the pad it is heading for.
    ASSERT_TRUE(backend.RunUntil([&] { return start->index == 1; }, Frames(3.f)));
    SteerTo(-1.5f);
    ASSERT_TRUE(backend.RunUntil([&] { return start->index == 2; }, Frames(3.f)));
    SteerTo(0.f);
    ASSERT_TRUE(backend.RunUntil([&] { return Running().IsHumanFollow; }, Frames(3.f)));
    EXPECT_FALSE(Running().isEndGame);
    // The last landing at z 75 ended the stretch; the rider's jump back took 0.36 s more.
    EXPECT_GT(BallNode()->Position().z, 75.f);
    // 0.36 seconds at speed 15 is 5.4 units, so the wait should end near z 80.4; the limit is
    // 82.5.
    EXPECT_LT(BallNode()->Position().z, 75.f + 0.5f * 15.f);
    EXPECT_EQ(BallNode()->LocalPosition().y, 0.f);
    EXPECT_FALSE(Free());
    // Longer than the two seconds a missed landing takes to open the lose screen, so a late loss
    // would show here.
    backend.RunFrames(Frames(2.5f));
    EXPECT_FALSE(LoseOpen());
}

TEST_F(StartPath, AMissedLandingDropsTheBallAndLosesTwoSecondsLater) {
    Hopping({1.5f, -1.5f, 0.f});
    StartRun();
    StartShittyPath* start = StartMarker();
    ASSERT_TRUE(backend.RunUntil([&] { return start->isTrigger; }, Frames(5.f)));
    // The first pad is at 1.5, so the ball comes down 3 units away from it, well over the
    // threshold of 1.6.
    SteerTo(-1.5f);  // the wrong side
    ASSERT_TRUE(backend.RunUntil([&] { return Running().isEndGame; }, Frames(3.f)));
    EXPECT_EQ(start->index, 0);
    EXPECT_EQ(Running().loseCause, LoseCause::Fall);
    EXPECT_TRUE(Free());
    EXPECT_TRUE(PlayerInput::isInputLock);
    EXPECT_FALSE(LoseOpen());
    // Two extra frames cover rounding when the delay is counted in whole frames.
    backend.RunFrames(Frames(2.f) + 2);
    EXPECT_TRUE(LoseOpen());
    EXPECT_LT(BallNode()->LocalPosition().y, -2.f);  // it fell
}

TEST_F(StartPath, HopListsOfUnequalLengthAreLoggedAndNeverRead) {
    Hopping({0.f, 0.f, 0.f}, {EffectType::GlassGreen});
    // Opened before the run starts, because the lists are compared during the run.
    pf::LogCapture log;
    StartRun();
    StartShittyPath* start = StartMarker();
    ASSERT_TRUE(backend.RunUntil([&] { return start->isTrigger; }, Frames(5.f)));
    EXPECT_TRUE(log.Contains("StartShittyPath: 3 checkpoints, 3 landing points and 1 effects"));
    // The rider still follows, so the hopping never began and the ball just rolls on.
    EXPECT_TRUE(Running().IsHumanFollow);
    // Three seconds is about as long as the three hops would have taken, so a loss at any of the
    // landings would be seen.
    backend.RunFrames(Frames(3.f));
    EXPECT_FALSE(Running().isEndGame);
}

}  // namespace
