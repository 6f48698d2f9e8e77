// The gameplay HUD: what it shows when it opens, its three layouts, the provisional money figure
// and its pulse, the power bar, and coins flying to the counter.
#include "tests/common/TempFolder.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/Prefs.h"
#include "endings/FlyRewardSpawner.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "runner/LevelManager.h"
#include "runner/MapInstance.h"
#include "screens/CanvasGameplay.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

using TempDir = testutil::TempFolder;

// A bare canvas registered under the Setting id, so that the button can open something without the
// real screen's elements.
struct SettingScreen : UICanvas {
    int opened = 0;
    void OnOpenCanvas() override { ++opened; }
};

// Builds only what the HUD works with: the managers, a camera, the UI and tween systems, and a
// table of two screens. The HUD is not opened here; each test calls Open() itself and can change
// the saved data first.
class Hud : public ::testing::Test {
protected:
    TempDir folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::UiSystem ui;
    pf::TweenSystem tweens;
    // Opened by the member initialiser, so preferences already exist when the constructor body
    // creates the managers.
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(pf::Store::Open(folder.File("settings.db")));
    UIRefSO screens;
    // Null until Open() has been called.
    CanvasGameplay* hud = nullptr;

    Hud() {
        engine.AddSystem(&ui);
        engine.AddSystem(&tweens);
        screens.uiCanvasRefList = {{UICanvasID::GamePlay, CanvasGameplay::Template},
                                   {UICanvasID::Setting, [] {
                                        // The cast makes the lambda return the base canvas
                                        // pointer, the type in which the table holds its screens.
                                        return static_cast<UICanvas*>(
                                            pf::GameObject::Create("CanvasSetting")->AddComponent<SettingScreen>());
                                    }}};
        {
            pf::BuildScope scope;
            pf::GameObject::Create("AssetHolder")->AddComponent<AssetHolder>()->uiRefSO = &screens;
            pf::GameObject::Create("GameManager")->AddComponent<GameManager>();
            pf::GameObject::Create("DataManager")->AddComponent<DataManager>();
            pf::GameObject::Create("UIManager")->AddComponent<UIManager>();
            pf::GameObject* eye = pf::GameObject::Create("Main Camera");
            eye->SetTag("MainCamera");
            eye->AddComponent<pf::Camera>();
        }
        // Set once the managers exist and before any HUD opens. The money figures in the tests
        // start from 120, and level 6 is displayed as 7.
        Data().money = 120;
        Data().level = 6;
    }
    // The callback is static and would otherwise outlive the HUD it updates, leaving the next test
    // with a call into a destroyed object.
    ~Hud() override { LevelManager::updateFakeMoneyText = {}; }

    GameData& Data() { return DataManager::Ins()->gameData; }
    // Keeps the opened HUD for the test body and also returns it, so a test can check that opening
    // succeeded.
    CanvasGameplay* Open() { return hud = UIManager::Ins()->OpenUI<CanvasGameplay>(UICanvasID::GamePlay); }
    // Rounds up and adds one frame, so an animation of that length has surely ended. With frames
    // of 0.02 s, 0.05 s gives 3 + 1 = 4.
    static int Frames(float seconds) { return int(std::ceil(seconds / pf::HeadlessBackend::kFrameTime)) + 1; }
};

TEST_F(Hud, OpeningShowsTheSavedMoneyAndLevelAndResetsThePowerBar) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(hud->moneyText->GetText(), "120");
    // The stored level counts from zero and the label from one.
    EXPECT_EQ(hud->LevelText->GetText(), "等级.7");
    EXPECT_TRUE(hud->settingButtonObj->ActiveSelf());
    EXPECT_TRUE(hud->levelTextObj->ActiveSelf());
    EXPECT_EQ(hud->powerBarImage->fillAmount, 0.f);
    // The resting place, further right than the 142 from which PullPowerBar() starts its slide.
    EXPECT_EQ(hud->powerBarRect->AnchoredPosition(), pf::Vec2(200.f, 0.f));
    EXPECT_EQ(hud->powerBarImage->color, hud->powerBarColor.Evaluate(0.f));
    EXPECT_EQ(hud->fireImage->color, hud->powerBarColor.Evaluate(0.f));
}

TEST_F(Hud, EachLayoutShowsItsParts) {
    Open();
    struct Case {
        void (*layout)(CanvasGameplay&);
        bool settings, level, money;
    };
    const Case cases[] = {{[](CanvasGameplay& h) { h.DisableOnHome(); }, false, false, false},
                          {[](CanvasGameplay& h) { h.DisableOnRunning(); }, true, true, false},
                          {[](CanvasGameplay& h) { h.DisableOnBonusState(); }, false, false, true}};
    // The layouts are applied one after another to the same HUD, so each must also undo the last:
    // running brings back the settings button and level that home hid, and bonus hides them again
    // and shows the money.
    for (const Case& c : cases) {
        c.layout(*hud);
        EXPECT_EQ(hud->settingButtonObj->ActiveSelf(), c.settings);
        EXPECT_EQ(hud->levelTextObj->ActiveSelf(), c.level);
        EXPECT_EQ(hud->moneyObject->ActiveSelf(), c.money);
    }
}

TEST_F(Hud, TheProvisionalFigureAddsTheEarningsWithoutStoringThem) {
    Open();
    hud->UpdateFakeMoneyText(35);
    // 120 saved plus 35 earned. The sum exists only in the label, which is why the ordinary update
    // further down returns to 120.
    EXPECT_EQ(hud->moneyText->GetText(), "155");
    EXPECT_EQ(Data().money, 120);
    hud->UpdateMoneyText();
    EXPECT_EQ(hud->moneyText->GetText(), "120");
}

TEST_F(Hud, QuickMoneyUpdatesNeverLetTheCoinKeepGrowing) {
    Open();
    const float base = hud->moneyIcon->LocalScale().x;
    float largest = base;
    // Six updates, four frames apart, so that a pulse can begin before the last has settled. One
    // that took the current size as its base would then grow a little more each time.
    for (int i = 0; i < 6; ++i) {
        hud->UpdateFakeMoneyText(i);
        for (int f = 0; f < 4; ++f) {
            backend.Step();
            largest = std::max(largest, hud->moneyIcon->LocalScale().x);
        }
    }
    // The upper limit is a single pulse measured from the original size. The check after it makes
    // sure that a pulse was seen at all, since an icon that never moved would also stay under the
    // limit.
    EXPECT_LE(largest, base * CanvasGameplay::kPulseScale + 1e-4f);
    EXPECT_GT(largest, base * 1.2f);
    // After the last pulse the icon has to be back at its original size, not at one left over from
    // an interrupted pulse.
    backend.RunFrames(Frames(CanvasGameplay::kPulseSeconds));
    EXPECT_NEAR(hud->moneyIcon->LocalScale().x, base, 1e-4f);
}

TEST_F(Hud, ThePowerBarAnimatesUpTo099AndSnapsAboveIt) {
    Open();
    // The highest value that still animates: after one frame the fill lies strictly between 0 and
    // 0.99. Just above it, 0.995 goes straight to a full bar.
    hud->UpdatePowerValue(0.99f);
    backend.Step();
    EXPECT_GT(hud->powerBarImage->fillAmount, 0.f);
    EXPECT_LT(hud->powerBarImage->fillAmount, 0.99f);
    backend.RunFrames(Frames(CanvasGameplay::kPowerSeconds));
    EXPECT_NEAR(hud->powerBarImage->fillAmount, 0.99f, 1e-5f);
    EXPECT_EQ(hud->powerBarImage->color, hud->powerBarColor.Evaluate(hud->powerBarImage->fillAmount));

    hud->UpdatePowerValue(0.2f);
    hud->UpdatePowerValue(0.995f);  // stops the running fill and snaps
    EXPECT_EQ(hud->powerBarImage->fillAmount, 1.f);
    // A fill towards 0.2 that was still running would pull the bar down during these frames.
    backend.RunFrames(5);
    EXPECT_EQ(hud->powerBarImage->fillAmount, 1.f);
    EXPECT_EQ(hud->fireImage->color, hud->powerBarColor.Evaluate(1.f));

    hud->UpdatePowerValueNoSmooth(0.0005f);
    EXPECT_EQ(hud->powerBarImage->fillAmount, 0.0005f);
    // The fill takes the tiny value as it is, but its colour is read at 0.01, so the two do not
    // use the same number at the low end.
    EXPECT_EQ(hud->powerBarImage->color, hud->powerBarColor.Evaluate(0.01f));
}

TEST_F(Hud, PullingThePowerBarSlidesItIn) {
    Open();
    hud->PullPowerBar();
    // The start position is set within the call, before any frame has run. The slide then covers
    // 284 units to the left and must end on exactly -142.
    EXPECT_EQ(hud->powerBarRect->AnchoredPosition().x, 142.f);
    backend.RunFrames(Frames(CanvasGameplay::kPullSeconds));
    EXPECT_EQ(hud->powerBarRect->AnchoredPosition().x, -142.f);
}

TEST_F(Hud, TheSettingsButtonPausesAndOpensTheSettings) {
    Open();
    hud->OnClickSettingButton();
    EXPECT_TRUE(GameManager::Ins()->IsPause);
    EXPECT_EQ(pf::Time().timeScale, 0.f);
    EXPECT_TRUE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::Setting));
}

TEST_F(Hud, WithoutASettingsScreenTheSettingsButtonLeavesTheGameRunning) {
    Open();
    // With its entry gone from the table, the manager has no settings screen to create.
    UIManager::Ins()->UICanvasReferenceDict.erase(UICanvasID::Setting);
    pf::LogCapture log;
    hud->OnClickSettingButton();
    // Pausing has to depend on the screen having opened: with time stopped and no settings to
    // close, the player would have no way to resume.
    EXPECT_FALSE(GameManager::Ins()->IsPause);
    EXPECT_EQ(pf::Time().timeScale, 1.f);
    EXPECT_FALSE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::Setting));
}

TEST_F(Hud, BrokenBlocksShowTheirMoneyOnTheCounter) {
    Open();
    LevelManager* levels = nullptr;
    {
        // The level manager joins after the HUD is open and is given no pointer to it; the figures
        // reach the counter through the static callback.
        pf::BuildScope scope;
        levels = pf::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    }
    Data().incomeMoneyValue = 2;
    levels->AddBreakBlock(3);
    levels->AddBreakBlock(1);
    // 3 + 1 = 4 blocks at 4 each on top of 120 makes 136. The second call must show the running
    // total; counting only its own block would give 124.
    EXPECT_EQ(hud->moneyText->GetText(), std::to_string(120 + 4 * 4));
}

TEST_F(Hud, ACoinFliesFromAWorldPointToTheCounter) {
    Open();
    // This layout shows the money counter, which is where the coin is headed.
    hud->DisableOnBonusState();
    // No frame has run since the layout changed, so the UI is refreshed by hand before the coin
    // needs the counter's position.
    ui.Refresh();
    int arrived = 0;
    hud->FlyReward(pf::Vec3(0.f, 0.f, 10.f), [&] { ++arrived; });
    // Spawning and flying follow each other, so the wait covers the sum of both times.
    backend.RunFrames(Frames(CanvasGameplay::kCoinSpawnSeconds + CanvasGameplay::kCoinFlySeconds));
    EXPECT_EQ(arrived, 1);
    std::vector<FlyReward*> coins;
    hud->rewardSpawner->Owner()->GetComponentsInChildren<FlyReward>(coins, true);
    // The coin is still under the spawner after landing, so its final position can be compared
    // with the counter's.
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_LT(glm::distance(coins[0]->CachedTransform()->Position(), hud->moneyRectTransform->GetTransform()->Position()), 1e-3f);
}

}  // namespace
