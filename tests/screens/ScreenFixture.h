#pragma once
// A main scene with the screens and the managers they use, built as a registered scene "Game"
// (so the game manager opens the home screen on its start, and a reload builds it again): asset
// holder with the shipped game configuration and every main-mode screen, game, data and screen
// managers, and a level manager holding the level's earned money. A settings store lives in a
// temporary folder; taps go through the headless backend's pointer, as a finger's would.
#include "tests/common/TempFolder.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/GameConfigSO.h"
#include "data/Prefs.h"
#include "platform/anim/Animator.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTap.h"
#include "runner/LevelManager.h"
#include "monetization/AdsManager.h"
#include "screens/CanvasAlphabetShop.h"
#include "screens/CanvasBallShop.h"
#include "screens/CanvasEndGame.h"
#include "screens/CanvasGameplay.h"
#include "screens/CanvasHome.h"
#include "screens/CanvasHomeUnlock.h"
#include "screens/CanvasLevelGift.h"
#include "screens/CanvasLose.h"
#include "screens/CanvasPopup.h"
#include "screens/CanvasPopupAlphabet.h"
#include "screens/CanvasSetting.h"
#include "screens/CanvasUpgradePopup.h"
#include "shell/CanvasFlashScreen.h"
#include "shell/GameHooks.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace screentest {

inline GameConfigSO& ShippedConfig() {
    static GameConfigSO config;
    static const std::string error = [] {
        std::string e;
        return config.LoadFile(std::string(NUMROLL_SOURCE_DIR) + "/content/game_config.json", e) ? std::string() : e;
    }();
    if (!error.empty()) throw std::runtime_error(error);
    return config;
}

class ScreenScene : public ::testing::Test {
protected:
    testutil::TempFolder folder;
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(pf::Store::Open(folder.File("settings.db")));
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::UiSystem ui;
    pf::TweenSystem tweens;
    UIRefSO screens;
    // Set before a scene (re)builds: what the record holds when the scene starts, and the level's
    // earned money.
    std::function<void(GameData&)> prepare;
    int earned = 0;
    int builds = 0;
    AdsManager* ads = nullptr;

    ScreenScene() {
        engine.AddSystem(&ui);
        engine.AddSystem(&tweens);
        screens.uiCanvasRefList = {
            {UICanvasID::Home, CanvasHome::Template},         {UICanvasID::GamePlay, CanvasGameplay::Template},
            {UICanvasID::Setting, CanvasSetting::Template},   {UICanvasID::EndGame, CanvasEndGame::Template},
            {UICanvasID::Lose, CanvasLose::Template},         {UICanvasID::FlashScreen, CanvasFlashScreen::Template},
            {UICanvasID::HomeUnlock, CanvasHomeUnlock::Template}, {UICanvasID::Popup, CanvasPopup::Template},
            {UICanvasID::BallShop, CanvasBallShop::Template}, {UICanvasID::AlphabetShop, CanvasAlphabetShop::Template},
            {UICanvasID::UpgradePopup, CanvasUpgradePopup::Template}, {UICanvasID::PopupAlpha, CanvasPopupAlphabet::Template},
            {UICanvasID::LevelGift, CanvasLevelGift::Template},
        };
        Extend(screens);
        engine.RegisterScene("Game", 1, [this] { Build(); });
        {
            // The ad facade, as the boot scenes leave it: no mediation service in these scenes,
            // so a rewarded request fails, unless marketing mode (isMkt) pays it at once.
            pf::BuildScope scope;
            ads = pf::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        }
    }
    ~ScreenScene() override {
        GameHooks::loadMap = {};
        GameHooks::calculateEndgame = {};
        GameHooks::isPlayerRunning = {};
        LevelManager::updateFakeMoneyText = {};
        pf::Time().timeScale = 1.f;
        std::vector<pf::Ref<pf::GameObject>> roots;
        for (pf::GameObject* go : engine.Objects())
            if (go && !go->GetTransform()->Parent()) roots.emplace_back(go);
        for (auto& root : roots)
            if (pf::GameObject* go = root.Get()) engine.DestroyImmediate(go);
    }

    // More screens for a test program's own cases.
    virtual void Extend(UIRefSO& /*list*/) {}

    void Build() {
        ++builds;
        auto* holder = pf::GameObject::Create("AssetHolder")->AddComponent<AssetHolder>();
        holder->uiRefSO = &screens;
        holder->gameConfigSO = &ShippedConfig();
        pf::GameObject::Create("GameManager")->AddComponent<GameManager>();
        auto* data = pf::GameObject::Create("DataManager")->AddComponent<DataManager>();
        pf::GameObject::Create("UIManager")->AddComponent<UIManager>();
        pf::Engine::Current().EndBuild();
        pf::Engine::Current().BeginBuild();
        if (prepare) prepare(data->gameData);
        auto* levels = pf::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        levels->EarnedMoney = earned;
        GameHooks::loadMap = {};  // no maps in these scenes
    }

    // Loads (or reloads) the scene with `prepare` (used once) and runs it until the home
    // screen's flash-out is over (the white cover takes the touches while it shows).
    void Start(bool settle = true) {
        engine.LoadScene("Game");
        engine.ProcessSceneLoads();
        prepare = {};
        backend.Step();
        if (settle) Run(0.4f);
    }

    GameData& Data() { return DataManager::Ins()->gameData; }
    UIManager& UI() { return *UIManager::Ins(); }
    template <class T> T* Screen(UICanvasID id) { return UI().GetUICanvas<T>(id); }
    bool IsOpen(UICanvasID id) { return UI().IsUICanvasOpened(id); }

    // The record as the store holds it now (a fresh read, as the next start would see it).
    GameData Stored() {
        DataConvert convert;
        std::optional<GameData> loaded = convert.Load();
        if (!loaded) throw std::runtime_error("no stored record");
        return *loaded;
    }

    void Run(float seconds) { backend.RunFrames(int(std::ceil(seconds / pf::HeadlessBackend::kFrameTime)) + 1); }
    void Tap(pf::GameObject* go) {
        ASSERT_TRUE(go);
        ASSERT_TRUE(go->ActiveInHierarchy()) << go->Name() << " is hidden";
        pf::ui::Tap(backend, go->GetComponent<pf::RectTransform>());
    }
    void Tap(pf::Component* element) {
        ASSERT_TRUE(element);
        Tap(element->Owner());
    }
};

}  // namespace screentest
