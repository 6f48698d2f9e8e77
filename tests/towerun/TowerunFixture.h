/*
 * Builds a playable Towerun scene for a test and advances it frame by frame without a window. A
 * test sketches a level, passes its record to Build, then acts through the rider, player and data
 * accessors and lets time pass with Seconds or RunTo. Build registers the scene, loads it, applies
 * the test's changes to the saved data and only then starts the mode, so the accessors are usable
 * only after it. Input state and game hooks are global and are therefore cleared before and after
 * each test.
 */
#pragma once
// A Towerun scene stand-in: engine with the headless backend, UI, tweens and physics, a settings
// store in a temporary folder, the scene managers, one level built from a record, and the rider
// on the player controller as the game lays them out. The mode starts through the switcher's
// InitTowerunMode, as after a real scene load.
#include "tests/common/CountingScreen.h"
#include "tests/common/TempFolder.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "data/Prefs.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerInput.h"
#include "runner/maps/TrackPath.h"
#include "shell/GameHooks.h"
#include "shell/GameManager.h"
#include "shell/MiniGameManager.h"
#include "shell/UICanvas.h"
#include "shell/UIManager.h"
#include "towerun/CanvasEndGameTowerun.h"
#include "towerun/CanvasGameplayTowerun.h"
#include "towerun/CanvasHomeTowerun.h"
#include "towerun/CanvasLoseTowerun.h"
#include "towerun/LevelManagerTowerun.h"
#include "towerun/StackBall.h"
#include "towerun/Towerun.h"
#include "towerun/TowerunContent.h"
#include "towerun/TowerunLevelBuilder.h"
#include "towerun/TowerunRig.h"
#include "towerun/levels/TowerunGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace towertest {

using TowerunGeometry::kPitch;

using testutil::CountingScreen;
using testutil::Counting;

// A straight level along +Z of `length` with `pieces` placed by (along, side, pitches up).
struct LevelSketch {
    float length = 120.f;
    std::vector<TowerunPieceData> pieces;
    std::vector<HighRoadData> highRoads;

    // The returned reference points into `pieces`, so change the piece before the next Add, which
    // may move the vector's storage.
    TowerunPieceData& Add(TowerunPieceType type, float along, float side = 0.f, int raised = 0) {
        TowerunPieceData p;
        p.type = type;
        p.position = {side, float(raised) * kPitch, along};
        pieces.push_back(p);
        return pieces.back();
    }
    // Lays a road point every 20 units, so a length of 120 gives six, from 20 to 120. The extra
    // 0.1 keeps the last point despite float rounding. The length must be at least 20, because the
    // last road position is read from the final point.
    TowerunLevelRecord Record() const {
        TowerunLevelRecord r;
        for (float z = 20.f; z <= length + 0.1f; z += 20.f) r.road.push_back({0.f, 0.f, z});
        r.lastRoadPos = r.road.back();
        r.pieces = pieces;
        r.highRoads = highRoads;
        return r;
    }
};

// Statics outlive a test, and a hook left set could still refer to objects of a scene that is
// gone.
inline void ResetStatics() {
    PlayerInput::moveDist = 0.f;
    PlayerInput::isInputLock = false;
    GameHooks::initTowerunLevel = {};
    GameHooks::playerInitTowerun = {};
    GameHooks::setPlayerInputLock = {};
    GameHooks::isPlayerRunning = {};
    GameHooks::deactivateEnemyTrigger = {};
}

class TowerunScene : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the folder outlives the store opened in it, and
    // the engine outlives the backend and the systems.
    testutil::TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::UiSystem ui;
    pf::TweenSystem tweens;
    pf::PhysicsWorld physics;
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(pf::Store::Open(folder.File("settings.db")));
    // The scene's AssetHolder keeps a pointer to this, so it has to live as long as the scene.
    UIRefSO screens;
    TowerunContent content;
    bool realEndScreen = false;

    TowerunScene() {
        engine.AddSystem(&ui);
        engine.AddSystem(&tweens);
        engine.AddSystem(&physics);
        ResetStatics();
    }
    ~TowerunScene() override {
        // Roots are gathered first, because destroying objects while walking the engine's list
        // would change it. They are held as Refs, since destroying one root may take another with
        // it. This runs in the destructor's body, while the settings, screens and systems still
        // exist.
        std::vector<pf::Ref<pf::GameObject>> roots;
        for (pf::GameObject* go : engine.Objects())
            if (go && !go->GetTransform()->Parent()) roots.emplace_back(go);
        for (auto& root : roots)
            if (pf::GameObject* go = root.Get()) engine.DestroyImmediate(go);
        ResetStatics();
    }

    // The scene over `level`; `record` edits the saved record before the mode starts.
    void Build(const TowerunLevelRecord& level, const std::function<void(GameData&)>& record = {}) {
        // The storage holds this one level, even when a test sets a higher level index.
        content.levelStorage = BuildTowerunLevelStorage({level});
        screens.uiCanvasRefList = {
            {UICanvasID::HomeTowerun, CanvasHomeTowerun::Template},
            {UICanvasID::GameplayTowerun, CanvasGameplayTowerun::Template},
            {UICanvasID::EndGameTowerun, realEndScreen ? pf::Template<UICanvas>(CanvasEndGameTowerun::Template)
                                                       : Counting("EndGameTowerun")},
            {UICanvasID::LoseTowerun, Counting("LoseTowerun")},
        };
        // The engine runs this on each load of the scene, so a claim or a retry gets fresh
        // managers, level and rider. The screen list is handed over before the UIManager is
        // created.
        engine.RegisterScene("Towerun", 3, [this] {
            AssetHolder* holder = pf::GameObject::Create("AssetHolder")->AddComponent<AssetHolder>();
            holder->uiRefSO = &screens;
            pf::GameObject::Create("GameManager")->AddComponent<GameManager>()->currentScene = Scene::Towerun;
            pf::GameObject::Create("DataManager")->AddComponent<DataManager>();
            pf::GameObject* uiRoot = pf::GameObject::Create("UIManager");
            uiRoot->AddComponent<UIManager>()->UICanvasParentTrans = pf::GameObject::Create("Canvases", uiRoot->GetTransform());
            // Closes the first batch, so the managers are set up before the level and player
            // objects are added.
            engine.EndBuild();
            engine.BeginBuild();
            TowerunRig::BuildLevelSide(content);
            TowerunRig::BuildPlayerSide();
        });
        // The constructor cleared the hooks, so this has to be installed again before the mode
        // starts.
        TowerunRig::InstallLevelHook();
        engine.LoadScene("Towerun");
        // Carries out the requested load now, since the next line needs the new DataManager.
        engine.ProcessSceneLoads();
        // Edits the live data after the load but before InitTowerunMode, so the mode starts with
        // the test's values.
        if (record) record(DataManager::Ins()->gameData);
        switcher = pf::GameObject::Create("MiniGameManager")->AddComponent<MiniGameManager>();
        switcher->currentScene = Scene::Towerun;
        switcher->InitTowerunMode();
        backend.Step();
        backend.Step();
    }

    MiniGameManager* switcher = nullptr;
    // Looked up anew on each call, because a scene reload replaces the rider; do not keep the
    // reference across one.
    Towerun& Rider() { return *Towerun::Instance.Get(); }
    PlayerCon& Player() { return *PlayerCon::Ins(); }
    GameData& Data() { return DataManager::Ins()->gameData; }
    int Earned() { return LevelManagerTowerun::Instance.Get()->EarnedMoney; }
    CountingScreen* Lose() { return UIManager::Ins()->GetUICanvas<CountingScreen>(UICanvasID::LoseTowerun); }
    bool LoseOpen() { return UIManager::Ins()->IsUICanvasOpened(UICanvasID::LoseTowerun); }
    // Starts the run on the player directly, without the home screen.
    void StartRun() { Player().StartStackRunner(); }
    // Adds collected balls until the stack holds `count`, then lets them settle.
    void StackOf(int count) {
        while (Rider().Count() < count) Rider().OnRiderCollectBall(StackBall::Create(Rider().cachedTransform, true));
        // Longer than the 0.2 s slide of a collected ball. The stack only grows here: a count at
        // or below the current one adds nothing.
        Seconds(0.3f);
    }
    void Seconds(float s) { backend.RunFrames(Frames(s)); }
    // Rounds to the nearest frame, since cutting off could drop a frame when the division lands
    // just below a whole number.
    static int Frames(float s) { return int(std::lround(s / pf::HeadlessBackend::kFrameTime)); }
    float CharacterY() { return Rider().riderTransform->LocalPosition().y; }
    // Index 0 is the top ball.
    float BallY(int i) { return Rider().stackBallList[size_t(i)]->cachedTransform->LocalPosition().y; }
    // Runs until the rider is `along` units down the road (or the run stopped).
    void RunTo(float along) {
        // Gives up after 3600 frames so that a stuck run cannot hang the test. It does not report
        // why it stopped, so callers check the rider themselves.
        backend.RunUntil([&] { return Player().transform->Position().z >= along || Rider().isLost; }, 60 * 60);
    }
};

}  // namespace towertest
