// Remote configuration reaches the facade once per start: flags away from their defaults change
// what they gate, bad values keep the defaults, and a server that fails in any way leaves every
// default in place with one log line while the start-up goes on.
#include "tests/common/LoopbackServer.h"
#include "tests/monetization/MonetizationFixture.h"

#include "platform/core/Log.h"
#include "runner/RunnerLinks.h"
#include "shell/GameHooks.h"
#include "shell/GameManager.h"

#include <chrono>
#include <thread>

namespace montest {
namespace {

using testutil::LoopbackServer;
using testutil::Route;

class RemoteFlags : public Services {
protected:
    LoopbackServer server;
    RemoteFlags() { pacedFrames = true; }

    void StartWith(const std::string& answer) {
        server.Set("/rc", Route::Answer(200, answer));
        config.remoteConfig.source = server.Url("/rc");
        Start();
        ASSERT_TRUE(AnalyticsManager::Ins()->is_remote_config_done);
    }
};

constexpr const char* kAwayFromDefaults = R"({
  "AOA_FirstOpen": false, "AOA_SessionStart": false, "AOA_SwitchApps": true, "AOA_SwitchApps_Seconds": 30,
  "isShowAdsInLv1_2": false, "Inter_Alphabet_exit": true, "Inter_Ball_exit": true, "Is_One_Shot_Obstacle": true,
  "Base_Ball_Addiction_Unlock_Gap": 5, "Is_Speed_Up_On_Road": true, "Speed_up_on_running_level_threshold": 4,
  "Is_App_Review": true, "IS_Permanent_Speed_Up": true, "Is_SlowDown_On_Bumper": true, "Random_Cost": 800,
  "IsConsent": true})";

TEST_F(RemoteFlags, EveryKeyLandsInItsField) {
    StartWith(kAwayFromDefaults);
    EXPECT_TRUE(AnalyticsManager::Ins()->is_remote_config_success);
    AdsManager& a = Ads();
    EXPECT_FALSE(a.AOA_FirstOpen);
    EXPECT_FALSE(a.AOA_SessionStart);
    EXPECT_TRUE(a.AOA_SwitchApps);
    EXPECT_EQ(a.AOA_SwitchApps_Seconds, 30);
    EXPECT_FALSE(a.isShowAdsInLv1_2);
    EXPECT_TRUE(a.Inter_Alphabet_exit);
    EXPECT_TRUE(a.Inter_Ball_exit);
    EXPECT_EQ(a.Base_Ball_Addiction_Unlock_Gap, 5);
    EXPECT_EQ(a.Random_Cost, 800);
    EXPECT_TRUE(a.IsConsent);
}

TEST_F(RemoteFlags, RunAndShellFlagsChangeWhatTheyGate) {
    StartWith(kAwayFromDefaults);
    // The game manager takes the one-shot obstacle rule when it is made.
    GameManager* game = pf::GameObject::Create("GameManager")->AddComponent<GameManager>();
    EXPECT_TRUE(game->IsObstacleOneShot);
    EXPECT_TRUE(GameHooks::Ask(GameHooks::isAppReviewFlag, false));
    EXPECT_TRUE(RunnerLinks::Ask(RunnerLinks::isSpeedUpOnRoad, false));
    EXPECT_EQ(RunnerLinks::Ask(RunnerLinks::speedUpOnRunningLevelThreshold, 0), 4);
    EXPECT_TRUE(RunnerLinks::Ask(RunnerLinks::isPermanentSpeedUp, false));
    EXPECT_TRUE(RunnerLinks::Ask(RunnerLinks::isSlowDownOnBumper, false));
}

TEST_F(RemoteFlags, SessionStartFlagOffMeansNoAppOpenAdAtTheFirstStart) {
    StartWith(kAwayFromDefaults);
    Run(6.f);
    EXPECT_EQ(pf::AdNetwork::Get().ShownCount(pf::AdFormat::AppOpen), 0);
}

TEST_F(RemoteFlags, AMissingKeyReadsFalseOnceAFetchSucceeded) {
    StartWith(R"({"Random_Cost": 600})");
    EXPECT_FALSE(Ads().isShowAdsInLv1_2);  // interstitials at level 1 turn off
    EXPECT_FALSE(Ads().AOA_SessionStart);
    EXPECT_EQ(Ads().Random_Cost, 600);
}

TEST_F(RemoteFlags, UnusableGapsAndPricesKeepTheirDefaults) {
    const char* answers[] = {R"({"Base_Ball_Addiction_Unlock_Gap": 0, "Random_Cost": -5})",
                             R"({"Base_Ball_Addiction_Unlock_Gap": -2, "Random_Cost": 99999999999})",
                             R"({"isShowAdsInLv1_2": true})"};
    for (const char* answer : answers) {
        pf::RemoteConfig::Reset();
        server.Set("/rc", Route::Answer(200, answer));
        pf::RemoteConfig::Configure({server.Url("/rc"), 3.0, 65536, true});
        std::optional<pf::RemoteConfig::FetchStatus> status;
        if (!AdsManager::Ins()) Start();
        pf::RemoteConfig::Fetch([&](pf::RemoteConfig::FetchStatus s, const std::string&) { status = s; });
        ASSERT_TRUE(RunUntil([&] { return status.has_value(); }, Frames(5)));
        pf::RemoteConfig::Activate();
        AnalyticsManager::Ins()->RefrectProperties();
        EXPECT_EQ(Ads().Base_Ball_Addiction_Unlock_Gap, 3) << answer;
        EXPECT_EQ(Ads().Random_Cost, 500) << answer;
    }
}

TEST_F(RemoteFlags, AnUnreadableValueStopsTheReadingWhereItIs) {
    pf::LogCapture log;
    StartWith(R"({"AOA_SwitchApps": true, "isShowAdsInLv1_2": "sometimes", "Inter_Ball_exit": true})");
    EXPECT_TRUE(Ads().AOA_SwitchApps);      // read before the bad one
    EXPECT_TRUE(Ads().isShowAdsInLv1_2);    // the bad one keeps its value
    EXPECT_FALSE(Ads().Inter_Ball_exit);    // not reached
    EXPECT_FALSE(AnalyticsManager::Ins()->is_remote_config_success);
    EXPECT_EQ(log.Count("Error RefrectProperties: isShowAdsInLv1_2"), 1);
}

TEST_F(RemoteFlags, EveryServerFaultStartsTheGameOnDefaultsWithOneLogLine) {
    server.Set("/hang", Route::Hang());
    server.Set("/garbage", Route::Answer(200, "}{ definitely not json"));
    server.Set("/shape", Route::Answer(200, R"([{"Random_Cost": 1}])"));
    server.Set("/huge", Route::Huge());
    server.Set("/drip", Route::Drip(R"({"Random_Cost": 1})", 0.5));
    server.Set("/loop", Route::RedirectTo("/loop"));
    const std::string sources[] = {LoopbackServer::DeadUrl("/rc"), server.Url("/hang"), server.Url("/garbage"),
                                   server.Url("/shape"), server.Url("/huge"), server.Url("/drip"), server.Url("/loop")};
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        // A fresh start for each: the services as a new process has them.
        DestroyAllRoots();
        ResetServices();
        pf::LogCapture log;
        config.remoteConfig.source = source;
        config.remoteConfig.timeoutSeconds = 1.0;
        Start();
        EXPECT_FALSE(AnalyticsManager::Ins()->is_remote_config_success);
        EXPECT_TRUE(Ads().isShowAdsInLv1_2);
        EXPECT_EQ(Ads().Random_Cost, 500);
        EXPECT_EQ(Ads().Base_Ball_Addiction_Unlock_Gap, 3);
        EXPECT_EQ(log.Count("Remote config fetch failed, defaults kept"), 1);
    }
}

// Frames paced at the display rate here, so the game's clock and the request's clock agree.
TEST_F(RemoteFlags, AHangingServerDelaysTheStartUpByNoMoreThanTheTimeout) {
    auto setupFrames = [this](const std::string& source) {
        DestroyAllRoots();
        ResetServices();
        config.remoteConfig.source = source;
        config.remoteConfig.timeoutSeconds = 1.0;
        Start(/*waitForSetup=*/false);
        const uint64_t start = pf::Time().frameCount;
        for (int i = 0; i < Frames(30) && !AdsManager::Ins()->_isAdsSetupDone; ++i) {
            backend.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
        return int(pf::Time().frameCount - start);
    };
    server.Set("/hang", Route::Hang());
    const int quick = setupFrames("");
    const int hanging = setupFrames(server.Url("/hang"));
    EXPECT_GT(hanging, quick);
    EXPECT_LE(hanging, quick + Frames(1.0f) + 6);  // a few frames of slack for the paced clock
}

TEST_F(RemoteFlags, CancellingEveryFacadeTimerNeverStrandsTheStartUp) {
    // An analytics service that never becomes ready: only the start-up's own timer ends its wait.
    config.analytics.dependencyError = "missing dependency";
    Start(/*waitForSetup=*/false);
    for (int i = 0; i < Frames(30.f) && !Ads()._isAdsSetupDone; ++i) {
        Ads().UnlockControl();  // as every ad callback does
        backend.Step();
    }
    EXPECT_TRUE(Ads()._isAdsSetupDone);
    EXPECT_FALSE(AnalyticsManager::Ins()->is_remote_config_done);
}

}  // namespace
}  // namespace montest
