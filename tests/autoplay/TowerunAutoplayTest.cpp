// The Towerun bot enters the mini-game from the main game and plays the shipped levels through the
// real screens; the same seed plays the same way.
#include "tests/common/TempFolder.h"
#include "autoplay/TowerunAutoplay.h"
#include "data/DataManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "scenes/GameSystems.h"
#include "runner/Human.h"
#include "runner/PlayerCon.h"
#include "scenes/SceneList.h"
#include "screens/CanvasAlphabetShop.h"
#include "screens/CanvasHome.h"
#include "shell/UIManager.h"
#include "snowbrawl/CanvasSelectMiniGame.h"
#include "towerun/CanvasHomeTowerun.h"
#include "towerun/Towerun.h"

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

// The way a player goes: the main home's games button, the select screen's Towerun card, and the
// Towerun home screen over its level with the rider waiting on its first ball.
TEST(TowerunEntry, TheMainHomesSelectScreenOpensTowerunWithItsInitialiser) {
    testutil::TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    auto systems = std::make_unique<scenes::GameSystems>(engine, folder.Path(), scenes::Device::Headless,
                                                         std::string(NUMROLL_SOURCE_DIR) + "/content");
    ASSERT_TRUE(systems->Ok()) << systems->Error();
    scenes::RegisterAll(engine);
    engine.LoadScene(scenes::kServicesPosition, pf::LoadMode::Additive);
    engine.ProcessSceneLoads();
    engine.LoadScene("Game");
    engine.ProcessSceneLoads();
    backend.RunFrames(30);
    DataManager::Ins()->gameData.level = 6;  // the mini-games are open
    auto* home = UIManager::Ins()->GetUICanvas<CanvasHome>(UICanvasID::Home);
    ASSERT_NE(home, nullptr);
    home->ButtonMiniGame();
    auto* select = UIManager::Ins()->GetUICanvas<CanvasSelectMiniGame>(UICanvasID::SelectMiniGame);
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->IsOpening());
    select->ButtonPlay1();
    backend.RunUntil([] { return Towerun::Instance.Get() && UIManager::Ins() &&
                                 UIManager::Ins()->IsUICanvasOpened(UICanvasID::HomeTowerun); }, 600);
    EXPECT_EQ(engine.ActiveSceneName(), "Towerun");
    ASSERT_NE(Towerun::Instance.Get(), nullptr);
    EXPECT_EQ(Towerun::Instance.Get()->Count(), 1);
    EXPECT_EQ(PlayerCon::Ins()->currentState, PlayerCon::Ins()->idleStateTowerun.get());
    EXPECT_TRUE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::HomeTowerun));

    // The character shop from the Towerun home, and back: the rider's character is made anew.
    const pf::Ref<Human> oldRider = Towerun::Instance.Get()->human;
    UIManager::Ins()->GetUICanvas<CanvasHomeTowerun>(UICanvasID::HomeTowerun)->ButtonHumanShop();
    auto* shop = UIManager::Ins()->GetUICanvas<CanvasAlphabetShop>(UICanvasID::AlphabetShop);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsOpening());
    EXPECT_FALSE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::HomeTowerun));
    shop->OnClickExitButton();
    backend.RunFrames(2);
    EXPECT_TRUE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::HomeTowerun));
    EXPECT_FALSE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::Home));
    EXPECT_EQ(oldRider.Get(), nullptr);
    EXPECT_NE(Towerun::Instance.Get()->human.Get(), nullptr);
    systems.reset();
}

}  // namespace
