#pragma once
// The real Snowbrawl scene, headless, with the services scene under it: a test loads it at a
// saved level index, starts the match through the home screen and drives it frame by frame.
#include "tests/common/TempFolder.h"
#include "data/DataManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"
#include "platform/core/Random.h"
#include "monetization/AdsManager.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Consent.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceLoop.h"
#include "snowbrawl/Bot.h"
#include "snowbrawl/BotDefenseSystem.h"
#include "snowbrawl/CanvasGameplaySnowbrawl.h"
#include "snowbrawl/CanvasHomeSnowbrawl.h"
#include "snowbrawl/GameManagerSnowbrawl.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"
#include "snowbrawl/Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ArenaTest : public ::testing::Test {
protected:
    testutil::TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    std::unique_ptr<scenes::GameSystems> systems;

    ~ArenaTest() override {
        systems.reset();
        pf::RemoteConfig::Reset();
        pf::AdNetwork::Reset();
        pf::Consent::Reset();
        pf::ServiceLoop::Clear();
    }

    // The scene at `levelIndex`, after its first frame (set-up done, home screen open).
    // With `settle` false it stops before the scene's first frame.
    void Load(int levelIndex = 0, bool settle = true) {
        pf::Random::Seed(1);
        systems = std::make_unique<scenes::GameSystems>(engine, folder.Path(), scenes::Device::Headless,
                                                        std::string(NUMROLL_SOURCE_DIR) + "/content");
        ASSERT_TRUE(systems->Ok()) << systems->Error();
        scenes::RegisterAll(engine);
        engine.LoadScene(scenes::kServicesPosition);
        engine.ProcessSceneLoads();
        ASSERT_NE(MiniGameManager::Instance.Get(), nullptr);
        MiniGameManager::Instance.Get()->currentScene = Scene::Snowbrawl;
        engine.LoadScene(std::string(ToString(Scene::Snowbrawl)));
        engine.ProcessSceneLoads();
        ASSERT_NE(DataManager::Ins(), nullptr);
        Record().snowbrawl_LevelIndex = levelIndex;
        Record().snowbrawl_IsTutorial = false;
        if (!settle) return;
        backend.Step();
        ASSERT_NE(Game(), nullptr);
        // The ad start-up (its app-open ad included) is over before a test pauses or asks for ads.
        ASSERT_TRUE(backend.RunUntil([] { return AdsManager::Ins() && AdsManager::Ins()->_isAdsSetupDone; }, 60 * 30));
        backend.RunUntil([] { return pf::AdNetwork::Get().IsShowingFullScreen(); }, 60 * 2);
        ASSERT_TRUE(backend.RunUntil([] { return !pf::AdNetwork::Get().IsShowingFullScreen(); }, 60 * 15));
    }
    // Start pressed and the camera blend over: the clock runs.
    void Start() {
        ASSERT_NE(Home(), nullptr);
        Home()->ButtonStart();
        ASSERT_TRUE(backend.RunUntil([&] { return Level()->IsPlaying(); }, 600));
    }
    void Frames(int n) { backend.RunFrames(n); }
    void Seconds(float s) { backend.RunFrames(int(s * 60.f + 0.5f)); }

    GameData& Record() { return DataManager::Ins()->gameData; }
    GameManagerSnowbrawl* Game() { return GameManagerSnowbrawl::Ins.Get(); }
    LevelManagerSnowbrawl* Level() { return LevelManagerSnowbrawl::Instance.Get(); }
    Player* ThePlayer() { return Game()->player; }
    Bot* BotAt(int i) { return Game()->botActives.at(size_t(i)); }
    CanvasGameplaySnowbrawl* Match() { return Level()->CanvasGP(); }
    CanvasHomeSnowbrawl* Home() { return UIManager::Ins()->GetUICanvas<CanvasHomeSnowbrawl>(UICanvasID::HomeSnowbrawl); }
    bool IsOpen(UICanvasID id) { return UIManager::Ins()->IsUICanvasOpened(id); }

    // Stops a bot's own decisions, so a test moves it by hand.
    static void Hold(Bot* bot) { bot->SetEnabled(false); }
    static void Place(Character* c, float x, float z, float yawDegrees) {
        c->charPivot->SetPositionAndRotation(pf::Vec3(x, 0.f, z), pf::EulerToQuat(pf::Vec3(0.f, yawDegrees, 0.f)));
    }
    // Every bot held and without counter-throws, so a test places everyone by hand.
    void HoldAll() {
        for (Bot* b : Game()->botActives) Hold(b);
        for (BotDefenseSystem* d : engine.FindObjectsOfType<BotDefenseSystem>()) d->defenseSuccessPercent = 0.f;
    }
};
