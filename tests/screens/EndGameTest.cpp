// The end-of-level screen: the reward paid and stored at once, the level and the ball progress
// advanced, the count-up, the multiplier zones, and leaving through the flash and the reload.
#include "tests/screens/ScreenFixture.h"

#include "data/Catalogue.h"
#include "data/Payout.h"
#include "monetization/CheckAdsReward.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using screentest::ScreenScene;

// Drives the end-of-level screen in the shared screen scene: a test stages the saved record and
// the level's earnings, starts the scene, opens the screen, then lets time run and reads the live
// record, the store or the widgets. Opening pays the base reward and advances the level at once,
// so the expected totals contain both before a button is touched. A scene started again needs the
// screen opened again, because the earlier pointer belongs to the previous scene.
class EndGame : public ScreenScene {
protected:
    CanvasEndGame* Open() { return UI().OpenUI<CanvasEndGame>(UICanvasID::EndGame); }
    // The earnings and the record are set before Start, which builds the scene from them. The
    // lambda captures by copy because the fixture still holds it after this method has returned.
    void StartWith(int level, int money, int income, int earnedMoney) {
        earned = earnedMoney;
        prepare = [=](GameData& d) {
            d.level = level;
            d.money = money;
            d.incomeMoneyValue = income;
        };
        Start();
    }
};

TEST_F(EndGame, PaysTheRewardAndAdvancesTheLevelInTheStoreAtOnce) {
    // Income level 1 adds 5%, so 100 earned pays 105 and the 100 already held becomes 205.
    StartWith(3, 100, 1, 100);
    CanvasEndGame* end = Open();
    EXPECT_EQ(end->finalBonus, 105);  // ⌊1.05 × 100⌋, not 104
    EXPECT_EQ(Data().money, 205);
    EXPECT_EQ(Data().level, 4);
    const GameData stored = Stored();
    EXPECT_EQ(stored.money, 205);
    EXPECT_EQ(stored.level, 4);
    EXPECT_EQ(stored.baseUnlockLevel, 1);
}

TEST_F(EndGame, ProgressTowardsTheNextBallAndItsUnlockAtNinetySixPercent) {
    StartWith(3, 0, 0, 10);
    Open();
    EXPECT_EQ(Data().unlockTarget, BallId::DeepOcean);
    // One finished level from an empty bar is a third of the way; the wait lets the percentage
    // text reach its final value.
    Run(1.5f);
    EXPECT_EQ(Screen<CanvasEndGame>(UICanvasID::EndGame)->percentage->GetText(), "33%");
    EXPECT_FALSE(Screen<CanvasEndGame>(UICanvasID::EndGame)->BlockPanel->ActiveSelf());

    // The third level fills the bar: the ball is earned and the new-ball popup would open.
    prepare = [](GameData& d) {
        d.level = 5;
        // Two steps are already banked, so this opening makes the third: the target ball's state
        // becomes Lock and the counter wraps to 0.
        d.baseUnlockLevel = 2;
    };
    Start();
    CanvasEndGame* end = Open();
    EXPECT_EQ(*Data().ballState.Find(BallId::DeepOcean), BallState::Lock);
    EXPECT_EQ(Data().baseUnlockLevel, 0);
    Run(1.5f);
    EXPECT_TRUE(end->IsPopup);  // waits for the popup (no popup screen in this scene)
}

TEST_F(EndGame, WithEveryBallEarnedTheProgressIsHiddenAndNoThanksComesSooner) {
    prepare = [](GameData& d) {
        d.level = 3;
        // Lock counts as earned and HardLock as still to be earned, so moving the balls from one
        // to the other leaves the progress bar without a target.
        for (const auto& e : EnumEntries<BallId>())
            if (*d.ballState.Find(e.value) == BallState::HardLock) d.ballState.Set(e.value, BallState::Lock);
    };
    Start();
    CanvasEndGame* end = Open();
    EXPECT_FALSE(end->ImageObject->ActiveSelf());
    EXPECT_FALSE(end->ProgressText->ActiveSelf());
    EXPECT_EQ(Data().unlockTarget, Catalogue::kNoBall);
    // The two waits bracket the button's arrival: still hidden after 1.4 s, shown by 1.6 s.
    Run(1.4f);
    EXPECT_FALSE(end->nothanksButton->ActiveSelf());
    Run(0.2f);
    EXPECT_TRUE(end->nothanksButton->ActiveSelf());
}

TEST_F(EndGame, TheCountUpStopsAtTheEarnedMoneyWithoutIncomeAndShowsTheBadgeWithIt) {
    StartWith(3, 0, 0, 40);
    CanvasEndGame* end = Open();
    Run(1.4f + 0.8f + 1.6f);
    EXPECT_EQ(end->moneyEarnedText->GetText(), "40");
    EXPECT_FALSE(end->moneyMultipleObject->ActiveSelf());

    // Four income levels at 5% each give a factor of 1.2, so the count-up goes on from 40 to 48
    // and the badge shows that factor.
    StartWith(3, 0, 4, 40);
    end = Open();
    Run(1.4f + 0.8f + 1.6f);
    EXPECT_EQ(end->moneyEarnedText->GetText(), "48");
    EXPECT_TRUE(end->moneyMultipleObject->ActiveSelf());
    EXPECT_EQ(end->moneyMultipleText->GetText(), "x 1.2");
}

TEST_F(EndGame, PointerZones) {
    struct Case {
        float pos;
        int multiplier;
    } const cases[] = {{0.f, 5}, {79.9f, 5}, {80.f, 3}, {229.f, 3}, {230.f, 2}, {380.f, 2}};
    // A limit belongs to the zone above it: 79.9 still gives 5 but 80 gives 3, and 230 already
    // gives 2.
    for (const Case& c : cases) EXPECT_EQ(CanvasEndGame::MultiplierAt(c.pos, 80, 230), c.multiplier) << c.pos;
    StartWith(3, 0, 0, 10);
    CanvasEndGame* end = Open();
    // With its animation running, the pointer would leave the position set below before the bonus
    // is read.
    end->pointerAnim->SetEnabled(false);
    // The left side counts like the right one: the expected 30 is 3 × 10, while -100 put straight
    // into the limits above would give 5 and so 50.
    end->pointer->SetAnchoredPosition(pf::Vec2(-100.f, end->pointer->AnchoredPosition().y));
    backend.Step();
    EXPECT_EQ(end->moneyBonus, 30);
    EXPECT_EQ(end->moneyClaimText->GetText(), "30");
}

TEST_F(EndGame, AFailedClaimGoesHomeWithoutTheExtra) {
    StartWith(3, 0, 0, 50);
    CanvasEndGame* end = Open();
    Run(3.f);
    // No mediation here, so no video: the claim is greyed out and takes no touch...
    Tap(end->claimButton);
    EXPECT_FALSE(IsOpen(UICanvasID::FlashScreen));
    // ...and a request that fails all the same (a video that does not show) goes home.
    end->OnClickClaimButton();
    EXPECT_EQ(Data().money, 50);
    EXPECT_TRUE(IsOpen(UICanvasID::FlashScreen));
    EXPECT_TRUE(GameManager::Ins()->isFlashScreen);
    // The build counter is read before the flash ends, so the reload shows as exactly one more
    // build.
    const int before = builds;
    Run(0.3f);
    EXPECT_EQ(builds, before + 1);  // reloaded
    EXPECT_EQ(Data().money, 50);
    EXPECT_EQ(Data().level, 4);
    EXPECT_TRUE(IsOpen(UICanvasID::Home));
}

TEST_F(EndGame, TheClaimIsGreyedOutUntilAVideoIsReady) {
    StartWith(3, 0, 0, 50);
    CanvasEndGame* end = Open();
    auto* check = end->claimButton->GetComponent<CheckAdsReward>();
    ASSERT_NE(check, nullptr);
    Run(0.6f);
    EXPECT_FALSE(check->Group()->interactable);
    EXPECT_TRUE(check->IsTurning());
    const float angle = check->imgIconAds.Get()->GetTransform()->LocalEuler().z;
    Run(0.3f);
    EXPECT_NE(check->imgIconAds.Get()->GetTransform()->LocalEuler().z, angle) << "the ad icon turns";
    // Brings the total to just over 3 s, so the tap fails because the claim is greyed out and not
    // because the screen is still opening.
    Run(2.2f);
    Tap(end->claimButton);
    EXPECT_TRUE(IsOpen(UICanvasID::EndGame)) << "a greyed-out claim does nothing";
    EXPECT_FALSE(IsOpen(UICanvasID::FlashScreen));

    ads->isMkt = true;  // every rewarded request pays: the claim looks available on a later pass
    Run(1.1f);
    EXPECT_TRUE(check->Group()->interactable);
    EXPECT_FALSE(check->IsTurning());
    Tap(end->claimButton);
    // The 50 was paid on opening, so the claim adds just the bonus under the pointer.
    EXPECT_EQ(Data().money, 50 + end->moneyBonus);
    EXPECT_TRUE(IsOpen(UICanvasID::FlashScreen));
}

TEST_F(EndGame, NoThanksReloadsTheSceneOnItsNextLevel) {
    StartWith(0, 0, 0, 30);
    CanvasEndGame* end = Open();
    Run(3.f);
    ASSERT_TRUE(end->nothanksButton->ActiveSelf());
    Tap(end->nothanksButton);
    Run(0.3f);
    EXPECT_EQ(Data().level, 1);
    EXPECT_EQ(Data().money, 30);
    ASSERT_TRUE(IsOpen(UICanvasID::Home));
    EXPECT_EQ(Screen<CanvasHome>(UICanvasID::Home)->LevelText->GetText(), "等级.2");
}

}  // namespace
