// The camera rig: the pose table, moves between poses, the follow step and its blend, the speed
// zooms, the crash shake, the far clip and the model camera's screen counter.
#include "ShellSceneFixture.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "shell/CameraCon.h"
#include "shell/CameraPosJson.h"
#include "shell/ShellRig.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using shelltest::ShellScene;

// Compares axis by axis so that a failure names the axis that is off. The default tolerance leaves
// room for float rounding in positions that went through a rotation or a tween; callers pass a
// tighter one where the result is little more than a product.
void ExpectNear(const pf::Vec3& a, const pf::Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Folds angles above 180 to their negative equivalent, so a pitch read back as 350 compares as
// -10. Full turns are dropped first: 710 becomes 350, then -10. Exactly 180 stays 180.
float SignedAngle(float degrees) {
    float d = std::fmod(degrees, 360.f);
    return d > 180.f ? d - 360.f : d;
}

// Each test gets its own player and a rig built from the shipped pose table. Expected values are
// mostly read from that same table, so retuning a pose does not by itself break the tests that
// compare against it.
class CameraConTest : public ShellScene {
protected:
    pf::Transform* player = nullptr;
    CameraCon* rig = nullptr;
    // Feeds both the running-sideways and the ball-position callback. They read it at call time,
    // so a test can change it between frames without touching the rig.
    float sideways = 0.f;

    void SetUp() override {
        player = pf::GameObject::Create("PlayerCon")->GetTransform();
        rig = BuildCameraRig(shelltest::Shipped(), player);
        // The callbacks capture the fixture and read its members when called, so they are valid
        // only while the fixture lives.
        rig->player.runningSideways = [this] { return sideways; };
        rig->player.ballLocalX = [this] { return sideways; };
        // The ball's reference point is one unit above the player. The blend and view tests repeat
        // this (0, 1, 0), so the values have to change together.
        rig->player.ballHeightControlTop = [this] { return player->Position() + pf::Vec3(0, 1, 0); };
        // One frame runs before every test body, so the rig has already taken its base offsets
        // from the follow pose when a test starts.
        backend.RunFrames(1);
    }
    // Returns a reference into the shared table, not a copy, which lets a test compare addresses
    // with the rig's current pose. The lookup result is dereferenced unchecked, so the type must
    // have an entry.
    const CameraPos& Pose(CameraPositionType type) const { return *shelltest::Shipped().cameraPosSO.Get(type); }
    pf::Vec3 Base() const { return Pose(CameraPositionType::CamFollowPos).pos; }
};

TEST_F(CameraConTest, TheFirstFrameTakesTheFollowPoseAsTheBase) {
    const CameraPos& follow = Pose(CameraPositionType::CamFollowPos);
    // The root pair holds the resting values and the other pair the live ones, which zooms and
    // blends change. At the start they agree exactly, so no tolerance is used for the vectors.
    EXPECT_EQ(rig->rootFollowOffset, follow.pos);
    EXPECT_EQ(rig->followOffset, follow.pos);
    EXPECT_FLOAT_EQ(rig->followRotRootOffset, follow.rot.x);
    EXPECT_FLOAT_EQ(rig->followRotOffset, follow.rot.x);
    EXPECT_EQ(rig->GetTransform()->Parent(), player);
    EXPECT_FLOAT_EQ(rig->cam->farClip, CameraCon::kStartFarClip);
    EXPECT_TRUE(rig->cam->enabled);
    EXPECT_FALSE(rig->modelCam->enabled);
}

TEST_F(CameraConTest, SpeedZoomsScaleTheBaseOffset) {
    struct Case {
        const char* name;
        void (*zoom)(CameraCon&, float);
        float multiplier;
        // Expected scale of the base offset. The speed-up rows fit 1 + 0.52 * (m - 1), so 1.5
        // gives 1.26; the slow-down rows fit 1 - 0.18 * (1 - m), so 0.5 gives 0.91. A multiplier
        // of 1 gives the base itself.
        float factor;
    };
    const Case cases[] = {
        {"speed up 1.5", [](CameraCon& r, float m) { r.ZoomourOnSpeedUp(m); }, 1.5f, 1.26f},
        {"speed up 2", [](CameraCon& r, float m) { r.ZoomourOnSpeedUp(m); }, 2.f, 1.52f},
        {"speed up 1", [](CameraCon& r, float m) { r.ZoomourOnSpeedUp(m); }, 1.f, 1.f},
        {"slow down 0.5", [](CameraCon& r, float m) { r.ZoomInOnSlowDown(m); }, 0.5f, 0.91f},
        {"slow down 0", [](CameraCon& r, float m) { r.ZoomInOnSlowDown(m); }, 0.f, 0.82f},
        {"slow down 1", [](CameraCon& r, float m) { r.ZoomInOnSlowDown(m); }, 1.f, 1.f},
    };
    // The rig is not reset between cases, so each zoom has to scale the root offset and not the
    // previous result. If zooms piled up, the second case would give 1.26 * 1.52, about 1.92,
    // instead of 1.52. No frame runs either: the offset must change within the call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.zoom(*rig, c.multiplier);
        ExpectNear(rig->followOffset, Base() * c.factor, 1e-4f);
        EXPECT_EQ(rig->rootFollowOffset, Base());
    }
}

TEST_F(CameraConTest, ZoomToRootReturnsToTheBaseFromEitherSide) {
    for (const float m : {1.5f, 0.5f}) {
        SCOPED_TRACE(m);
        rig->ZoomToRoot(m);
        backend.RunFrames(1);
        // Ratio of the live offset's length to the base: above 1 the camera is further out, below
        // 1 closer in. After a single frame the return has barely begun, so the ratio must still
        // be on the side the multiplier put it.
        const float near = glm::length(rig->followOffset) / glm::length(Base());
        EXPECT_TRUE(m > 1.f ? near > 1.f : near < 1.f) << near;
        // The extra 0.05 s carries the run past the end of the move. The second multiplier then
        // starts from the base again.
        Run(CameraCon::kZoomToRootSeconds + 0.05f);
        ExpectNear(rig->followOffset, Base(), 1e-4f);
    }
}

TEST_F(CameraConTest, TheModelCameraIsOnWhileAnyModelScreenIsOpen) {
    pf::Canvas* shop = pf::GameObject::Create("shop")->AddComponent<pf::Canvas>();
    shop->SetSortOrder(7);
    struct Step {
        bool open;
        bool modelOn;
    };
    // The count goes 1, 2, 1, 0. The third step is the one that matters: closing one of two open
    // screens must leave the model camera on. The same canvas is assigned twice, so openings are
    // counted, not distinct screens.
    const Step steps[] = {{true, true}, {true, true}, {false, true}, {false, false}};
    for (const Step& s : steps) {
        if (s.open) rig->AssignCam(shop);
        else rig->DisableCam();
        EXPECT_EQ(rig->modelCam->enabled, s.modelOn) << "count " << rig->count;
        // The two cameras swap: whenever the model camera is on, the main one is off.
        EXPECT_EQ(rig->cam->enabled, !s.modelOn) << "count " << rig->count;
    }
    EXPECT_EQ(rig->count, 0);
    EXPECT_EQ(rig->modelCam->overlaySortOrder, 7);  // draws over the screen that asked for it
}

TEST_F(CameraConTest, FollowPlacesTheRigBehindThePlayerAndTurnsWithIt) {
    rig->SetCamFollow(true);
    player->SetPosition({3, 0, 40});
    player->SetEuler({0, 90, 0});
    backend.RunFrames(1);
    // The base offset is turned by the player's rotation before it is added, so with a yaw of 90
    // degrees "behind" is no longer along the world's z axis.
    ExpectNear(rig->GetTransform()->Position(), pf::Vec3(3, 0, 40) + pf::EulerToQuat({0, 90, 0}) * Base());
    // The pitch may be read back as a value near 360, so it is folded before the comparison.
    EXPECT_NEAR(SignedAngle(rig->GetTransform()->Euler().x), rig->followRotOffset, 1e-3f);
    EXPECT_NEAR(rig->GetTransform()->Euler().z, 0.f, 1e-3f);
}

TEST_F(CameraConTest, AnUnwatchedRunLeavesTheRigAndAWatchedOneFollowsAgain) {
    rig->SetCamFollow(true);
    backend.RunFrames(1);
    // Taken after a followed frame, so it is the local position that following itself produced.
    const pf::Vec3 local = rig->GetTransform()->LocalPosition();
    pf::App::SetSkipUnseenWork(true);
    player->SetPosition({3, 0, 40});
    player->SetEuler({0, 90, 0});
    backend.RunFrames(3);
    pf::App::SetSkipUnseenWork(false);
    // The rig is the player's child, so its world position moves with the player while its local
    // position stays put. Exact equality shows that nothing wrote to it during the three skipped
    // frames.
    EXPECT_EQ(rig->GetTransform()->LocalPosition(), local) << "carried by the player, not placed";
    backend.RunFrames(1);
    // One watched frame is enough to reach the full follow position, because with no sideways
    // shift there is nothing left to lag.
    ExpectNear(rig->GetTransform()->Position(), pf::Vec3(3, 0, 40) + pf::EulerToQuat({0, 90, 0}) * Base());
}

TEST_F(CameraConTest, TheSidewaysShiftLagsAndSettlesToZeroWhenCentred) {
    rig->SetCamFollow(true);
    sideways = 2.f;
    // The shift approaches its target gradually; four seconds bring it within the 1e-3 tolerance.
    Run(4.f);
    ExpectNear(rig->curFollowPos, pf::Vec3(2.f * rig->followRatio, 0, 0), 1e-3f);
    ExpectNear(rig->GetTransform()->Position(), Base() + rig->curFollowPos);

    sideways = 0.f;
    backend.RunFrames(1);
    const float oneFrame = rig->curFollowPos.x;
    // After one frame over 70 percent of the old shift must remain. A direct assignment would
    // already read zero here.
    EXPECT_GT(oneFrame, 0.7f * 2.f * rig->followRatio) << "the shift lags, it does not jump";
    Run(4.f);
    // The target is held to a much tighter tolerance than the current shift below, since the
    // current shift only closes in on it.
    ExpectNear(rig->targetFollowPos, pf::Vec3(0.f), 1e-6f);
    ExpectNear(rig->curFollowPos, pf::Vec3(0.f), 1e-3f);
    ExpectNear(rig->GetTransform()->Position(), Base());
}

TEST_F(CameraConTest, ShakeStopsFollowingAndLeavesTheRigWhereItEnds) {
    rig->SetCamFollow(true);
    backend.RunFrames(5);
    const pf::Vec3 before = rig->GetTransform()->LocalPosition();
    rig->CameraShake(5.f);
    EXPECT_FALSE(rig->isFollow);
    backend.RunFrames(6);
    const float moved = glm::length(rig->GetTransform()->LocalPosition() - before);
    EXPECT_GT(moved, 0.f);
    // A displacement of up to the full strength on all three axes has a length of at most the
    // square root of 3, about 1.732, times the strength; 1.75 leaves a little room for rounding.
    EXPECT_LE(moved, CameraCon::kShakeStrength * 1.75f);  // the argument does not make it stronger
    // The rig is off its resting place at this moment, so a shake that took its current position
    // as the place to return to would end displaced.
    rig->CameraShake(1.f);  // a second crash mid-shake still comes to rest at the same spot
    backend.RunFrames(3);
    // Together with the three frames above, this outlasts the second shake, counted from its own
    // start.
    Run(CameraCon::kShakeSeconds);
    ExpectNear(rig->GetTransform()->LocalPosition(), before);
    player->SetPosition({1, 0, 30});  // no longer followed: the rig rides along as a child
    Run(0.5f);
    EXPECT_FALSE(rig->isFollow);
    ExpectNear(rig->GetTransform()->LocalPosition(), before);
}

TEST_F(CameraConTest, TheFollowBlendSettlesOnTheBaseOffsets) {
    rig->SetCamImmediately(CameraPositionType::CamStartPos);
    rig->SetCamFollow(true);
    const float duration = Pose(CameraPositionType::CamFollowPos).timeSwitch;
    rig->SetCamFollowOnStart(duration);
    backend.RunFrames(1);
    // It starts from where the rig was, measured from the ball's height reference point.
    const pf::Vec3 startD = Pose(CameraPositionType::CamStartPos).pos - pf::Vec3(0, 1, 0);
    // After one frame the offset must be nearer to its starting point than the base is, which
    // rules out a blend that jumps straight to its end.
    EXPECT_LT(glm::length(rig->followOffset - startD), glm::length(Base() - startD));
    Run(duration * 0.5f);
    const float half = glm::length(rig->followOffset - Base());
    EXPECT_GT(half, 0.f);
    // Half plus 0.6 of the duration makes 1.1, so the blend is over. The checks that follow are
    // exact: the blend must end on the base values themselves, not merely close to them.
    Run(duration * 0.6f);
    EXPECT_EQ(rig->followOffset, Base());
    EXPECT_EQ(rig->followRotOffset, rig->followRotRootOffset);
}

TEST_F(CameraConTest, SetCamMovesToThePoseOverItsSwitchTime) {
    rig->SetCam();  // unparented: the next move parents it to the player first
    EXPECT_EQ(rig->GetTransform()->Parent(), nullptr);
    // Moved away from the origin so that a pose applied in world space would not pass for one
    // applied relative to the player.
    player->SetPosition({0, 0, 10});
    const CameraPos& bonus = Pose(CameraPositionType::CamBonusPos);
    rig->SetCam(CameraPositionType::CamBonusPos, pf::Ease::Linear, pf::Ease::Linear);
    EXPECT_EQ(rig->GetTransform()->Parent(), player);
    // Compares addresses: the rig keeps a pointer to the table's entry, so the table must outlive
    // it.
    EXPECT_EQ(rig->camPos, &bonus);
    Run(bonus.timeSwitch * 0.5f);
    // With linear easing the rig is still well short of the pose at half time; an instant move
    // would fail here.
    EXPECT_GT(glm::length(rig->GetTransform()->LocalPosition() - bonus.pos), 0.1f);
    Run(bonus.timeSwitch * 0.5f + 0.05f);
    ExpectNear(rig->GetTransform()->LocalPosition(), bonus.pos);
    // A quaternion and its negation describe the same rotation, so the sign of the dot product is
    // dropped; a magnitude of 1 means equal orientation.
    EXPECT_NEAR(std::abs(glm::dot(rig->GetTransform()->LocalRotation(), pf::EulerToQuat(bonus.rot))), 1.f, 1e-5f);

    pf::Transform* ending = pf::GameObject::Create("ending")->GetTransform();
    ending->SetPosition({0, 0, 100});
    rig->SetCam(CameraPositionType::CamEndingPos, ending, pf::Ease::OutQuad, pf::Ease::OutQuad);
    EXPECT_EQ(rig->GetTransform()->Parent(), ending);
    Run(Pose(CameraPositionType::CamEndingPos).timeSwitch + 0.05f);
    // The new parent is not rotated or scaled, so the world position is simply its position plus
    // the pose.
    ExpectNear(rig->GetTransform()->Position(), ending->Position() + Pose(CameraPositionType::CamEndingPos).pos);
}

TEST_F(CameraConTest, TheZoomInPoseShiftsTowardsTheBallsSide) {
    sideways = 2.f;
    const CameraPos& zoom = Pose(CameraPositionType::CamZoomInPos);
    rig->SetCamImmediately(CameraPositionType::CamFollowPos);
    rig->SetCamZoomIn(pf::Ease::Linear, pf::Ease::Linear);
    Run(zoom.timeSwitch + 0.05f);
    // The pose itself stays as the table has it; the shift of 2 times the side share is added on x
    // alone.
    ExpectNear(rig->GetTransform()->LocalPosition(), zoom.pos + pf::Vec3(2.f * CameraCon::kZoomInSideShare, 0, 0));
}

TEST_F(CameraConTest, FarClipResetsAndWidensOverTime) {
    rig->SetCamFarRangeMax(240.f);
    Run(CameraCon::kFarClipSeconds * 0.5f);
    // Strictly between the start value and 240 at half time, so the range widens gradually instead
    // of switching.
    EXPECT_GT(rig->cam->farClip, CameraCon::kStartFarClip);
    EXPECT_LT(rig->cam->farClip, 240.f);
    Run(CameraCon::kFarClipSeconds * 0.5f + 0.05f);
    EXPECT_FLOAT_EQ(rig->cam->farClip, 240.f);

    // Non-zero values give the reset something to clear; otherwise the two checks below would pass
    // without it.
    rig->curFollowPos = rig->targetFollowPos = {1, 0, 0};
    rig->Reset();
    EXPECT_FLOAT_EQ(rig->cam->farClip, CameraCon::kStartFarClip);
    EXPECT_EQ(rig->curFollowPos, pf::Vec3(0.f));
    EXPECT_EQ(rig->targetFollowPos, pf::Vec3(0.f));
}

// Look of the follow camera: behind and above, looking down 25–30°, the ball in the lower third.
TEST_F(CameraConTest, TheFollowViewShowsTheBallInTheLowerThird) {
    const CameraPos& follow = Pose(CameraPositionType::CamFollowPos);
    EXPECT_GE(follow.rot.x, 25.f);
    EXPECT_LE(follow.rot.x, 30.f);
    EXPECT_LT(follow.pos.z, 0.f);
    EXPECT_GT(follow.pos.y, 0.f);
    rig->SetCamFollow(true);
    backend.RunFrames(1);
    const pf::Vec3 ball = player->Position() + pf::Vec3(0, 1, 0);
    const pf::Vec3 screen = rig->cam->WorldToScreenPoint(ball);
    const float height = float(pf::HeadlessBackend::kScreenHeight);
    // A positive z means the point is in front of the camera; without this the screen position
    // would prove nothing.
    EXPECT_GT(screen.z, 0.f);
    EXPECT_GT(screen.y / height, 0.1f);
    // Screen y grows upwards from the bottom edge, so the lower third is below 1/3. The 0.1 bound
    // keeps the ball off the very edge.
    EXPECT_LT(screen.y / height, 1.f / 3.f);
    // With no sideways shift the ball has to sit on the vertical centre line, within a pixel.
    EXPECT_NEAR(screen.x, pf::HeadlessBackend::kScreenWidth * 0.5f, 1.f);
}

// --- the pose table ------------------------------------------------------------------------------

std::string ShippedPoses() {
    // A file that cannot be opened yields an empty string, which then fails at the parse instead
    // of here.
    std::ifstream in(shelltest::ContentDir() + "/camera_poses.json");
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CameraPoseTable, TheShippedTableHasEveryPoseInOrder) {
    CameraPosSO table;
    std::string error;
    ASSERT_TRUE(ParseCameraPosSO(ShippedPoses(), "camera_poses.json", table, error)) << error;
    // The size check catches surplus entries, while the lookups below catch missing ones.
    ASSERT_EQ(table.cameraPositons.size(), size_t(EnumCount<CameraPositionType>()));
    for (const EnumEntry<CameraPositionType>& e : EnumEntries<CameraPositionType>()) {
        const CameraPos* pose = table.Get(e.value);
        ASSERT_NE(pose, nullptr) << e.name;
        EXPECT_GT(pose->timeSwitch, 0.f) << e.name;
        EXPECT_GT(pose->pos.y, 0.f) << e.name << " sits above the road";
        EXPECT_GT(pose->rot.x, 0.f) << e.name << " looks down";
    }
}

TEST(CameraPoseTable, AWrongTableNamesTheFileAndTheField) {
    using Json = nlohmann::json;
    struct Case {
        const char* name;
        // Edits a freshly parsed copy of the shipped table in place, so each case differs from a
        // valid table by one change.
        std::function<void(Json&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"two poses swapped", [](Json& j) { std::swap(j["cameraPositons"][2], j["cameraPositons"][3]); },
         "cameraPositons[2].camPosType: expected \"CamZoomInPos\""},
        {"a pose missing", [](Json& j) { j["cameraPositons"].erase(10); }, "cameraPositons: expected 11 poses"},
        {"no position", [](Json& j) { j["cameraPositons"][4].erase("pos"); }, "cameraPositons[4].pos: expected"},
        {"short rotation", [](Json& j) { j["cameraPositons"][0]["rot"] = {28, 0}; },
         "cameraPositons[0].rot: expected an array of 3 numbers"},
        {"text for a number", [](Json& j) { j["cameraPositons"][1]["pos"][1] = "high"; },
         "cameraPositons[1].pos[1]: expected a finite number"},
        {"negative switch time", [](Json& j) { j["cameraPositons"][5]["timeSwitch"] = -1; },
         "cameraPositons[5].timeSwitch: expected a number of seconds"},
        {"a misspelt field", [](Json& j) { j["cameraPositons"][6]["timeswitch"] = 1; },
         "cameraPositons[6].timeswitch: unknown field"},
        {"no list", [](Json& j) { j.erase("cameraPositons"); }, "cameraPositons: expected a list of poses"},
        // Finite as a double, infinite as a float.
        {"a number beyond float", [](Json& j) { j["cameraPositons"][2]["rot"][0] = 8e55; },
         "cameraPositons[2].rot[0]: expected a finite number"},
        {"a field name with a line break", [](Json& j) { j["cameraPositons"][6]["time\nSwitch"] = 1; },
         "cameraPositons[6].time\\nSwitch: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed anew for each case, so one case's damage does not carry over to the next.
        Json doc = Json::parse(ShippedPoses());
        c.spoil(doc);
        CameraPosSO table;
        // One entry put in beforehand tells an untouched table (size 1) from a cleared one (0) or
        // a partly filled one.
        table.cameraPositons.push_back({});
        std::string error;
        EXPECT_FALSE(ParseCameraPosSO(doc.dump(), "content/camera_poses.json", table, error));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test.
        EXPECT_EQ(error.rfind("content/camera_poses.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Matters for the field name holding a line break: it must appear escaped, so that the
        // error stays on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(table.cameraPositons.size(), 1u) << "a bad table changes nothing";
    }
    CameraPosSO table;
    std::string error;
    // Cut off inside the list, so the failure comes from the JSON syntax and not from a field
    // check.
    EXPECT_FALSE(ParseCameraPosSO("{\"cameraPositons\": [", "poses.json", table, error));
    EXPECT_EQ(error.rfind("poses.json: not valid JSON", 0), 0u) << error;
    // A file that cannot be read must also report failure, with its path in the message.
    EXPECT_FALSE(LoadCameraPosSO("/nonexistent/camera_poses.json", table, error));
    EXPECT_NE(error.find("/nonexistent/camera_poses.json"), std::string::npos);
}

}  // namespace
