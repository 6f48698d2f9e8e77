// The scene switcher, the memory sweeper and the keep-alive component: what survives a load,
// when the record is saved, and when the mode initialisers run.
#include "ShellFixture.h"

#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "shell/DontDestroyOnLoad.h"
#include "shell/GCCollecter.h"
#include "shell/MiniGameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Switcher : public shelltest::Shell {
protected:
    MiniGameManager* switcher = nullptr;

    void SetUp() override {
        RegisterPlayableScenes();
        // Added before the scene opens, because the managers built during the load read this list.
        screens.uiCanvasRefList.push_back({UICanvasID::HomeTowerun, shelltest::Plain("CanvasHomeTowerun")});
        // Made before the first load, so every test already relies on the switcher surviving one.
        switcher = pf::GameObject::Create("MiniGameManager")->AddComponent<MiniGameManager>();
        Open("Game");
    }
    // Each test has its own temporary store, so the key is there only if this test saved. Once
    // written it stays, so this cannot tell a second save from the first.
    bool Saved() { return Store().HasKey("Data"); }
};

TEST_F(Switcher, TheNewestSwitcherWinsAndSurvivesLoads) {
    EXPECT_EQ(MiniGameManager::Instance.Get(), switcher);
    const pf::Ref<MiniGameManager> older = switcher;
    auto* newer = pf::GameObject::Create("MiniGameManager 2")->AddComponent<MiniGameManager>();
    // The newer switcher takes over as soon as it is added, while the older object is gone only
    // after the next frame.
    EXPECT_EQ(MiniGameManager::Instance.Get(), newer);
    backend.Step();
    EXPECT_FALSE(older);
    Open("Towerun");
    EXPECT_EQ(MiniGameManager::Instance.Get(), newer);
    EXPECT_EQ(pf::FindObjectsOfType<MiniGameManager>().size(), 1u);
}

TEST_F(Switcher, ASwitchToTheCurrentSceneDoesNothingNotEvenASave) {
    // A reload gives the scene a new handle even under the same name, so an equal handle proves
    // that no load took place.
    const int handle = engine.ActiveSceneHandle();
    bool completed = false;
    switcher->ChangeScene(Scene::Game, [&] { completed = true; });
    // A wrongly queued load would need frames to happen; these give it the chance to show.
    backend.RunFrames(3);
    EXPECT_FALSE(Saved());
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.ActiveSceneHandle(), handle);
}

TEST_F(Switcher, ReloadingInTheMainSceneOnlySaves) {
    const int handle = engine.ActiveSceneHandle();
    switcher->ReloadCurrentScene();
    // Checked before any frame runs, so the save must happen inside the call itself.
    EXPECT_TRUE(Saved());
    backend.RunFrames(3);
    EXPECT_EQ(engine.ActiveSceneHandle(), handle);
    EXPECT_EQ(engine.ActiveSceneName(), "Game");
}

TEST_F(Switcher, ASwitchSavesKillsTweensLoadsByNameAndThenRunsTheInitialiser) {
    // A marker that the initialiser looks for after the load, to show that the record came across.
    DataManager::Ins()->gameData.money = 77;
    bool killed = false;
    // Five seconds is far longer than the test runs, so the tween cannot end by itself and the
    // callback can only come from a kill.
    pf::Tween::Float(0.f, 1.f, 5.f, [](float) {}).OnKill([&] { killed = true; });
    std::vector<std::string> seen;  // what the initialiser finds when it runs
    switcher->ChangeScene(Scene::Towerun, [&] {
        seen.push_back(engine.ActiveSceneName());
        seen.push_back(DataManager::Ins() ? std::to_string(DataManager::Ins()->gameData.money) : "no record");
    });
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(killed);
    // The switcher reports the target scene from the moment of the call, although the load has yet
    // to happen.
    EXPECT_TRUE(switcher->IsScene(Scene::Towerun));
    EXPECT_FALSE(switcher->IsScene(Scene::Game));
    EXPECT_TRUE(seen.empty());  // not before the scene has loaded
    backend.RunFrames(3);
    // Comparing the whole list also shows that the initialiser ran exactly once.
    EXPECT_EQ(seen, (std::vector<std::string>{"Towerun", "77"}));
}

TEST_F(Switcher, ReloadingAMiniGameSceneRunsItsInitialiser) {
    const struct {
        Scene scene;
        bool towerunSetUp;
    } cases[] = {{Scene::Towerun, true}, {Scene::Snowbrawl, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.scene)));
        // The hooks are set only after this first switch, so the calls recorded below come from
        // the reload alone.
        switcher->ChangeScene(c.scene);
        backend.RunFrames(3);
        std::vector<std::string> calls;
        GameHooks::initTowerunLevel = [&] { calls.push_back("level"); };
        GameHooks::setPlayerInputLock = [&](bool locked) { calls.push_back(locked ? "lock" : "unlock"); };
        GameHooks::playerInitTowerun = [&] { calls.push_back("rider"); };
        const int handle = engine.ActiveSceneHandle();
        switcher->ReloadCurrentScene();
        backend.RunFrames(3);
        // Unlike in the main scene, a reload here really loads the scene again.
        EXPECT_NE(engine.ActiveSceneHandle(), handle);
        EXPECT_EQ(engine.ActiveSceneName(), ToString(c.scene));
        if (c.towerunSetUp) {
            // The order is part of the check: the level is set up first, then input is locked,
            // then the rider is set up.
            EXPECT_EQ(calls, (std::vector<std::string>{"level", "lock", "rider"}));
            EXPECT_TRUE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::HomeTowerun));
        } else {
            EXPECT_TRUE(calls.empty());
        }
        switcher->ChangeScene(Scene::Game);
        backend.RunFrames(3);
        // The hooks hold references to this round's calls, which ends here, so they must be
        // cleared before anything can fire them again.
        shelltest::ClearHooks();
    }
}

TEST_F(Switcher, ASwitchWithoutAnInitialiserOnlyLoads) {
    switcher->ChangeScene(Scene::Snowbrawl);
    backend.RunFrames(3);
    EXPECT_EQ(engine.ActiveSceneName(), "Snowbrawl");
    EXPECT_TRUE(Saved());
}

// --- sweeper and keep-alive ------------------------------------------------------------------

TEST_F(Switcher, TheSweeperRunsOnItsFirstFrameThenEveryThirtySecondsOfGameTime) {
    pf::LogCapture log;
    pf::GameObject::Create("GCCollecter")->AddComponent<GCCollecter>();
    // The sweep count is static and may carry over from other tests, so only differences from this
    // value are checked.
    const int before = GCCollecter::SweepCount();
    backend.Step();
    EXPECT_EQ(GCCollecter::SweepCount(), before + 1);
    EXPECT_EQ(log.Count("GCCollecter: collect"), 1);
    backend.RunFrames(Frames(29.f));
    EXPECT_EQ(GCCollecter::SweepCount(), before + 1);
    pf::Time().timeScale = 0.f;  // engine time stands still: no sweep however long
    backend.RunFrames(Frames(60.f));
    EXPECT_EQ(GCCollecter::SweepCount(), before + 1);
    pf::Time().timeScale = 1.f;
    // With 29 s already counted, this brings game time since the first sweep to 30.5 s, just past
    // the interval. The 60 s at time scale 0 add nothing.
    backend.RunFrames(Frames(1.5f));
    EXPECT_EQ(GCCollecter::SweepCount(), before + 2);
    Open("Towerun");
    EXPECT_EQ(pf::FindObjectsOfType<GCCollecter>().size(), 1u);  // it keeps itself across loads
}

TEST_F(Switcher, KeepAliveObjectsSurviveASceneLoadAndOthersDoNot) {
    pf::GameObject* kept = pf::GameObject::Create("Service");
    kept->AddComponent<DontDestroyOnLoad>();
    // Refs turn empty when their object is destroyed, so both can be checked after the load
    // without touching freed objects.
    const pf::Ref<pf::GameObject> keptRef = kept;
    const pf::Ref<pf::GameObject> plain = pf::GameObject::Create("Plain");
    Open("Towerun");
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(plain);
}

}  // namespace
