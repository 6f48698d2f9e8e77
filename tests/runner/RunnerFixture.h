#pragma once
// A small main-scene stand-in for the player side of the runner: engine with the headless backend,
// tweens and physics, a settings store in a temporary folder, the scene managers, a straight test
// track as the current level map, and the player's rig as the game lays it out.
#include "tests/common/CountingScreen.h"
#include "tests/common/TempFolder.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "data/Prefs.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/WorldText.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "runner/BallDisplayUI.h"
#include "runner/Balls.h"
#include "runner/Human.h"
#include "runner/LevelManager.h"
#include "runner/MapInstance.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerInput.h"
#include "runner/PlayerRig.h"
#include "runner/PlayerRunningState.h"
#include "runner/RunnerLinks.h"
#include "shell/GameHooks.h"
#include "shell/GameManager.h"
#include "shell/UICanvas.h"
#include "shell/UIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace runnertest {

using testutil::TempFolder;

using testutil::CountingScreen;
using testutil::Counting;

// An enemy ball as the player's ball meets it: a registered ball tagged "Ball" that is eaten by
// removing itself. Stands in for the enemy balls of the track, which live elsewhere.
struct StandInEnemyBall : Balls {
    int eaten = 0;
    bool IsEnemyBall() const override { return true; }
    void DelelteBall() override {
        ++eaten;
        pf::Destroy(Owner());
    }
};

// A ball at `at` with a score label; created inside a build, so set up before its hooks run.
template <class B = StandInEnemyBall>
B* MakeBall(const pf::Vec3& at, int score, const char* tag = "Ball") {
    pf::BuildScope scope;
    pf::GameObject* go = pf::GameObject::Create("Enemy");
    go->SetTag(tag);
    go->GetTransform()->SetPosition(at);
    auto* collider = go->AddComponent<pf::SphereCollider>(0.5f);
    collider->SetTrigger(true);
    B* ball = go->AddComponent<B>();
    ball->modelCollider = collider;
    ball->Score = score;
    pf::GameObject* label = pf::GameObject::Create("Label", go->GetTransform());
    pf::GameObject* text = pf::GameObject::Create("Text", label->GetTransform());
    auto* display = label->AddComponent<BallDisplayUI>();
    display->levelText = text->AddComponent<pf::WorldText>(std::to_string(score));
    display->LevelTextTrans = text->GetTransform();
    ball->ballDisplayUI = display;
    return ball;
}

// Program-wide state the runner shares between scenes; every test starts from a clean slate.
inline void ResetStatics() {
    PlayerInput::moveDist = 0.f;
    PlayerInput::isInputLock = false;
    PlayerInput::pixelToSideMoveRatio = PlayerInput::kUnitsPerReferencePixel;
    PlayerBalls::playerGetScore.Clear();
    PlayerBalls::playerZeroScore.Clear();
    GameManager::timeFailed = 0;
    GameHooks::isPlayerRunning = {};
    GameHooks::isOneShotObstacleFlag = {};
    GameHooks::setPlayerInputLock = {};
    GameHooks::deactivateEnemyTrigger = {};
    GameHooks::playerInitTowerun = {};
    RunnerLinks::disableOnRunning = {};
    RunnerLinks::updatePowerValueNoSmooth = {};
    RunnerLinks::dropShowAOA = {};
    RunnerLinks::level_start = {};
    RunnerLinks::level_check_point_start = {};
    RunnerLinks::g_game_start = {};
    RunnerLinks::level_fail = {};
    RunnerLinks::g_game_end = {};
    RunnerLinks::isSpeedUpOnRoad = {};
    RunnerLinks::speedUpOnRunningLevelThreshold = {};
    RunnerLinks::isPermanentSpeedUp = {};
}

class Runner : public ::testing::Test {
protected:
    static constexpr float kTrackLength = 150.f;

    TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::PhysicsWorld physics;
    pf::TweenSystem tweens;
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(pf::Store::Open(folder.File("settings.db")));
    UIRefSO screens;
    PlayerCon* player = nullptr;
    MapInstance* map = nullptr;

    Runner() {
        engine.AddSystem(&physics);
        engine.AddSystem(&tweens);
        screens.uiCanvasRefList = {{UICanvasID::GamePlay, Counting("CanvasGameplay")},
                                   {UICanvasID::Lose, Counting("CanvasLose")}};
        ResetStatics();
    }
    ~Runner() override { ResetStatics(); }

    // The managers, a straight track along +Z and the player's rig. `record` edits the saved
    // record before the first frame, when the controller and the ball read it.
    void BuildScene(const std::function<void(GameData&)>& record = {}, const std::function<void()>& beforeStart = {}) {
        {
            pf::BuildScope scope;
            AssetHolder* holder = pf::GameObject::Create("AssetHolder")->AddComponent<AssetHolder>();
            holder->uiRefSO = &screens;
            pf::GameObject::Create("GameManager")->AddComponent<GameManager>();
            pf::GameObject::Create("DataManager")->AddComponent<DataManager>();
            pf::GameObject* ui = pf::GameObject::Create("UIManager");
            ui->AddComponent<UIManager>()->UICanvasParentTrans = pf::GameObject::Create("Canvases", ui->GetTransform());
            LevelManager* levels = pf::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
            map = pf::GameObject::Create("Map", levels->GetTransform())->AddComponent<MapInstance>();
            RoadItem road;
            for (float z = 10.f; z <= kTrackLength; z += 10.f) road.listPoint.push_back({0.f, 0.f, z});
            map->roadList = {road};
            levels->CurMap = map;
            player = CreatePlayerRig();
        }
        if (record) record(Data());
        if (beforeStart) beforeStart();
        backend.Step();  // first frame: the controller enters idle and builds its models
        backend.Step();  // the models' own first frame (the rider measures its lag)
    }

    GameData& Data() { return DataManager::Ins()->gameData; }
    PlayerRunningState& Running() { return *player->runningState; }
    PlayerBalls& Ball() { return *player->playerBall; }
    pf::Transform* BallNode() { return player->playerBall->transform; }

    void StartRun() { ASSERT_TRUE(PlayerCon::SwitchToRunning()); }
    // Frames of `seconds` of real time.
    static int Frames(float seconds) { return int(std::lround(seconds / pf::HeadlessBackend::kFrameTime)); }
    // Frames of `seconds` of scaled time at the current time scale.
    static int ScaledFrames(float seconds) { return int(std::ceil(seconds / (pf::HeadlessBackend::kFrameTime * pf::Time().timeScale))); }
    // Lets the run's slow start finish, so the multiplier is 1.
    void RunPastSlowStart() { backend.RunFrames(ScaledFrames(1.6f)); }
    // Pixels of horizontal drag worth `units` of side movement on the headless screen.
    static float PixelsFor(float units) { return units / PlayerInput::pixelToSideMoveRatio; }
};

}  // namespace runnertest
