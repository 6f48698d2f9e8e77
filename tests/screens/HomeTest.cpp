// The home screen: what each level shows, the upgrade buttons' texts and prices, buying with money
// (kept in the store at once), the ad path when money is short, and the one-time overlays.
#include "tests/screens/ScreenFixture.h"

#include "data/CalculateUpgradeCost.h"
#include "data/PrefKeys.h"
#include "monetization/CheckAdsReward.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {

using screentest::ScreenScene;

// Checks the home screen by staging a saved record, starting the scene and reading or tapping the
// widgets it shows. The scene opens this screen by itself, so a test sets the record first and
// then looks the screen up. Each call to home() looks it up afresh, which matters after another
// Start, when a pointer kept from before belongs to the old scene. Purchases are checked in the
// live record and, where persistence matters, in the store too. Button states driven by ads need
// some time to run before they are read.
class Home : public ScreenScene {
protected:
    CanvasHome* home() { return Screen<CanvasHome>(UICanvasID::Home); }
    // Passing false for settle keeps the state right after opening, which the flash test needs
    // because the flash is gone soon afterwards.
    void StartAt(int level, int money, bool settle = true) {
        prepare = [level, money](GameData& d) {
            d.level = level;
            d.money = money;
        };
        Start(settle);
    }
    // Asks for activity in the hierarchy, so a widget under a hidden parent counts as off, and so
    // does a null pointer.
    static bool On(pf::GameObject* go) { return go && go->ActiveInHierarchy(); }
};

TEST_F(Home, OpensOnTheSceneStartOverTheHudWithTheLevelAndMoney) {
    StartAt(6, 345, false);
    ASSERT_TRUE(IsOpen(UICanvasID::Home));
    EXPECT_TRUE(IsOpen(UICanvasID::GamePlay));
    // The stored level counts from 0 and the label from 1, so 6 is shown as 7.
    EXPECT_EQ(home()->LevelText->GetText(), "等级.7");
    EXPECT_EQ(home()->moneyText->GetText(), "345");
    // The first opening after a load fades the flash out and closes it 0.35 s later.
    EXPECT_FALSE(GameManager::Ins()->isFlashScreen);
    EXPECT_TRUE(IsOpen(UICanvasID::FlashScreen));
    Run(0.4f);
    EXPECT_FALSE(IsOpen(UICanvasID::FlashScreen));
}

TEST_F(Home, EachLevelShowsItsButtons) {
    struct Case {
        int level;
        // Level 0 shows none of the upgrade or shop buttons, level 1 brings them with the minigame
        // still locked, and from the level 3 case on the lock is gone.
        bool upgrades, plus, lock;
    } const cases[] = {{0, false, false, false}, {1, true, true, true}, {3, true, true, false}, {9, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartAt(c.level, 0);
        CanvasHome* h = home();
        EXPECT_EQ(On(h->InitScoreButtonObject), c.upgrades);
        EXPECT_EQ(On(h->IncomeButtonObject), c.upgrades);
        EXPECT_EQ(On(h->AlphaShopObject), c.upgrades);
        EXPECT_EQ(On(h->BallShopObject), c.upgrades);
        EXPECT_EQ(On(h->plusInitScoreGO), c.plus);
        EXPECT_EQ(On(h->minigameLockObj), c.lock);
        EXPECT_FALSE(On(h->PowerButtonObject));
        EXPECT_FALSE(On(h->LevelGiftButtonObject));
        if (c.upgrades) {
            EXPECT_FLOAT_EQ(h->InitRect->AnchoredPosition().x, -165.f);
            EXPECT_FLOAT_EQ(h->IncomeRect->AnchoredPosition().x, 165.f);
        } else {
            // Without the upgrade buttons the tap area's lower edge is expected at 200.
            EXPECT_FLOAT_EQ(h->clickRect->OffsetMin().y, 200.f);
        }
    }
}

TEST_F(Home, TheDimmedHandShowsOnceAtLevelTwoAndTheUnlockScreenOnceAtLevelSix) {
    StartAt(2, 0);
    EXPECT_TRUE(On(home()->DarkPanel));
    EXPECT_EQ(PrefKeys::PRF_FirstUnlockBall.Get(), 1);
    // The level is the same on the second start, so it is the flag kept in the preferences that
    // holds the overlay back.
    Start();
    EXPECT_FALSE(On(home()->DarkPanel));

    StartAt(5, 0);
    EXPECT_TRUE(IsOpen(UICanvasID::HomeUnlock));
    EXPECT_EQ(PrefKeys::PRF_UL_mini.Get(), 1);
    Start();
    EXPECT_FALSE(IsOpen(UICanvasID::HomeUnlock));
}

TEST_F(Home, UpgradeTextsAndPrices) {
    EXPECT_EQ(CanvasHome::InitScoreText(5), "+ 5 score");
    EXPECT_EQ(CanvasHome::IncomeText(0), "x1.00 -> x1.05");
    // A step is worth 0.05 and the text shows the current factor and the next: 1 + 7 × 0.05 =
    // 1.35, then 1.40.
    EXPECT_EQ(CanvasHome::IncomeText(7), "x1.35 -> x1.40");
    EXPECT_EQ(CanvasHome::PowerText(0), "0.0 second");
    EXPECT_EQ(CanvasHome::PowerText(1), "2.0 second");

    prepare = [](GameData& d) {
        d.level = 3;
        d.money = 1000;
        d.playerScore = 4;
        d.incomeMoneyValue = 2;
    };
    Start();
    CanvasHome* h = home();
    // Prices are taken from the calculator and not written out, so rebalancing them does not break
    // this test. The labels differ in format: a space before the dollar sign for the score, none
    // for the income.
    EXPECT_EQ(h->InitScoreCostText->GetText(), std::to_string(CalculateUpgradeCost::GetInitScoreCost(4)) + " $");
    EXPECT_EQ(h->IncomeCostText->GetText(), std::to_string(CalculateUpgradeCost::GetIncomeCost(2)) + "$");
    EXPECT_EQ(h->initTimeText->GetText(), std::to_string(CalculateUpgradeCost::UpgradeTimes(CalculateUpgradeCost::Upgrade::InitScore, 4, 1000)));
    EXPECT_TRUE(On(h->initScoreCostGO));
    EXPECT_FALSE(On(h->initScoreOfferGO));
}

TEST_F(Home, MoneyExactlyThePriceBuysAndTheRecordIsStoredAtOnce) {
    prepare = [](GameData& d) {
        d.level = 3;
        // The boundary case: the balance equals the price, so a comparison that asked for more
        // than the price would refuse the purchase.
        d.money = CalculateUpgradeCost::GetIncomeCost(0);
    };
    Start();
    Tap(home()->IncomeButtonObject);
    EXPECT_EQ(Data().money, 0);
    EXPECT_EQ(Data().incomeMoneyValue, 1);
    // A kill now must not lose it: the store already holds the purchase.
    const GameData stored = Stored();
    EXPECT_EQ(stored.money, 0);
    EXPECT_EQ(stored.incomeMoneyValue, 1);
    // Now short of the next price: the ad badge replaces the price.
    EXPECT_FALSE(On(home()->incomeCostGO));
    EXPECT_TRUE(On(home()->incomeOfferGO));
}

TEST_F(Home, BuyingTheStartingScoreTakesItsPrice) {
    prepare = [](GameData& d) {
        d.level = 3;
        d.money = 500;
        d.playerScore = 3;
    };
    Start();
    // The price is that of level 3, the one held before the tap; the tap raises the score to 4,
    // which has its own price.
    const int price = CalculateUpgradeCost::GetInitScoreCost(3);
    Tap(home()->InitScoreButtonObject);
    EXPECT_EQ(Data().money, 500 - price);
    EXPECT_EQ(Data().playerScore, 4);
    EXPECT_EQ(home()->InitScoreLevelText->GetText(), "+ 4 score");
    EXPECT_EQ(home()->moneyText->GetText(), std::to_string(500 - price));
}

TEST_F(Home, ShortOfMoneyAFailedAdChangesNothing) {
    prepare = [](GameData& d) {
        d.level = 3;
        // 5 is below the starting score's price at level 3, so the button offers an ad in place of
        // a price.
        d.money = 5;
        d.playerScore = 3;
    };
    Start();
    EXPECT_TRUE(On(home()->initScoreOfferGO));
    EXPECT_TRUE(On(home()->plus10InitScoreObject));
    Tap(home()->InitScoreButtonObject);
    // Leaves time for a late reward to arrive before checking that money and score stayed as they
    // were.
    Run(0.5f);
    EXPECT_EQ(Data().money, 5);
    EXPECT_EQ(Data().playerScore, 3);
}

// The upgrade buttons pay with money or, short of it, with an ad: only the ad path waits for a
// video (none is ever ready in this scene), so a button that money buys stays touchable.
TEST_F(Home, AnUpgradeButtonIsGreyedOutOnlyWhileItsAdPaysAndNoVideoIsReady) {
    prepare = [](GameData& d) {
        d.level = 3;
        // The balance has to cover the first income step yet fall short of the score's price at 9;
        // a change to either price curve must keep that gap, or both buttons take the same path.
        d.money = CalculateUpgradeCost::GetIncomeCost(0);  // income affordable, the starting score not
        d.playerScore = 9;
    };
    Start();
    // The ad check does not settle at once, so the buttons' state is read after a short wait.
    Run(0.6f);
    auto* income = home()->IncomeButtonObject->GetComponent<CheckAdsReward>();
    auto* init = home()->InitScoreButtonObject->GetComponent<CheckAdsReward>();
    auto* plus = home()->plusInitScoreGO->GetComponent<CheckAdsReward>();
    ASSERT_TRUE(income && init && plus);
    EXPECT_TRUE(income->Group()->interactable);
    EXPECT_FALSE(income->IsTurning());
    EXPECT_FALSE(init->Group()->interactable);
    EXPECT_TRUE(init->IsTurning());
    EXPECT_FALSE(plus->Group()->interactable);
    Tap(home()->InitScoreButtonObject);
    EXPECT_EQ(Data().playerScore, 9);
    // Buying the income spends the money: its button turns to the ad path and greys out too.
    Tap(home()->IncomeButtonObject);
    EXPECT_EQ(Data().incomeMoneyValue, 1);
    EXPECT_TRUE(On(home()->incomeOfferGO));
    // The badge changes with the purchase itself, but greying out waits for the next ad check.
    Run(0.6f);
    EXPECT_FALSE(income->Group()->interactable);
}

TEST_F(Home, SettingsPauseTheGameAndTheirExitResumesIt) {
    StartAt(3, 0);
    Tap(home()->settingButton);
    EXPECT_TRUE(IsOpen(UICanvasID::Setting));
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 0.f);
    EXPECT_TRUE(GameManager::Ins()->IsPause);
    // Calls the exit handler directly, so this covers resuming and not the button's touch area. No
    // run has started, so the scale returns to 1.
    Screen<CanvasSetting>(UICanvasID::Setting)->OnClickExitButton();
    EXPECT_FALSE(IsOpen(UICanvasID::Setting));
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 1.f);
}

}  // namespace

namespace {

TEST_F(Home, TheUnlockScreenFadesInAndItsCrossFadesItOut) {
    StartAt(5, 0);
    auto* unlock = Screen<CanvasHomeUnlock>(UICanvasID::HomeUnlock);
    ASSERT_TRUE(IsOpen(UICanvasID::HomeUnlock));
    // The fade-in has to be complete before the cross is tapped.
    Run(0.9f);
    EXPECT_FLOAT_EQ(unlock->canvasGroup->alpha, 1.f);
    Tap(unlock->noThanksButton);
    Tap(unlock->noThanksButton);  // a second tap while it fades must not restart the fade
    Run(0.4f);
    EXPECT_FALSE(IsOpen(UICanvasID::HomeUnlock));
}

}  // namespace

namespace {

TEST_F(Home, TheHandSwaysAndThePowerRevealMovesTheButtonsInTurn) {
    StartAt(3, 0);
    CanvasHome* h = home();
    Run(0.5f);
    const float x = h->handRect->AnchoredPosition().x;
    // Strict bounds: half a second in, the hand must be between its two ends and resting on
    // neither.
    EXPECT_GT(x, CanvasHome::kHandFromX);
    EXPECT_LT(x, CanvasHome::kHandToX);

    h->PowerAppearProShow();
    // The panel is up from the start of the reveal and must be gone at its end, or the home screen
    // would stay blocked.
    EXPECT_TRUE(h->blockPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(h->powerRect->AnchoredPosition().y, -500.f);
    // The first two moves take 1.74 s, plus 0.1 s of margin. By then the score button has gone
    // from -165 to -300 and the income button from 165 to 0.
    Run(0.92f + 0.82f + 0.1f);
    EXPECT_FLOAT_EQ(h->InitRect->AnchoredPosition().x, -300.f);
    EXPECT_FLOAT_EQ(h->IncomeRect->AnchoredPosition().x, 0.f);
    // The remaining 2.09 s, plus margin, bring the power button up from -500 to 420. These sums
    // follow the reveal's own durations, so retiming a step means changing them here as well.
    Run(0.83f + 0.32f + 0.94f + 0.2f);
    EXPECT_FLOAT_EQ(h->powerRect->AnchoredPosition().y, 420.f);
    EXPECT_FALSE(h->blockPanel->ActiveSelf());
    EXPECT_TRUE(h->panelAnim->Enabled());
}

}  // namespace
