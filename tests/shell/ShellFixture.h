#pragma once
// An engine with the headless backend, tweens, a settings store in a temporary folder, and small
// stand-ins for the playable scenes (asset holder with a screen list, game, data and screen
// managers), so the managers run as they do in the game.
#include "tests/common/TempFolder.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/Prefs.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "shell/CanvasFlashScreen.h"
#include "shell/CanvasInet.h"
#include "shell/GameHooks.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace shelltest {

using testutil::TempFolder;

inline void ClearHooks() {
    GameHooks::isPlayerRunning = {};
    GameHooks::isOneShotObstacleFlag = {};
    GameHooks::isAppReviewFlag = {};
    GameHooks::isMediationInitialize = {};
    GameHooks::sendStartLoading = {};
    GameHooks::sendEndLoading = {};
    GameHooks::loadMap = {};
    GameHooks::calculateEndgame = {};
    GameHooks::clearBreakBlockSpawnEffect = {};
    GameHooks::setPlayerInputLock = {};
    GameHooks::disableGameplayOnHome = {};
    GameHooks::deactivateEnemyTrigger = {};
    GameHooks::resetCameraForHome = {};
    GameHooks::changeBackground = {};
    GameHooks::playMusic = {};
    GameHooks::initTowerunLevel = {};
    GameHooks::playerInitTowerun = {};
}

inline pf::Template<UICanvas> Plain(const std::string& name) {
    return [name] { return static_cast<UICanvas*>(pf::GameObject::Create(name)->AddComponent<UICanvas>()); };
}

class Shell : public ::testing::Test {
protected:
    TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::TweenSystem tweens;
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(pf::Store::Open(folder.File("settings.db")));
    UIRefSO screens;
    bool online = true;

    Shell() {
        engine.AddSystem(&tweens);
        // The home set-up opens the gameplay and home screens: plain ones stand in for them.
        screens.uiCanvasRefList = {{UICanvasID::GamePlay, Plain("CanvasGameplay")},
                                   {UICanvasID::Home, Plain("CanvasHome")},
                                   {UICanvasID::FlashScreen, CanvasFlashScreen::Template},
                                   {UICanvasID::Inet, CanvasInet::Template}};
        pf::App::SetReachabilityProvider([this] {
            return online ? pf::Reachability::ViaLocalAreaNetwork : pf::Reachability::NotReachable;
        });
        GameManager::timeFailed = 0;
        ClearHooks();
    }
    ~Shell() override {
        pf::App::SetReachabilityProvider({});
        pf::Time().timeScale = 1.f;
        ClearHooks();
    }

    pf::Store& Store() { return prefs->Store(); }

    // The managers of a playable scene, in the order the game's scenes make them.
    void BuildManagers() {
        AssetHolder* holder = pf::GameObject::Create("AssetHolder")->AddComponent<AssetHolder>();
        holder->uiRefSO = &screens;
        pf::GameObject::Create("GameManager")->AddComponent<GameManager>();
        pf::GameObject::Create("DataManager")->AddComponent<DataManager>();
        pf::GameObject* ui = pf::GameObject::Create("UIManager");
        ui->AddComponent<UIManager>()->UICanvasParentTrans = pf::GameObject::Create("Canvases", ui->GetTransform());
    }
    // "Game", "Towerun" and "Snowbrawl" at the game's list positions, each with the managers.
    void RegisterPlayableScenes() {
        engine.RegisterScene("Game", 1, [this] { BuildManagers(); });
        engine.RegisterScene("Towerun", 3, [this] { BuildManagers(); });
        engine.RegisterScene("Snowbrawl", 4, [this] { BuildManagers(); });
    }
    // Loads a scene alone and runs its first frame (creation and first-frame hooks).
    void Open(const std::string& scene) {
        engine.LoadScene(scene);
        engine.ProcessSceneLoads();
        backend.Step();
    }
    int Frames(float seconds) const { return int(seconds / pf::HeadlessBackend::kFrameTime + 0.5f); }
};

}  // namespace shelltest
