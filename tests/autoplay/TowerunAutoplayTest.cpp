// The Towerun bot enters the mini-game from the main game and plays the shipped levels through the
// real screens; the same seed plays the same way.
#include "tests/common/TempFolder.h"
#include "autoplay/TowerunAutoplay.h"
#include "data/DataManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Play(int levels, uint64_t seed, int* savedIndex = nullptr) {
    testutil::TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::Random::Seed(seed);
    auto systems = std::make_unique<scenes::GameSystems>(engine, folder.Path(), scenes::Device::Headless,
                                                         std::string(NUMROLL_SOURCE_DIR) + "/content");
    EXPECT_TRUE(systems->Ok()) << systems->Error();
    scenes::RegisterAll(engine);
    TowerunAutoplay* bot = TowerunAutoplay::Create(levels);
    bot->quitWhenDone = false;
    std::vector<std::string> lines;
    bot->onLevel = [&lines](const TowerunAutoplayResult& r) { lines.push_back(TowerunAutoplay::Line(r)); };
    engine.LoadScene(scenes::kServicesPosition, pf::LoadMode::Additive);
    engine.ProcessSceneLoads();
    engine.LoadScene("Game");
    engine.ProcessSceneLoads();
    backend.RunUntil([&] { return bot->Done(); }, 60 * 60 * 40);
    backend.RunFrames(30);  // the last end screen's reload
    EXPECT_EQ(engine.ActiveSceneName(), "Towerun");
    if (savedIndex && DataManager::Ins()) *savedIndex = DataManager::Ins()->gameData.towerun_LevelIndex;
    systems.reset();
    return lines;
}

TEST(TowerunAutoplay, EntersFromTheMainGameAndWinsTheShippedLevelsInOrder) {
    int index = 0;
    const std::vector<std::string> lines = Play(12, 1, &index);
    ASSERT_EQ(lines.size(), 12u);
    int wins = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(lines[i].rfind("level=" + std::to_string(i) + " ", 0), 0u);
        if (lines[i].find("result=end") != std::string::npos) ++wins;
    }
    EXPECT_GE(wins, 10);
    EXPECT_EQ(index, 12);  // every win moved the Towerun level on; the record was saved by the reloads
}

TEST(TowerunAutoplay, TheSameSeedPlaysTheSameRuns) {
    EXPECT_EQ(Play(3, 7), Play(3, 7));
}

}  // namespace
