#pragma once
// The main scene played to one of its endings, for the endings' tests: start a map with a record
// changed first, run to the ending, play on to the end screen.
#include "tests/common/TempFolder.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "endings/PlayerBonusState.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "runner/LevelManager.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerRunningState.h"
#include "runner/RunnerLinks.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"
#include "shell/GameManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace endingtest {

constexpr int kWallMap = 0, kCheckpointMap = 1, kKickMap = 2;  // the first maps keep their own ending
constexpr int kRunScore = 100000;                               // no piece of the track can stop this ball

class EndingTest : public ::testing::Test {
protected:
    testutil::TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    std::unique_ptr<scenes::GameSystems> systems;
    // What the end of the level sent.
    std::vector<std::string> reachEnd, checkPointEnd, completed;

    ~EndingTest() override {
        systems.reset();
        if (hooked_) {
            RunnerLinks::player_reach_end = saved_[0];
            RunnerLinks::level_check_point_end = saved_[1];
            RunnerLinks::level_complete = savedComplete_;
        }
    }

    // After the game's own services have filled the links: these tests listen in their place.
    void Listen() {
        hooked_ = true;
        saved_[0] = RunnerLinks::player_reach_end;
        saved_[1] = RunnerLinks::level_check_point_end;
        savedComplete_ = RunnerLinks::level_complete;
        RunnerLinks::player_reach_end = [this](const std::string& level) { reachEnd.push_back(level); };
        RunnerLinks::level_check_point_end = [this](const std::string& label) { checkPointEnd.push_back(label); };
        RunnerLinks::level_complete = [this](const std::string& level, int) { completed.push_back(level); };
    }

    GameData& Record() { return DataManager::Ins()->gameData; }
    LevelManager& Levels() { return *LevelManager::Ins(); }
    PlayerCon& Player() { return *PlayerCon::Ins(); }
    PlayerBonusState* Bonus() { return PlayerBonusState::Of(Player()); }
    bool InBonus() { return Bonus() && Player().currentState == Bonus(); }

    // The main scene on `map`, with the record changed by `edit` first (saved, then reloaded).
    void Start(int map, const std::function<void(GameData&)>& edit = {}) {
        systems = std::make_unique<scenes::GameSystems>(engine, folder.Path(), scenes::Device::Headless,
                                                        std::string(NUMROLL_SOURCE_DIR) + "/content");
        ASSERT_TRUE(systems->Ok()) << systems->Error();
        Listen();
        scenes::RegisterAll(engine);
        engine.LoadScene("Game");
        engine.ProcessSceneLoads();
        backend.Step();
        Record().curLevelPrefabs = map;
        if (edit) edit(Record());
        GameManager::Ins()->ReloadLevel();
        ASSERT_TRUE(backend.RunUntil([] { return LevelManager::Ins() && LevelManager::Ins()->CurMap && PlayerCon::Ins(); }, 60));
        backend.Step();
        backend.Step();
    }

    // Runs the level to its ending and gives the ball `score` as the ending starts.
    void RunToEnding(int score, float powerLeft = 0.f) {
        ASSERT_TRUE(PlayerCon::SwitchToRunning());
        Player().playerBall->SetScore(kRunScore);
        backend.Step();
        // Straight to the end of the track: the endings, not the track, are under test here.
        Player().PowerTimeLeft = powerLeft;
        Player().runningState->curRunningTween.Complete();
        ASSERT_TRUE(backend.RunUntil([this] { return InBonus(); }, 60 * 120)) << "the run never reached its ending";
        Player().playerBall->SetScore(score);
    }

    // Frames from the end handling to the end screen being asked for.
    int PlayToEndScreen() {
        EXPECT_TRUE(backend.RunUntil([this] { return Bonus()->EndHandled(); }, 60 * 60));
        const uint64_t handled = engine.Clock().frameCount;
        EXPECT_TRUE(backend.RunUntil([this] { return Bonus()->EndScreenDue(); }, 60 * 10));
        return int(engine.Clock().frameCount - handled);
    }

    // Runs until the ending has settled its money (the landing after the wall included), before
    // the end screen opens and takes the wall back.
    void PlayUntilSettled() {
        ASSERT_TRUE(backend.RunUntil([this] { return Bonus()->EndHandled(); }, 60 * 60));
        for (int i = 0; i < 60; ++i) backend.Step();
        ASSERT_FALSE(Bonus()->EndScreenDue());
    }

private:
    bool hooked_ = false;
    std::function<void(const std::string&)> saved_[2];
    std::function<void(const std::string&, int)> savedComplete_;
};

}  // namespace endingtest
