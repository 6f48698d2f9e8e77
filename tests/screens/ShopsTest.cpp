// The two shops: what opening shows, selecting by state, the "new" dots, unlocking by a rewarded
// ad (which equips at once) and equipping; the character shop's paging, its random draw and the
// money rules of the draw.
#include "tests/screens/ScreenFixture.h"

#include "data/Catalogue.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "screens/ButtonData.h"
#include "screens/CanvasAlphabetShop.h"
#include "screens/CanvasBallShop.h"

#include <algorithm>
#include <set>

namespace {

using screentest::ScreenScene;

// Plays both shops through their buttons and checks the item states, the money and what was
// stored. Each test shapes the record in `prepare`, because the shops read ownership and money
// from it when they open. Lock means an item can be won, Unlock that it is owned, and equipping
// one moves the previous one back to Unlock. A character draw runs over many frames with
// isUnlockRandom set, so the tests run frames until it ends before they count owned riders.
class BallShop : public ScreenScene {
protected:
    CanvasBallShop* Open() { return UI().OpenUI<CanvasBallShop>(UICanvasID::BallShop); }
    static bool On(pf::GameObject* go) { return go && go->ActiveInHierarchy(); }
};

TEST_F(BallShop, ScrollPlaceOfAButton) {
    struct Case {
        int index, count;
        float place;
    } const cases[] = {{0, 26, 0.f}, {7, 26, 0.f}, {8, 26, 8.f / 26.f}, {22, 26, 22.f / 26.f}, {23, 26, 1.f}, {25, 26, 1.f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CanvasBallShop::PageOf(c.index, c.count), c.place) << c.index;
}

TEST_F(BallShop, OpeningShowsTheEquippedBallAndItsMarker) {
    Start();
    CanvasBallShop* shop = Open();
    EXPECT_EQ(shop->itemText->GetText(), "Default Ball");
    EXPECT_EQ(shop->curEquipButtonData->ballId, BallId::DefaultBall);
    EXPECT_TRUE(On(shop->EquipedButton));
    EXPECT_FALSE(On(shop->EquipButton));
    EXPECT_FALSE(On(shop->UnlockButton));
    EXPECT_FLOAT_EQ(shop->scrollRect->NormalizedPosition().x, 0.f);
}

TEST_F(BallShop, AHardLockedBallShowsNoActionAndALockedOneItsUnlockDotOnce) {
    prepare = [](GameData& d) {
        // RockBall can be won and is marked new; Potion keeps the new record's hard lock, which
        // offers no button at all.
        d.ballState.Set(BallId::RockBall, BallState::Lock);
        d.notifyBall = {int(BallId::RockBall)};
    };
    Start();
    CanvasBallShop* shop = Open();
    EXPECT_TRUE(On(shop->ButtonOf(BallId::RockBall)->notify));
    // Selecting another ball first shows that a mark is cleared by selecting its own ball, not by
    // any touch in the shop.
    Tap(shop->ButtonOf(BallId::Potion)->rootObject);
    EXPECT_EQ(shop->itemText->GetText(), "Potion");
    EXPECT_FALSE(On(shop->UnlockButton) || On(shop->EquipButton) || On(shop->EquipedButton));

    Tap(shop->ButtonOf(BallId::RockBall)->rootObject);
    EXPECT_TRUE(On(shop->UnlockButton));
    // The first selection moves the dot from the list to the unlock button and empties the notify
    // list. On the second selection nothing is left to show, so the dot stays off.
    EXPECT_TRUE(On(shop->unlockNotiGO));
    EXPECT_FALSE(On(shop->ButtonOf(BallId::RockBall)->notify));
    EXPECT_TRUE(Data().notifyBall.empty());
    Tap(shop->ButtonOf(BallId::Potion)->rootObject);
    Tap(shop->ButtonOf(BallId::RockBall)->rootObject);
    EXPECT_FALSE(On(shop->unlockNotiGO));
}

TEST_F(BallShop, AFailedAdChangesNothingAndACompletedOneUnlocksEquipsAndStores) {
    prepare = [](GameData& d) { d.ballState.Set(BallId::RockBall, BallState::Lock); };
    Start();
    CanvasBallShop* shop = Open();
    Tap(shop->ButtonOf(BallId::RockBall)->rootObject);
    Tap(shop->UnlockButton);
    // No ad is available yet, so the tap must leave the ball locked.
    EXPECT_EQ(*Data().ballState.Find(BallId::RockBall), BallState::Lock);

    ads->isMkt = true;  // marketing mode: a rewarded request pays out at once
    Run(1.1f);          // and the button's checks find it ready
    Tap(shop->UnlockButton);
    EXPECT_EQ(*Data().ballState.Find(BallId::RockBall), BallState::Equiped);
    // The former ball stays owned; were it left Equiped, the record would hold two equipped balls.
    EXPECT_EQ(*Data().ballState.Find(BallId::DefaultBall), BallState::Unlock);
    EXPECT_EQ(Data().curBall, BallId::RockBall);
    EXPECT_TRUE(On(shop->EquipedButton));
    const GameData stored = Stored();
    EXPECT_EQ(stored.curBall, BallId::RockBall);
    EXPECT_EQ(*stored.ballState.Find(BallId::RockBall), BallState::Equiped);
}

TEST_F(BallShop, EquippingAnOwnedBallMovesTheMark) {
    // Owned but not equipped, the one state that offers the equip button.
    prepare = [](GameData& d) { d.ballState.Set(BallId::Pearl, BallState::Unlock); };
    Start();
    CanvasBallShop* shop = Open();
    Tap(shop->ButtonOf(BallId::Pearl)->rootObject);
    ASSERT_TRUE(On(shop->EquipButton));
    Tap(shop->EquipButton);
    EXPECT_EQ(Data().curBall, BallId::Pearl);
    EXPECT_EQ(*Data().ballState.Find(BallId::DefaultBall), BallState::Unlock);
    // The shop keeps a pointer to the equipped ball's button, so it has to follow the change or
    // the next equip would start from the wrong one.
    EXPECT_EQ(shop->curEquipButtonData, shop->ButtonOf(BallId::Pearl));
    Tap(shop->exitButton);
    EXPECT_TRUE(IsOpen(UICanvasID::Home));
    EXPECT_FALSE(IsOpen(UICanvasID::BallShop));
}

class AlphabetShop : public ScreenScene {
protected:
    CanvasAlphabetShop* Open() { return UI().OpenUI<CanvasAlphabetShop>(UICanvasID::AlphabetShop); }
    ButtonData* ButtonOf(CanvasAlphabetShop* shop, ItemId id) {
        // buttonDataList holds the riders of the open section only, so an id from another section
        // gives null.
        for (ButtonData* b : shop->buttonDataList)
            if (b->itemId == id) return b;
        return nullptr;
    }
    // Every character of the first page but `keep` owned.
    static void OwnFirstPageBut(GameData& d, std::initializer_list<ItemId> keep) {
        // Starts at 1 because rider 0 is A, which a new record has equipped; setting it to Unlock
        // would leave no rider equipped. A page holds eight riders, 0 to 7.
        for (int i = 1; i < 8; ++i)
            if (std::find(keep.begin(), keep.end(), ItemId(i)) == keep.end()) d.itemState.Set(ItemId(i), ItemState::Unlock);
    }
};

TEST_F(AlphabetShop, ADragOfMoreThanAnEighthTurnsThePage) {
    // Pages lie 1/3 apart, so the limit is p / 8, about 0.042. From page 0, 0.0375 stays and 0.046
    // turns to page 1. From page 1, going back to 0.289 (0.045 away) turns to page 0, while 0.3
    // (0.033 away) stays.
    const float p = 1.f / 3.f;  // four pages
    struct Case {
        float position;
        int current, page;
    } const cases[] = {{0.f, 0, 0}, {p / 8.f * 0.9f, 0, 0}, {p / 8.f * 1.1f, 0, 1}, {p, 0, 1}, {p * 0.9f, 1, 1},
                       {p * (7.f / 8.f) * 0.99f, 1, 0}, {p * 2.f + p / 8.f * 1.5f, 2, 3}};
    for (const Case& c : cases) EXPECT_EQ(CanvasAlphabetShop::SnapPage(c.position, p, c.current), c.page) << c.position;
}

TEST_F(AlphabetShop, OpeningPicksTheEquippedRidersSectionAndReadsThePrice) {
    prepare = [](GameData& d) {
        // Made owned first, then equipped through the catalogue, so that A steps down and only one
        // rider is equipped when the shop opens.
        d.itemState.Set(ItemId::pikachu, ItemState::Unlock);
        Catalogue::EquipCharacter(d, ItemId::pikachu);
    };
    Start();
    CanvasAlphabetShop* shop = Open();
    EXPECT_EQ(shop->currentSection, 1);
    // Only the open section's riders are listed; the first section has 26.
    EXPECT_EQ(shop->buttonDataList.size(), 22u);
    EXPECT_EQ(shop->unlockCashButtonText->GetText(), "随机解锁500 $");
    EXPECT_EQ(shop->curSelectButtonData->itemId, ItemId::pikachu);
}

TEST_F(AlphabetShop, TouchingAnOwnedRiderEquipsItAndALockedOneOnlyShowsIt) {
    prepare = [](GameData& d) { d.itemState.Set(ItemId::C, ItemState::Unlock); };
    Start();
    CanvasAlphabetShop* shop = Open();
    // B is locked, so the touch only selects it: A stays equipped, B stays locked, and the ad
    // unlock is offered.
    Tap(ButtonOf(shop, ItemId::B)->rootObject);
    EXPECT_EQ(Data().curAplhabet, ItemId::A);
    EXPECT_EQ(*Data().itemState.Find(ItemId::B), ItemState::Lock);
    EXPECT_TRUE(shop->adsUnlockButton->ActiveInHierarchy());
    Tap(ButtonOf(shop, ItemId::C)->rootObject);
    EXPECT_EQ(Data().curAplhabet, ItemId::C);
    EXPECT_EQ(*Data().itemState.Find(ItemId::A), ItemState::Unlock);
    EXPECT_EQ(Stored().curAplhabet, ItemId::C);
}

TEST_F(AlphabetShop, ShortOfMoneyTheCashDrawIsInertWhileTheAdDrawWorks) {
    // One short of the price of 500, the closest amount that must still be refused.
    prepare = [](GameData& d) { d.money = 499; };
    Start();
    CanvasAlphabetShop* shop = Open();
    EXPECT_FALSE(shop->canvasGroup1->interactable);
    EXPECT_TRUE(shop->canvasGroup2->interactable);
    // Called directly because the button takes no touch now; the handler has to refuse by itself,
    // without taking money or starting a draw.
    shop->OnClickUnlockRandomCash();
    EXPECT_EQ(Data().money, 499);
    EXPECT_FALSE(shop->isUnlockRandom);
    ads->isMkt = true;
    Run(1.1f);  // the button's checks find the ad ready (the second one after it changed)
    Tap(shop->adsButton);
    EXPECT_TRUE(shop->isUnlockRandom);
    Run(4.f);
    EXPECT_FALSE(shop->isUnlockRandom);
    int owned = 0;
    // Anything but Lock counts as owned, so the equipped rider is included.
    for (int i = 0; i < 8; ++i) owned += *Data().itemState.Find(ItemId(i)) != ItemState::Lock;
    EXPECT_EQ(owned, 2);  // A and the winner, on the first page
}

TEST_F(AlphabetShop, OneLockedRiderOnThePageIsWonWithoutADraw) {
    prepare = [](GameData& d) {
        // With E the only one left there is nothing to draw: the win is settled within the tap and
        // 600 - 500 leaves 100.
        d.money = 600;
        OwnFirstPageBut(d, {ItemId::E});
    };
    Start();
    CanvasAlphabetShop* shop = Open();
    Tap(shop->cashButton);
    EXPECT_FALSE(shop->isUnlockRandom);
    EXPECT_EQ(Data().money, 100);
    EXPECT_EQ(Data().curAplhabet, ItemId::E);
    EXPECT_EQ(Stored().money, 100);
}

TEST_F(AlphabetShop, AFullPageSendsTheDrawToTheFirstPageWithALockedRider) {
    prepare = [](GameData& d) {
        // Exactly the price, which must be enough.
        d.money = 500;
        OwnFirstPageBut(d, {});
    };
    Start();
    CanvasAlphabetShop* shop = Open();
    Tap(shop->cashButton);
    // All eight riders of page 0 are owned, so the shop turns to page 1 before drawing; the winner
    // is then looked for among riders 8 to 15.
    EXPECT_EQ(shop->curpage, 1);
    Run(4.f);
    int owned = 0;
    for (int i = 8; i < 16; ++i) owned += *Data().itemState.Find(ItemId(i)) != ItemState::Lock;
    EXPECT_EQ(owned, 1);
    Run(1.f);
    // The tolerance is small beside the 1/3 between two pages, so stopping on the wrong page or
    // halfway still fails.
    EXPECT_NEAR(shop->scrollRect->NormalizedPosition().x, shop->percent, 0.02f);
}

TEST_F(AlphabetShop, TheDrawNeverMarksTheSameRiderTwiceInARow) {
    prepare = [](GameData& d) {
        d.money = 500;
        // Two locked riders are the fewest that need a draw, and each step then has just one other
        // rider to move to.
        OwnFirstPageBut(d, {ItemId::B, ItemId::G});
    };
    Start();
    CanvasAlphabetShop* shop = Open();
    Tap(shop->cashButton);
    std::vector<ButtonData*> marks;
    // The frame limit ends the loop even if the draw never does; the check after it then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 60 * 4 && shop->isUnlockRandom; ++frame) {
        backend.Step();
        // Every step moves the mark; with two riders a step that kept it would go unseen here.
        if (shop->curRandomButton && (marks.empty() || shop->curRandomButton != marks.back())) marks.push_back(shop->curRandomButton);
    }
    EXPECT_FALSE(shop->isUnlockRandom);
    // The list takes only changes, so this count is what catches a repeat: a step that kept its
    // mark would leave fewer than 12 entries.
    EXPECT_EQ(marks.size(), 12u);  // 2 + 10 steps, alternating
    for (size_t i = 1; i < marks.size(); ++i) EXPECT_NE(marks[i], marks[i - 1]);
}

TEST_F(AlphabetShop, ACashDrawWithNothingLeftRefusesBeforeTakingMoney) {
    prepare = [](GameData& d) {
        d.money = 900;
        // Riders 1 to 25 together with A fill the first section. The money is well above the
        // price, so only the lack of a locked rider can cause the refusal.
        for (int i = 1; i <= 25; ++i) d.itemState.Set(ItemId(i), ItemState::Unlock);
    };
    Start();
    CanvasAlphabetShop* shop = Open();
    EXPECT_FALSE(shop->canvasGroup1->interactable);
    shop->OnClickUnlockRandomCash();
    EXPECT_EQ(Data().money, 900);
    EXPECT_FALSE(shop->isUnlockRandom);
}

}  // namespace
