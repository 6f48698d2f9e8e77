// The bot plays the shipped main-mode levels through the real main scene.
#include "tests/common/TempFolder.h"
#include "autoplay/AutoplayDirector.h"
#include "data/DataConvert.h"
#include "data/DataManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "runner/LevelManager.h"
#include "runner/MapInstance.h"
#include "runner/PlayerBalls.h"
#include "runner/SubPath.h"
#include "runner/PlayerCon.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

using TempDir = testutil::TempFolder;

// Boots the real game systems and the main scene without a window, lets the bot play a number of
// levels, and checks its results and the saved data. Start comes first, as it creates the systems
// and the director; PlayAll then runs frames until the director is done or a limit is reached,
// which is why the tests assert Done before they read results. The destructor drops the systems
// while the engine and folder they were built on still exist.
class Autoplay : public ::testing::Test {
protected:
    TempDir folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    std::unique_ptr<scenes::GameSystems> systems;
    AutoplayDirector* director = nullptr;

    void Start(int levels) {
        systems = std::make_unique<scenes::GameSystems>(engine, folder.Path(), scenes::Device::Headless,
                                                        std::string(NUMROLL_SOURCE_DIR) + "/content");
        ASSERT_TRUE(systems->Ok()) << systems->Error();
        scenes::RegisterAll(engine);
        // Made before the scene is loaded, so the director is in place when the first level
        // appears.
        director = AutoplayDirector::Create(levels);
        director->quitWhenDone = false;
        director->onLevel = [](const AutoplayResult&) {};
        engine.LoadScene("Game");
        engine.ProcessSceneLoads();
    }
    // The limit is 60 * 60 * 60 = 216,000 frames; a bot that gets stuck ends in a failed assertion
    // and not in an endless loop.
    void PlayAll() { backend.RunUntil([&] { return director->Done(); }, 60 * 60 * 60); }

    ~Autoplay() override {
        systems.reset();
    }
};

TEST_F(Autoplay, TheBotFinishesEveryShippedMapInOrderAndAdvancesTheRecord) {
    Start(30);
    PlayAll();
    ASSERT_TRUE(director->Done());
    for (int i = 0; i < 30; ++i) {
        const AutoplayResult& r = director->results[size_t(i)];
        SCOPED_TRACE(AutoplayDirector::Line(r));
        // In the first pass through the maps the level number and the map number are the same, 0
        // to 29.
        EXPECT_EQ(r.level, i);
        EXPECT_EQ(r.map, i);
        EXPECT_TRUE(r.reachedEnd);
        EXPECT_GT(r.score, 1) << "the bot collects on every map";
        EXPECT_GT(r.frames, 60u * 20u);
    }
    const GameData& data = DataManager::Ins()->gameData;
    // One past the last level played, which was 29.
    EXPECT_EQ(data.level, 30);
    const int next = data.curLevelPrefabs;
    EXPECT_GE(next, 2);  // after map 29: one of 2 .. 8
    EXPECT_LE(next, 8);
}

TEST_F(Autoplay, ALostLevelIsPlayedAgain) {
    Start(2);
    // The score can be taken away only once a run is under way, so the level must have started.
    backend.RunUntil([] { return PlayerCon::Ins() && PlayerCon::Ins()->IsRunning(); }, 600);
    ASSERT_TRUE(PlayerCon::Ins()->IsRunning());
    // Far more than the ball has at the start; the result below shows that the score stops at 0
    // and does not go negative.
    PlayerCon::Ins()->playerBall->UpdateScore(-100);
    PlayAll();
    ASSERT_TRUE(director->Done());
    const AutoplayResult& lost = director->results[0];
    // A lost attempt takes one of the two results asked for, so the second is the same level again
    // and not level 1.
    const AutoplayResult& retry = director->results[1];
    EXPECT_FALSE(lost.reachedEnd);
    EXPECT_EQ(lost.score, 0);
    EXPECT_EQ(retry.level, lost.level);
    EXPECT_EQ(retry.map, lost.map);
    EXPECT_TRUE(retry.reachedEnd);
    // rfind from position 0 tests for a prefix. The text stops before the frame count, which is
    // left open.
    EXPECT_EQ(AutoplayDirector::Line(lost).rfind("level=0 map=0 ending=Original result=lose cause=zero score=0 frames=", 0), 0u);
}

// Map 4 teaches the side road: its orbs pay, so the bot steers over the entrance and takes it.
TEST_F(Autoplay, TheBotTakesASideRoadThatPays) {
    // Five levels, 0 to 4, so that map 4 is the last one played.
    Start(5);
    const auto taken = [] {
        const LevelManager* levels = LevelManager::Ins();
        if (!levels || levels->level != 4 || !levels->CurMap) return false;
        const SubPath* sub = levels->CurMap->GetComponentInChildren<SubPath>();
        return sub && sub->isTrigger;
    };
    // Stops at the end of play too, so a bot that misses the road fails without running to the
    // limit. That also makes a true result ambiguous, hence the separate check of taken() next.
    EXPECT_TRUE(backend.RunUntil([&] { return taken() || director->Done(); }, 60 * 60 * 30));
    EXPECT_TRUE(taken());
    PlayAll();
    ASSERT_TRUE(director->Done());
    EXPECT_TRUE(director->results[4].reachedEnd);
}

TEST_F(Autoplay, TheFirstTenLevelsPlayEveryEndingAndEachPaysWhatItEarned) {
    Start(10);
    PlayAll();
    ASSERT_TRUE(director->Done());
    // Indexed by the value of the ending, one slot for each kind of road end.
    bool played[3] = {false, false, false};
    int money = 0;
    for (const AutoplayResult& r : director->results) {
        SCOPED_TRACE(AutoplayDirector::Line(r));
        ASSERT_TRUE(r.reachedEnd);
        played[int(r.ending)] = true;
        EXPECT_GT(r.earned, 0);
        // The end screen pays ⌊Income × EarnedMoney⌋, income 1 in a new game (more when its offer
        // is taken).
        EXPECT_GE(r.money, money + r.earned);
        // Carried into the next round: with 40 held before and 10 earned, the next balance must be
        // at least 50.
        money = r.money;
    }
    EXPECT_TRUE(played[0] && played[1] && played[2]) << "wall, checkpoint road and kick-ball road";
}

TEST_F(Autoplay, EachLineEndsWithTheMoneyTheStoreHoldsAfterTheScreens) {
    Start(3);
    PlayAll();
    ASSERT_TRUE(director->Done());
    for (const AutoplayResult& r : director->results) {
        const std::string line = AutoplayDirector::Line(r);
        EXPECT_NE(line.find(" money=" + std::to_string(r.money)), std::string::npos) << line;
        // " money=" has 7 characters, so with 120 the field is 10 long and must start 10 before
        // the end; nothing may follow it.
        EXPECT_EQ(line.rfind(" money="), line.size() - (7 + std::to_string(r.money).size())) << line;
    }
    // Loads the data afresh, so the money must have reached the store and not just the copy in
    // memory.
    const std::optional<GameData> stored = DataConvert().Load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->money, director->results.back().money);
    EXPECT_EQ(stored->level, 3);
}

}  // namespace
