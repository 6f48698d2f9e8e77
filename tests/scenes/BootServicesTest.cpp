// The boot with the real services behind it: a remote-configuration server that never answers
// holds the main scene back by no more than the fetch's timeout. Frames here are paced at the
// display rate, so the game's clock and the request's clock agree.
#include "tests/common/LoopbackServer.h"
#include "tests/common/TempFolder.h"
#include "monetization/AdsManager.h"
#include "monetization/ServicesConfig.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Frames from the boot scene's first frame to the main scene, with `source` as the remote
// configuration; -1 when the main scene never came.
int BootFrames(const std::string& source) {
    testutil::TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    scenes::GameSystems systems{engine, folder.Path()};
    ServicesConfig& config = ServicesConfig::Current();
    config.remoteConfig.source = source;
    config.remoteConfig.timeoutSeconds = 1.0;
    config.Apply(folder.Path());
    scenes::RegisterAll(engine);
    engine.LoadScene(scenes::kBootPosition);
    engine.ProcessSceneLoads();
    const auto frame = std::chrono::microseconds(16667);
    for (int i = 0; i < 60 * 30; ++i) {
        const auto next = std::chrono::steady_clock::now() + frame;
        backend.Step();
        if (engine.ActiveSceneName() == "Game") return i + 1;
        std::this_thread::sleep_until(next);
    }
    return -1;
}

TEST(BootServices, AHangingRemoteConfigServerDelaysTheMainSceneByNoMoreThanItsTimeout) {
    pf::App::SetReachabilityProvider([] { return pf::Reachability::ViaLocalAreaNetwork; });
    testutil::LoopbackServer server;
    server.Set("/hang", testutil::Route::Hang());
    const int quick = BootFrames("");
    const int hanging = BootFrames(server.Url("/hang"));
    pf::App::SetReachabilityProvider({});
    ASSERT_GT(quick, 0);
    ASSERT_GT(hanging, 0);
    EXPECT_LE(hanging, quick + 60 + 10);  // the 1 s timeout, and a few frames of slack for the pacing
}

}  // namespace
