// The offers around the end of a level: the new-ball popup (keep it for an ad, never leaving no
// ball equipped), the character offer, the level gift and the upgrade offer.
#include "tests/screens/ScreenFixture.h"

#include "data/CalculateUpgradeCost.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

using screentest::ScreenScene;

// Plays the end-of-level offers in the scene built by ScreenScene and checks what each answer does
// to the record. A test sets `prepare` before Start(), which applies it during the build and then
// clears it; the test then opens a screen, runs frames for the delayed buttons and ad checks, and
// taps. ads->isMkt decides how a rewarded request ends: off, it fails; on, it pays at once. Data()
// is the live record and Stored() a fresh read, so comparing both tells a saved change from one
// held only in memory.
bool IsNew(const GameData& d, BallId id) {
    return std::find(d.notifyBall.begin(), d.notifyBall.end(), int(id)) != d.notifyBall.end();
}

// Adds 1 for each equipped entry; a count rather than a yes or no, so two equipped balls fail a
// test just as none does.
int EquippedBalls(const GameData& d) {
    int n = 0;
    for (const auto& [id, state] : d.ballState.Entries()) n += state == BallState::Equiped;
    return n;
}

class Offers : public ScreenScene {};

TEST_F(Offers, TheBallOfferGrantsFromLockOrOwnedAndNeverLeavesNoBallEquipped) {
    struct Case {
        BallState before;
        bool granted;
    } const cases[] = {{BallState::Lock, true}, {BallState::Unlock, true}, {BallState::Equiped, true}, {BallState::HardLock, false}};
    // Each pass starts from a new record with one ball equipped. HardLock is the one state
    // refused: the default ball stays current and Pearl keeps its "new" mark.
    for (const Case& c : cases) {
        GameData d = GameData::NewGame();
        d.ballState.Set(BallId::Pearl, c.before);
        // A new record already has the default ball equipped, so it steps down here; otherwise the
        // case would begin with two equipped balls and the count of 1 below would prove nothing
        // about the grant.
        if (c.before == BallState::Equiped) d.ballState.Set(BallId::DefaultBall, BallState::Unlock);
        d.notifyBall = {int(BallId::Pearl)};
        EXPECT_EQ(CanvasPopup::GrantOffer(d, BallId::Pearl), c.granted) << int(c.before);
        EXPECT_EQ(EquippedBalls(d), 1);
        EXPECT_EQ(d.curBall, c.granted ? BallId::Pearl : BallId::DefaultBall);
        EXPECT_EQ(IsNew(d, BallId::Pearl), !c.granted);
    }
}

TEST_F(Offers, KeepItClosesAtOnceSoTheEndScreenGoesOnAndAFailedAdLeavesTheBallNew) {
    // With this record the end screen brings up the ball popup by itself within 1.5 s, offering
    // DeepOcean and marking it as new.
    prepare = [](GameData& d) {
        d.level = 3;
        d.baseUnlockLevel = 2;
    };
    earned = 20;
    Start();
    auto* end = UI().OpenUI<CanvasEndGame>(UICanvasID::EndGame);
    Run(1.5f);
    ASSERT_TRUE(IsOpen(UICanvasID::Popup));
    // IsPopup holds the end screen back while the popup is open. It must be cleared even when the
    // ad fails, or the count-up checked below would never run.
    ASSERT_TRUE(end->IsPopup);
    EXPECT_TRUE(IsNew(Data(), BallId::DeepOcean));
    auto* popup = Screen<CanvasPopup>(UICanvasID::Popup);
    popup->OnClickKeepItButton();  // no mediation here: the ad fails (and the button is greyed out)
    EXPECT_FALSE(IsOpen(UICanvasID::Popup));
    EXPECT_FALSE(end->IsPopup);
    EXPECT_EQ(*Data().ballState.Find(BallId::DeepOcean), BallState::Lock);
    EXPECT_TRUE(IsNew(Data(), BallId::DeepOcean));
    Run(1.6f);
    EXPECT_EQ(end->moneyEarnedText->GetText(), "20");  // the count-up ran after the popup
}

TEST_F(Offers, ACompletedBallOfferEquipsTheNewBallAndStoresIt) {
    prepare = [](GameData& d) {
        d.level = 3;
        d.baseUnlockLevel = 2;
    };
    Start();
    UI().OpenUI(UICanvasID::EndGame);
    Run(1.5f);
    ads->isMkt = true;
    Run(1.1f);  // the button's checks find the ad ready (the second one after it changed)
    Tap(Screen<CanvasPopup>(UICanvasID::Popup)->keepItButton);
    EXPECT_EQ(Data().curBall, BallId::DeepOcean);
    // Read back from the store, so the grant must have been saved as part of the tap, with the
    // "new" mark already gone.
    EXPECT_EQ(Stored().curBall, BallId::DeepOcean);
    EXPECT_FALSE(IsNew(Stored(), BallId::DeepOcean));
}

TEST_F(Offers, NoThanksShowsAfterASecondAndLeavesTheBallAvailable) {
    prepare = [](GameData& d) { d.ballState.Set(BallId::DeepOcean, BallState::Lock); };
    Start();
    auto* popup = UI().OpenUI<CanvasPopup>(UICanvasID::Popup);
    EXPECT_FALSE(popup->nothanksButton->ActiveSelf());
    // Just past the one-second delay; Run() rounds up to whole frames and adds one.
    Run(1.05f);
    Tap(popup->nothanksButton);
    EXPECT_FALSE(IsOpen(UICanvasID::Popup));
    EXPECT_EQ(*Data().ballState.Find(BallId::DeepOcean), BallState::Lock);
}

TEST_F(Offers, TheCharacterOfferSizesItsPictureAndEquipsTheTarget) {
    EXPECT_EQ(CanvasPopupAlphabet::PictureSize(ItemId::Z), pf::Vec2(202.f, 274.f));
    EXPECT_EQ(CanvasPopupAlphabet::PictureSize(ItemId::Squid456), pf::Vec2(142.f, 142.f));
    Start();
    auto* offer = UI().OpenUI<CanvasPopupAlphabet>(UICanvasID::PopupAlpha);
    // The offer shows the picture at 1.6 times its table size; a 142 by 142 picture, for example,
    // would be drawn at 227.2 by 227.2.
    EXPECT_EQ(offer->characterRect->SizeDelta(), CanvasPopupAlphabet::PictureSize(ItemId::F) * 1.6f);
    ads->isMkt = true;
    Run(1.1f);  // the button's checks find the ad ready (the second one after it changed)
    Tap(offer->keepItButton);
    EXPECT_FALSE(IsOpen(UICanvasID::PopupAlpha));
    EXPECT_EQ(Data().curAplhabet, ItemId::F);
    // A was equipped until now. It must drop to Unlock, not to Lock, so the player still owns it.
    EXPECT_EQ(*Data().itemState.Find(ItemId::A), ItemState::Unlock);
    EXPECT_EQ(Stored().curAplhabet, ItemId::F);
    // A separate record, so the refused id cannot disturb the scene's own data.
    GameData none = GameData::NewGame();
    EXPECT_FALSE(CanvasPopupAlphabet::GrantOffer(none, ItemId(48)));
}

TEST_F(Offers, TheLevelGiftGivesTheFirstAvailableBallAndEquipsItOnRequest) {
    // Two balls can be won. Potion is set last and still comes first, so the order of the Set
    // calls does not decide the gift.
    prepare = [](GameData& d) {
        d.ballState.Set(BallId::Universe, BallState::Lock);
        d.ballState.Set(BallId::Potion, BallState::Lock);
        d.playProgressUnlockBall = 2;
    };
    Start();
    auto* gift = UI().OpenUI<CanvasLevelGift>(UICanvasID::LevelGift);
    EXPECT_EQ(Data().unlockTarget, BallId::Potion);
    EXPECT_EQ(*Data().ballState.Find(BallId::Potion), BallState::Unlock);
    // The progress of 2 is used up by the gift. Ball and counter change on opening, before any
    // button, so leaving without equipping keeps the ball.
    EXPECT_EQ(Data().playProgressUnlockBall, 0);
    EXPECT_EQ(*Stored().ballState.Find(BallId::Potion), BallState::Unlock);
    EXPECT_EQ(gift->ballText->GetText(), "Potion");
    EXPECT_FALSE(gift->EquipNowButtonObject->ActiveSelf());
    pf::Time().timeScale = 0.f;  // the buttons come in real time
    Run(3.1f);
    ASSERT_TRUE(gift->EquipNowButtonObject->ActiveSelf());
    Tap(gift->EquipNowButtonObject);
    EXPECT_EQ(Data().curBall, BallId::Potion);
    EXPECT_FALSE(IsOpen(UICanvasID::LevelGift));
}

TEST_F(Offers, TheLevelGiftWithNoBallAvailableClosesAndChangesNothing) {
    // No `prepare` here: a new record has no ball in the Lock state, so the gift finds nothing to
    // give and closes while it is being opened.
    Start();
    UI().OpenUI(UICanvasID::LevelGift);
    EXPECT_FALSE(IsOpen(UICanvasID::LevelGift));
    EXPECT_EQ(Data().unlockTarget, BallId::DeepOcean);
}

TEST_F(Offers, TheUpgradeOfferClaimsTheFirstLevelFreeThenSellsForMoney) {
    // Shield at 0 gives the free first level, boost at 1 the paid path, so one opening covers
    // both.
    prepare = [](GameData& d) {
        d.level = 3;
        d.money = 1000;
        d.shieldLevel = 0;
        d.boostLevel = 1;
    };
    Start();
    auto* offer = UI().OpenUI<CanvasUpgradePopup>(UICanvasID::UpgradePopup);
    EXPECT_FALSE(IsOpen(UICanvasID::GamePlay));
    EXPECT_EQ(offer->shieldCostText->GetText(), "claim");
    EXPECT_EQ(offer->shieldLevelText->GetText(), "level 0");
    Tap(offer->shieldButton);
    EXPECT_EQ(Data().shieldLevel, 1);
    EXPECT_EQ(Data().money, 1000);
    // The cost is looked up by the level already owned (1), not the one being bought (2).
    const int price = CalculateUpgradeCost::GetBoosterCost(1);
    EXPECT_EQ(offer->powerCostText->GetText(), std::to_string(price) + " $");
    Tap(offer->powerButton);
    EXPECT_EQ(Data().boostLevel, 2);
    EXPECT_EQ(Data().money, 1000 - price);
    EXPECT_EQ(Stored().boostLevel, 2);
}

TEST_F(Offers, ShortOfMoneyTheUpgradeOfferGoesOnToTheEndScreenWhateverTheAd) {
    // Money stays at the new record's 0 and the shield is past its free first level, so an ad is
    // the only way to upgrade.
    prepare = [](GameData& d) {
        d.level = 3;
        d.shieldLevel = 3;
    };
    Start();
    auto* offer = UI().OpenUI<CanvasUpgradePopup>(UICanvasID::UpgradePopup);
    EXPECT_TRUE(offer->shieldFreeObject->ActiveSelf());
    offer->OnClickShieldButton();  // the ad fails (and the button is greyed out)
    EXPECT_EQ(Data().shieldLevel, 3);
    EXPECT_TRUE(IsOpen(UICanvasID::EndGame));
    EXPECT_FALSE(IsOpen(UICanvasID::UpgradePopup));

    // Set before the scene loads again: the ad manager is made in the fixture's constructor, not
    // in Build(), so the flag carries over.
    ads->isMkt = true;
    Start();
    // Fetched again, as the earlier pointer belongs to the scene that was replaced.
    offer = UI().OpenUI<CanvasUpgradePopup>(UICanvasID::UpgradePopup);
    Run(1.1f);  // the button's checks find the ad ready (the second one after it changed)
    Tap(offer->shieldButton);
    // `prepare` was cleared by the first Start(), so level 3 has to come from the store; the paid
    // ad adds two levels, 3 to 5.
    EXPECT_EQ(Data().shieldLevel, 5);
    EXPECT_TRUE(IsOpen(UICanvasID::EndGame));
}

}  // namespace
