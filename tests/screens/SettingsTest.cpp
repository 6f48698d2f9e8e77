// Settings (the switches persist, the privacy group follows the consent service, leaving resumes
// the game at its pace), the claim and home upgrades through a completed ad, and the marketing
// panel's rules.
#include "tests/screens/ScreenFixture.h"

#include "data/CalculateUpgradeCost.h"
#include "platform/ui/Text.h"
#include "screens/MKTCheatCanvas.h"

namespace {

using screentest::ScreenScene;

// Drives the settings screen, the ad-paid rewards and the marketing panel in the scene built by
// ScreenScene. The Settings tests mostly tap real buttons and compare Data() with Stored(), so a
// change that never reached the store fails. The Cheat tests load the scene in SetUp(), create the
// panel themselves, type through Enter() and call the panel's handlers directly. Loading a scene
// replaces its screens, so pointers to them must be fetched again after a second Start().
class Settings : public ScreenScene {
protected:
    CanvasSetting* Open() { return UI().OpenUI<CanvasSetting>(UICanvasID::Setting); }
    // A null component counts as off, and so does a button whose parent is hidden.
    static bool On(const pf::Component* c) { return c && c->Owner()->ActiveInHierarchy(); }
};

TEST_F(Settings, EachSwitchTurnsOffAndOnAndIsStored) {
    Start();
    CanvasSetting* s = Open();
    struct Pair {
        pf::Button *open, *close;
        // A pointer to member lets one loop check three flags. The "open" button is the one shown
        // while its flag is true, and tapping it turns the flag off.
        bool GameData::*flag;
    } const pairs[] = {{s->soundOpenButton, s->soundCloseButton, &GameData::isSoundOn},
                       {s->musicOpenButton, s->musicCloseButton, &GameData::isMusicOn},
                       {s->vibrateOpenButton, s->vibrateCloseButton, &GameData::isVibrateOn}};
    for (const Pair& p : pairs) {
        EXPECT_TRUE(On(p.open));
        EXPECT_FALSE(On(p.close));
        Tap(p.open);
        EXPECT_FALSE(Data().*p.flag);
        EXPECT_FALSE(Stored().*p.flag);
        EXPECT_TRUE(On(p.close));
    }
    // Reopened (in a new scene, from the store): the "close" buttons show.
    Start();
    s = Open();
    EXPECT_TRUE(On(s->soundCloseButton));
    EXPECT_FALSE(On(s->soundOpenButton));
    Tap(s->soundCloseButton);
    EXPECT_TRUE(Data().isSoundOn);
    EXPECT_TRUE(Stored().isSoundOn);
}

TEST_F(Settings, ThePrivacyGroupIsHiddenWhereNoConsentFormApplies) {
    Start();
    EXPECT_FALSE(On(Open()->privacyButton));
}

TEST_F(Settings, LeavingResumesARunAtTheRunningPace) {
    Start();
    // Set after Start(), and cleared again by the fixture's destructor. With a run in progress,
    // leaving must bring back the running pace, not just any moving time.
    GameHooks::isPlayerRunning = [] { return true; };
    GameManager::Ins()->PauseGame();
    CanvasSetting* s = Open();
    // Opening the screen must not lift the pause made before it.
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 0.f);
    s->OnClickExitButton();
    EXPECT_FLOAT_EQ(pf::Time().timeScale, GameManager::kRunningTimeScale);
    EXPECT_FALSE(GameManager::Ins()->IsPause);
}

TEST_F(Settings, ACompletedClaimPaysTheMultipliedRewardOnTopAndStoresIt) {
    earned = 40;
    prepare = [](GameData& d) { d.level = 3; };
    Start();
    auto* end = UI().OpenUI<CanvasEndGame>(UICanvasID::EndGame);
    Run(3.f);
    // Frames still run before the tap, and the animation would move the pointer out of the zone
    // set on the next line.
    end->pointerAnim->SetEnabled(false);
    end->pointer->SetAnchoredPosition(pf::Vec2(10.f, end->pointer->AnchoredPosition().y));  // the x5 zone
    ads->isMkt = true;
    Run(1.1f);  // the claim's checks find the ad ready (the second one after it changed)
    Tap(end->claimButton);
    // The level's 40 is paid as usual and the claim adds 5 * 40 = 200 to it, giving 240 rather
    // than 200.
    EXPECT_EQ(Data().money, 40 + 5 * 40);
    EXPECT_EQ(Stored().money, 240);
    Run(0.3f);
    EXPECT_EQ(Data().money, 240);  // after the reload, from the store
}

TEST_F(Settings, ACompletedUpgradeAdGivesItsLevels) {
    // Money is left at 0, so neither upgrade can be bought and both taps go through the ad. The
    // score gains two levels, 3 to 5.
    prepare = [](GameData& d) {
        d.level = 3;
        d.playerScore = 3;
    };
    Start();
    ads->isMkt = true;
    Run(1.1f);  // the buttons' checks find the ad ready (the second one after it changed)
    auto* home = Screen<CanvasHome>(UICanvasID::Home);
    Tap(home->InitScoreButtonObject);
    EXPECT_EQ(Data().playerScore, 5);
    EXPECT_EQ(Data().money, 0);
    Tap(home->IncomeButtonObject);
    EXPECT_EQ(Data().incomeMoneyValue, 1);
    EXPECT_EQ(Stored().incomeMoneyValue, 1);
}

class Cheat : public ScreenScene {
protected:
    MKTCheatCanvas* cheat = nullptr;
    void SetUp() override {
        Start();
        // The panel is created after the scene was built, so it needs a build scope of its own.
        pf::BuildScope scope;
        cheat = MKTCheatCanvas::Create();
    }
    void Enter(const std::string& text) {
        // 'C' acts as a key and is not kept as text: "C250" would not parse to 250. Sending it
        // first lets Enter() be called twice in one test.
        cheat->Type('C');
        for (char c : text) cheat->Type(c);
    }
};

TEST_F(Cheat, NumbersAndLevelJumps) {
    struct Case {
        const char* text;
        // Levels are typed from 1 and stored from 0, so 7 jumps to index 6. Text that is not
        // wholly a number reads as 0 ("12x" is not 12), and a number below 1 gives index 1.
        int number, jump;
    } const cases[] = {{"1", 1, 0}, {"7", 7, 6}, {"0", 0, 1}, {"-4", -4, 1}, {"", 0, 1}, {"12x", 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(MKTCheatCanvas::ParseNumber(c.text), c.number) << c.text;
        EXPECT_EQ(MKTCheatCanvas::JumpIndex(MKTCheatCanvas::ParseNumber(c.text)), c.jump) << c.text;
    }
}

TEST_F(Cheat, MoneyIsReplacedAndNeverStoredBelowZero) {
    // A starting amount other than 0 tells replacing from adding: 250 must be the result, not 320.
    Data().money = 70;
    Enter("250");
    cheat->OnCLickAddMoney();
    EXPECT_EQ(Data().money, 250);
    Enter("-5");
    cheat->OnCLickAddMoney();
    EXPECT_EQ(Data().money, 0);
    EXPECT_EQ(Stored().money, 0);
}

TEST_F(Cheat, FiveQuickCornerTapsOpenThePanelWhichFreezesTheGameUntilItCloses) {
    // A pace other than 1 shows that closing puts back the earlier value instead of resetting it
    // to 1.
    pf::Time().timeScale = 0.85f;
    // `||` goes on to the next tap only while the result is false, so all four are counted when
    // the check passes. The fifth, at 2 s, opens the panel and the count starts over.
    EXPECT_FALSE(cheat->GestureTap(0.f) || cheat->GestureTap(0.5f) || cheat->GestureTap(1.f) || cheat->GestureTap(1.5f));
    EXPECT_TRUE(cheat->GestureTap(2.f));
    EXPECT_FALSE(cheat->GestureTap(10.f) || cheat->GestureTap(11.f) || cheat->GestureTap(12.f) || cheat->GestureTap(13.f));
    EXPECT_FALSE(cheat->GestureTap(15.f));  // five taps, but over 5 s
    cheat->OnCLickToogle();
    EXPECT_TRUE(cheat->cheatPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 0.f);
    cheat->OnCLickToogle();
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 0.85f);
}

TEST_F(Cheat, JumpingSetsTheLevelAndReloads) {
    Enter("4");
    // Taken just before the jump, so exactly one rebuild is allowed. The typed 4 becomes level 3
    // in the record.
    const int before = builds;
    cheat->OnClickJumpToLevel();
    Run(0.1f);
    EXPECT_EQ(builds, before + 1);
    EXPECT_EQ(Data().level, 3);
    EXPECT_FALSE(cheat->cheatPanel->ActiveSelf());
}

TEST_F(Cheat, TheAdsSwitchMakesRewardedAdsPayAtOnce) {
    cheat->OnCLickAds();
    EXPECT_TRUE(ads->isMkt);
    bool paid = false;
    // The callback runs inside the call, so the result is checked without stepping a frame.
    ads->ShowRewardedAd("test", [&] { paid = true; });
    EXPECT_TRUE(paid);
    cheat->OnCLickAds();
    EXPECT_FALSE(ads->isMkt);
}

}  // namespace
