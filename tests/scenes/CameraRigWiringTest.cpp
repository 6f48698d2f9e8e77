// The main scene as the program builds it: the camera rig is joined to the player before the
// first frame, so the home view's set-up puts it at the start pose behind the player.
#include "tests/common/TempFolder.h"
#include "data/AssetHolder.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "runner/PlayerCon.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"
#include "shell/CameraCon.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraRigWiring, TheHomeViewFindsTheRigUnderThePlayerAtItsStartPose) {
    testutil::TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    scenes::GameSystems systems{engine, folder.Path()};
    scenes::RegisterAll(engine);
    engine.LoadScene("Game");
    engine.ProcessSceneLoads();
    backend.Step();  // first-frame hooks: the game manager opens the home view

    PlayerCon* player = PlayerCon::Ins();
    CameraCon* rig = CameraCon::Ins();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->PlayerTrans, player->GetTransform());
    EXPECT_EQ(rig->GetTransform()->Parent(), player->GetTransform());
    const CameraPos* start = rig->GetCam(CameraPositionType::CamStartPos);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(rig->camPos, start);
    const pf::Vec3 local = rig->GetTransform()->LocalPosition();
    EXPECT_NEAR(glm::distance(local, start->pos), 0.f, 1e-4f);
    // And in the world, the camera sits where that pose puts it relative to the player.
    const pf::Vec3 expected = player->GetTransform()->TransformPoint(start->pos);
    EXPECT_NEAR(glm::distance(rig->GetTransform()->Position(), expected), 0.f, 1e-3f);
}

}  // namespace
