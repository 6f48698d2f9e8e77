// The game manager: settings on creation, the connectivity pause, pause and resume, the counters
// across reloads, the once-per-install loading markers and the review prompt.
#include "ShellFixture.h"

#include "data/GameDataJson.h"
#include "data/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Review.h"
#include "platform/tween/Tween.h"
#include "shell/MiniGameManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The tests set hooks, the stored record and the online flag first and then call Open, because the
// managers read them while the scene starts. The review service keeps its settings and counts
// outside the scene, so they are reset around each test.
class Manager : public shelltest::Shell {
protected:
    void SetUp() override {
        RegisterPlayableScenes();
        pf::ReviewService::SetSettings({});
        pf::ReviewService::ResetCounts();
    }
    void TearDown() override { pf::ReviewService::SetSettings({}); }

    GameManager* Game() { return GameManager::Ins(); }
    // Without a UI manager the screen reads as closed, so the helper can be called when no scene
    // is up.
    bool InetOpen() { return UIManager::Ins() && UIManager::Ins()->IsUICanvasOpened(UICanvasID::Inet); }
    float TimeScale() { return pf::Time().timeScale; }
    // Has to run before Open: the data manager loads the record with the scene, and a later write
    // would not reach the copy in memory.
    void StoreRecord(const GameData& record) { Store().SetString("Data", GameDataJson::Write(record)); }
};

TEST_F(Manager, CreationAppliesTheGameSettings) {
    pf::PhysicsWorld physics;
    engine.AddSystem(&physics);
    // Gravity, frame rate and multi-touch are first set to values that differ from the expected
    // ones, so the checks cannot pass on leftovers.
    physics.SetGravity({0.f, -1.f, 0.f});
    pf::App::SetTargetFrameRate(30);
    pf::App::SetMultiTouch(true);
    GameHooks::isOneShotObstacleFlag = [] { return true; };
    Open("Game");
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(physics.Gravity(), pf::Vec3(0.f, -9.8f, 0.f));
    EXPECT_EQ(pf::App::TargetFrameRate(), 60);
    EXPECT_FALSE(pf::App::MultiTouch());
    EXPECT_TRUE(Game()->isFlashScreen);
    EXPECT_TRUE(Game()->IsObstacleOneShot);
}

TEST_F(Manager, OfflineAtStartOpensPausedAndGoingOnlineResumesOnTheHomeScreen) {
    online = false;
    Open("Game");
    EXPECT_TRUE(InetOpen());
    EXPECT_EQ(TimeScale(), 0.f);
    EXPECT_TRUE(Game()->IsPause);
    EXPECT_FALSE(Game()->IsInternetConnected);
    backend.RunFrames(30);
    EXPECT_TRUE(InetOpen());  // stays until the state changes

    online = true;
    // A single frame is enough, because the main scene compares the connection state in its frame
    // update.
    backend.Step();
    EXPECT_FALSE(InetOpen());
    EXPECT_EQ(TimeScale(), 1.f);
    EXPECT_FALSE(Game()->IsPause);
    EXPECT_TRUE(Game()->IsInternetConnected);
}

// What resuming restores depends on the player: time scale 1 on the home screen, kRunningTimeScale
// during a run. Restoring 1 in both cases would change the pace of a run after a dropped
// connection.
TEST_F(Manager, LosingAndRegainingTheConnectionPausesAndResumesAtThePlayersPace) {
    const struct {
        bool running;
        float resumed;
    } cases[] = {{false, 1.f}, {true, GameManager::kRunningTimeScale}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.running ? "running" : "on the home screen");
        GameHooks::isPlayerRunning = [&c] { return c.running; };
        online = true;
        Open("Game");
        // Capture begins after Open, so the counts below cover just the loss and the return of the
        // connection. Three frames pass in each state, and reopening per frame would log three
        // openings.
        pf::LogCapture log;
        online = false;
        backend.RunFrames(3);
        EXPECT_TRUE(InetOpen());
        EXPECT_EQ(TimeScale(), 0.f);
        EXPECT_TRUE(Game()->IsPause);
        EXPECT_FALSE(Game()->isNet);
        online = true;
        backend.RunFrames(3);
        EXPECT_FALSE(InetOpen());
        EXPECT_FLOAT_EQ(TimeScale(), c.resumed);
        EXPECT_FALSE(Game()->IsPause);
        // One opening and one closing per change, not one per frame.
        EXPECT_EQ(log.Count("Open Canvas CanvasInet"), 1);
        EXPECT_EQ(log.Count("Close Canvas CanvasInet"), 1);
    }
}

TEST_F(Manager, MiniGameScenesCheckTheConnectionOnlyAtTheirStart) {
    // Set up before Open, so that currentScene already names the mini game when the game manager
    // starts.
    pf::GameObject::Create("MiniGameManager")->AddComponent<MiniGameManager>()->currentScene = Scene::Towerun;
    Open("Towerun");
    Game()->StartCounting();
    online = false;
    backend.RunFrames(10);
    EXPECT_FALSE(InetOpen());
    EXPECT_EQ(TimeScale(), 1.f);
    // Counting was switched on above, yet the play time stays zero: in a mini game scene the frame
    // update does not add to it.
    EXPECT_EQ(Game()->playTime, 0.f);

    Open("Towerun");  // offline from the start: paused behind the screen, and it stays so
    EXPECT_TRUE(InetOpen());
    online = true;
    backend.RunFrames(10);
    // In the main scene the return of the connection closes this screen. Here nothing checks again
    // after the start, so the pause stays.
    EXPECT_TRUE(InetOpen());
    EXPECT_EQ(TimeScale(), 0.f);
}

TEST_F(Manager, PlayTimeCountsRealTimeOnlyWhileCountingAndNotPaused) {
    Open("Game");
    backend.RunFrames(60);
    EXPECT_EQ(Game()->playTime, 0.f);
    Game()->StartCounting();
    // Sixty frames make one second of play time. The sixty frames before StartCounting added
    // nothing.
    backend.RunFrames(60);
    EXPECT_NEAR(Game()->playTime, 1.f, 1e-3f);
    Game()->PauseGame();
    EXPECT_EQ(TimeScale(), 0.f);
    backend.RunFrames(60);  // the settings screen is up
    EXPECT_NEAR(Game()->playTime, 1.f, 1e-3f);
    Game()->UnpauseGame();
    backend.RunFrames(30);
    // The one second from before the pause plus 30 frames, or 0.5 s. The paused second is left
    // out, and counting goes on without another StartCounting.
    EXPECT_NEAR(Game()->playTime, 1.5f, 1e-3f);
}

TEST_F(Manager, FailuresCountAcrossReloadsUntilAWin) {
    int spawnEffectCleared = 0;
    GameHooks::clearBreakBlockSpawnEffect = [&] { ++spawnEffectCleared; };
    Open("Game");
    for (int lost = 1; lost <= 3; ++lost) {
        // The Ref shows that the old manager is really gone after the reload. The failure count
        // therefore has to live outside the instance, while isCount starts again as false.
        const pf::Ref<GameManager> before = Game();
        Game()->StartCounting();
        Game()->FailTimeIncrease();
        Game()->ReloadLevel();
        // The reload is finished by the frames that follow the call, so the new manager is looked
        // up after them.
        backend.RunFrames(2);
        ASSERT_NE(Game(), nullptr);
        EXPECT_FALSE(before);  // a new manager with the new scene...
        EXPECT_FALSE(Game()->isCount);
        EXPECT_EQ(Game()->GetTimeFailed(), lost);  // ...and the count carried over
        EXPECT_EQ(engine.ActiveSceneName(), "Game");
    }
    EXPECT_EQ(spawnEffectCleared, 3);
    Game()->ResetTimeFailed();
    EXPECT_EQ(Game()->GetTimeFailed(), 0);
}

TEST_F(Manager, ReloadLevelSavesTheRecordFirst) {
    Open("Game");
    // Changed in memory alone, with no explicit save. If ReloadLevel did not write the record, the
    // new data manager would load the older amount.
    DataManager::Ins()->gameData.money = 321;
    Game()->ReloadLevel();
    backend.RunFrames(2);
    EXPECT_EQ(DataManager::Ins()->gameData.money, 321);  // read back by the new data manager
}

TEST_F(Manager, ChangeSceneSwitchesOnlyToAnotherScene) {
    Open("Game");
    // The name would be the same after a reload of the same scene, so the handle is compared to
    // show that nothing was loaded.
    const int handle = engine.ActiveSceneHandle();
    Game()->ChangeScene(Scene::Game);
    backend.RunFrames(2);
    EXPECT_EQ(engine.ActiveSceneHandle(), handle);

    bool killed = false;
    // This tween runs for 5 s and no frame passes before the check, so it can only have ended
    // because ChangeScene killed it during the call.
    pf::Tween::Float(0.f, 1.f, 5.f, [](float) {}).OnKill([&] { killed = true; });
    Game()->ChangeScene(Scene::Snowbrawl);
    EXPECT_TRUE(killed);
    backend.RunFrames(2);
    EXPECT_EQ(engine.ActiveSceneName(), "Snowbrawl");
}

TEST_F(Manager, TheLoadingEndMarkerIsWrittenAndSentOnceAtTheFirstMainSceneStart) {
    PrefKeys::PRF_LoadTime_Start.Set(20.f);
    std::vector<float> sent;
    GameHooks::sendEndLoading = [&](float duration) { sent.push_back(duration); };
    Open("Game");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(Store().HasKey("PRF_LoadTime_End"));
    // The stored value is 0, so the default of -1 tells a written marker from an absent one.
    EXPECT_EQ(Store().GetInt("PRF_LoadTime_End", -1), 0);
    // The seconds field now minus the stored one: a minute boundary makes it negative.
    EXPECT_GE(sent[0], -20.f);
    // The current seconds run from 0 to 59, and the stored start is 20, which gives -20 to 39. A
    // start at second 5 of the next minute reports -15.
    EXPECT_LE(sent[0], 39.f);
    EXPECT_EQ(sent[0], std::floor(sent[0]));

    // Neither a reload nor a fresh Open sends again, because the marker is in the store and
    // outlives the managers.
    Game()->ReloadLevel();
    backend.RunFrames(2);
    Open("Game");
    EXPECT_EQ(sent.size(), 1u);
}

// The offer needs level 4 exactly, no earlier review and the flag switched on. Levels 3 and 5 fail
// even with the flag, so an offer missed at level 4 is not made up at level 5.
TEST_F(Manager, TheReviewIsOfferedOnceAtLevelFourWhenTheRemoteFlagAllowsIt) {
    const struct {
        int level;
        bool reviewed;
        bool flag;
        bool offered;
    } cases[] = {
        {4, false, true, true},
        {4, false, false, false},
        {4, true, true, false},
        {3, false, true, false},
        {5, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.reviewed ? " reviewed" : "") +
                     (c.flag ? " flag on" : " flag off"));
        pf::ReviewService::ResetCounts();
        GameData record = GameData::NewGame();
        record.level = c.level;
        record.isReviewed = c.reviewed;
        StoreRecord(record);
        GameHooks::isAppReviewFlag = [&c] { return c.flag; };
        Open("Game");
        // The record is marked as soon as the review is offered, before the flow has run. With the
        // flag off it stays unmarked.
        EXPECT_EQ(DataManager::Ins()->gameData.isReviewed, c.reviewed || c.offered);
        EXPECT_EQ(pf::ReviewService::RequestCount(), c.offered ? 1 : 0);
        // The request is already counted after Open, while the launch follows in a later step of
        // the routine, so the test gives it two seconds.
        backend.RunFrames(Frames(2.f));
        EXPECT_EQ(pf::ReviewService::LaunchCount(), c.offered ? 1 : 0);
        EXPECT_FALSE(Game()->reviewInfo.has_value());  // dropped once the flow is over
    }
}

TEST_F(Manager, AReviewRequestErrorEndsTheRoutineSilently) {
    pf::ReviewSettings failing;
    failing.requestError = "store unavailable";
    pf::ReviewService::SetSettings(failing);
    GameData record = GameData::NewGame();
    record.level = 4;
    StoreRecord(record);
    GameHooks::isAppReviewFlag = [] { return true; };
    Open("Game");
    backend.RunFrames(Frames(2.f));
    // The request was made and failed, so there is no review info to launch with and the routine
    // stops there.
    EXPECT_EQ(pf::ReviewService::RequestCount(), 1);
    EXPECT_EQ(pf::ReviewService::LaunchCount(), 0);
    EXPECT_FALSE(Game()->reviewInfo.has_value());
    EXPECT_TRUE(DataManager::Ins()->gameData.isReviewed);  // not offered again
}

TEST_F(Manager, TheHomeSetUpRunsOnlyInTheMainScene) {
    // The hooks append to one list, so the comparison below checks the order of the calls as well
    // as their presence.
    std::vector<std::string> calls;
    GameHooks::loadMap = [&] { calls.push_back("LoadMap"); };
    GameHooks::setPlayerInputLock = [&](bool locked) { calls.push_back(locked ? "lock" : "unlock"); };
    GameHooks::deactivateEnemyTrigger = [&] { calls.push_back("triggerEnemy"); };
    GameHooks::resetCameraForHome = [&] { calls.push_back("camera"); };
    GameHooks::playMusic = [&](MusicType m) { calls.push_back(std::string(ToString(m))); };
    GameHooks::changeBackground = [&](bool change) { calls.push_back(change ? "background+" : "background"); };
    GameData record = GameData::NewGame();
    record.level = 6;
    // Level 6 against a last change at level 4 is enough of a gap for a new background: the hook
    // gets true, and the record moves on to 6.
    record.lastChangeBackgroundLevel = 4;
    StoreRecord(record);
    Open("Game");
    EXPECT_EQ(calls, (std::vector<std::string>{"Casual", "LoadMap", "background+", "lock", "triggerEnemy", "camera"}));
    EXPECT_EQ(DataManager::Ins()->gameData.lastChangeBackgroundLevel, 6);

    calls.clear();
    pf::GameObject::Create("MiniGameManager")->AddComponent<MiniGameManager>()->currentScene = Scene::Snowbrawl;
    Open("Snowbrawl");
    EXPECT_EQ(calls, (std::vector<std::string>{"Casual"}));
}

TEST_F(Manager, PLayCoroutineHostsRoutinesThatDieWithTheScene) {
    Open("Game");
    int steps = 0;
    // The counter comes in as a reference parameter, which the coroutine keeps in its own frame.
    // The variable must outlive the routine, as steps does here.
    auto count = [](int& n) -> pf::Routine {
        while (true) {
            ++n;
            co_await pf::NextFrame{};
        }
    };
    EXPECT_TRUE(Game()->PLayCoroutine(count(steps)));
    backend.RunFrames(5);
    // One step runs at once, up to the first co_await, and the five frames add five more.
    EXPECT_EQ(steps, 6);
    Game()->ReloadLevel();
    backend.RunFrames(5);
    // The old scene may still run one frame before it goes, which allows a seventh step. A routine
    // that survived the reload would reach 11.
    EXPECT_LE(steps, 7);
}

}  // namespace
