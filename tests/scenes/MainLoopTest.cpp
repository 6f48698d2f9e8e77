// The main mode played through its screens, by taps on their elements as a finger would: the home
// screen starts the run, the HUD's cog pauses it behind the settings and their exit resumes it,
// the end of the level opens the end-of-level screen, collecting pays into the store, and the
// next level starts on its home screen.
#include "tests/common/TempFolder.h"
#include "data/DataConvert.h"
#include "data/DataManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTap.h"
#include "runner/PlayerCon.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"
#include "screens/CanvasEndGame.h"
#include "screens/CanvasGameplay.h"
#include "screens/CanvasHome.h"
#include "screens/CanvasSetting.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainLoop : public ::testing::Test {
protected:
    testutil::TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    std::unique_ptr<scenes::GameSystems> systems;

    void SetUp() override {
        systems = std::make_unique<scenes::GameSystems>(engine, folder.Path(), scenes::Device::Headless,
                                                        std::string(NUMROLL_SOURCE_DIR) + "/content");
        ASSERT_TRUE(systems->Ok()) << systems->Error();
        scenes::RegisterAll(engine);
        engine.LoadScene("Game");
        engine.ProcessSceneLoads();
        backend.RunFrames(40);  // the home screen's flash is over
    }
    void TearDown() override { systems.reset(); }

    UIManager& UI() { return *UIManager::Ins(); }
    bool IsOpen(UICanvasID id) { return UI().IsUICanvasOpened(id); }
    void Tap(pf::GameObject* go) {
        ASSERT_TRUE(go && go->ActiveInHierarchy());
        pf::ui::Tap(backend, go->GetComponent<pf::RectTransform>());
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        return backend.RunUntil(done, int(seconds * 60.f));
    }
};

TEST_F(MainLoop, HomeStartsTheRunAndTheCogPausesAndResumesIt) {
    ASSERT_TRUE(IsOpen(UICanvasID::Home));
    auto* home = UI().GetUICanvas<CanvasHome>(UICanvasID::Home);
    Tap(home->clickRect->Owner());
    ASSERT_TRUE(PlayerCon::Ins()->IsRunning());
    backend.RunFrames(90);
    EXPECT_FALSE(IsOpen(UICanvasID::Home));  // closed 1.05 s after the start

    auto* hud = UI().GetUICanvas<CanvasGameplay>(UICanvasID::GamePlay);
    ASSERT_TRUE(hud->settingButtonObj->ActiveInHierarchy());
    Tap(hud->settingButtonObj);
    ASSERT_TRUE(IsOpen(UICanvasID::Setting));
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 0.f);
    const pf::Vec3 at = PlayerCon::Ins()->transform->Position();
    backend.RunFrames(30);
    EXPECT_EQ(PlayerCon::Ins()->transform->Position(), at);  // frozen behind the settings
    backend.RunFrames(30);  // the panel has popped in
    Tap(UI().GetUICanvas<CanvasSetting>(UICanvasID::Setting)->exitButton);
    EXPECT_FALSE(IsOpen(UICanvasID::Setting));
    EXPECT_FLOAT_EQ(pf::Time().timeScale, GameManager::kRunningTimeScale);
    backend.RunFrames(10);
    EXPECT_NE(PlayerCon::Ins()->transform->Position(), at);
    EXPECT_TRUE(PlayerCon::Ins()->IsRunning());
}

TEST_F(MainLoop, ALevelEndsOnItsScreenWhichPaysIntoTheStoreAndTheNextLevelStartsHome) {
    auto* home = UI().GetUICanvas<CanvasHome>(UICanvasID::Home);
    Tap(home->clickRect->Owner());
    ASSERT_TRUE(RunUntil([&] { return IsOpen(UICanvasID::EndGame) || IsOpen(UICanvasID::Lose); }, 180.f));
    ASSERT_TRUE(IsOpen(UICanvasID::EndGame)) << "level 0 is won by going straight";
    auto* end = UI().GetUICanvas<CanvasEndGame>(UICanvasID::EndGame);
    const int paid = end->finalBonus;
    EXPECT_GT(paid, 0);
    ASSERT_TRUE(RunUntil([&] { return end->nothanksButton->ActiveInHierarchy(); }, 5.f));
    const pf::Ref<PlayerCon> before(PlayerCon::Ins());  // empty once the scene has reloaded
    Tap(end->nothanksButton);
    ASSERT_TRUE(RunUntil([&] { return !before.Get() && PlayerCon::Ins() && IsOpen(UICanvasID::Home); }, 2.f));
    const std::optional<GameData> stored = DataConvert().Load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->money, paid);
    EXPECT_EQ(stored->level, 1);
    EXPECT_EQ(DataManager::Ins()->gameData.level, 1);
    EXPECT_EQ(UI().GetUICanvas<CanvasHome>(UICanvasID::Home)->LevelText->GetText(), "等级.2");
}

}  // namespace
