// The reward screen's payout, the select screen's cards and its play buttons.
#include "tests/snowbrawl/ArenaFixture.h"

#include "data/Prefs.h"
#include "monetization/AdsManager.h"
#include "screens/ButtonData.h"
#include "screens/CanvasAlphabetShop.h"
#include "screens/CanvasAlphabetShopSnowbrawl.h"
#include "screens/ScreenKit.h"
#include "platform/ui/Text.h"
#include "snowbrawl/CanvasEndGameSnowbrawl.h"
#include "snowbrawl/CanvasEndGameSnowbrawl2.h"
#include "snowbrawl/CanvasReviveSnowbrawl.h"
#include "snowbrawl/CanvasSelectMiniGame.h"

namespace {

// Drives the real arena scene through its screens and compares what they show with the saved
// record. The reward tests end a match at chosen scores, press on through the result or revive
// screen and wait for what follows; the select and shop tests open a screen and press its buttons.
// Load has to come first, because the managers, the canvases and the record are reached through
// the loaded scenes. Slides, count-ups and scene changes need frames to pass, so a test steps the
// backend before it reads their outcome.
class RewardScreen : public ArenaTest {
protected:
    // A match ended at `playerScore` to 1 after the player took down `takedowns` bots.
    void Finish(int playerScore, int takedowns) {
        Load(1);
        HoldAll();
        Start();
        Record().incomeMoneyValue = 0;
        // Alternates between the first two bots, so three takedowns fall on bots 0, 1 and 0.
        for (int i = 0; i < takedowns; ++i) BotAt(i % 2)->HumanDown(ThePlayer());
        // Set after the takedowns, so the final score is the one asked for whatever the takedowns
        // added.
        ThePlayer()->SetScore(playerScore);
        BotAt(0)->SetScore(1);
        // Leaves a hundredth of a second on the match clock, so the match ends by its own time-out
        // within a few frames. A win leads to the result screen and a loss to the revive offer,
        // hence the wait for either.
        Level()->timeCounter = 0.01f;
        ASSERT_TRUE(backend.RunUntil([&] { return IsOpen(UICanvasID::EndGameSnowbrawl) || IsOpen(UICanvasID::ReviveSnowbrawl); },
                                     120));
    }
};

TEST_F(RewardScreen, AWinPaysTheTakedownsAndTheBonusWhenTheRewardScreenOpens) {
    Finish(3, 3);
    ASSERT_TRUE(IsOpen(UICanvasID::EndGameSnowbrawl));
    const int before = Record().money;
    // With the amounts expected here and in the next test this is 3 × 15 + 50 = 95.
    EXPECT_EQ(Level()->EarnedMoney, 3 * Bot::kTakedownCoins + CanvasEndGameSnowbrawl::kWinBonus);
    EXPECT_EQ(Record().money, before) << "shown only until the reward screen";
    UIManager::Ins()->GetUICanvas<CanvasEndGameSnowbrawl>(UICanvasID::EndGameSnowbrawl)->ButtonContinue();
    ASSERT_TRUE(backend.RunUntil([&] { return IsOpen(UICanvasID::EndGameSnowbrawl2); }, 60 * 20));
    // The record is paid when the second end screen opens, not when the match ends: it still held
    // the old sum above.
    EXPECT_EQ(Record().money, before + 95);
    EXPECT_FALSE(IsOpen(UICanvasID::GameplaySnowbrawl));
    // Gives the count-up time to reach its final number before the text is read.
    Seconds(3.f);
    auto* reward = UIManager::Ins()->GetUICanvas<CanvasEndGameSnowbrawl2>(UICanvasID::EndGameSnowbrawl2);
    EXPECT_EQ(reward->moneyEarnedText->GetText(), "95") << "counts what was paid, not the payment counted again";
    // The multiplier is read from the screen, so the check holds for whichever value it has at
    // this moment.
    EXPECT_EQ(reward->moneyBonus, reward->GetMultipler() * 95);
}

TEST_F(RewardScreen, ProgressThatUnlocksABallShowsItsPopupAndTheCountUpWaitsForIt) {
    Finish(2, 0);
    // Set after the match but before continuing, because the step to the reward screen adds this
    // match to the progress: 2 + 1 = 3 of 3.
    Record().baseUnlockLevel = 2;  // the third of three: 100 %
    // Kept before the unlock, so the check below is about the ball that was the target at that
    // time.
    const BallId target = Record().unlockTarget;
    UIManager::Ins()->GetUICanvas<CanvasEndGameSnowbrawl>(UICanvasID::EndGameSnowbrawl)->ButtonContinue();
    ASSERT_TRUE(backend.RunUntil([&] { return IsOpen(UICanvasID::Popup); }, 60 * 20));
    auto* reward = UIManager::Ins()->GetUICanvas<CanvasEndGameSnowbrawl2>(UICanvasID::EndGameSnowbrawl2);
    EXPECT_TRUE(reward->IsPopup);
    // The unlock starts the progress towards the next ball from zero.
    EXPECT_EQ(Record().baseUnlockLevel, 0);
    // HardLock is also the fallback, so a ball with no stored state fails this check too.
    EXPECT_NE(Record().ballState.Get(target, BallState::HardLock), BallState::HardLock);
    Seconds(2.f);
    EXPECT_EQ(reward->moneyEarnedText->GetText(), "0") << "waits for the popup";
    // The count-up resumes only once the popup is closed and the end screen's hold on it is
    // cleared; the following seconds then bring it to 50, the win bonus alone.
    UIManager::Ins()->CloseUI(UICanvasID::Popup);
    ScreenKit::ClearEndScreenPopup();
    Seconds(1.5f);
    EXPECT_FALSE(reward->IsPopup);
    EXPECT_EQ(reward->moneyEarnedText->GetText(), "50");
}

TEST_F(RewardScreen, ALossPaysNothingAndReloadsTheScene) {
    // One takedown is made on purpose: 0 to 1 is a loss, and the takedown must not pay either.
    Finish(0, 1);
    ASSERT_TRUE(IsOpen(UICanvasID::ReviveSnowbrawl));
    const int before = Record().money;
    // The no-thanks button shows after 1.5 s, so this waits just past that.
    Seconds(1.6f);
    UIManager::Ins()->GetUICanvas<CanvasReviveSnowbrawl>(UICanvasID::ReviveSnowbrawl)->ButtonNoThanks();
    auto* end = UIManager::Ins()->GetUICanvas<CanvasEndGameSnowbrawl>(UICanvasID::EndGameSnowbrawl);
    ASSERT_FALSE(end->isWin);
    // Remembers the manager of the scene being left. During the reload there may be none, so the
    // wait asks for one that exists and differs from this.
    const pf::Ref<GameManagerSnowbrawl> old(Game());
    end->ButtonContinue();
    ASSERT_TRUE(backend.RunUntil([&] { return Game() && Game() != old.Get(); }, 60 * 20)) << "the scene reloads";
    EXPECT_EQ(Record().money, before);
    // A loss leaves the player on the same level.
    EXPECT_EQ(Record().snowbrawl_LevelIndex, 1);
}

TEST(RewardUnlock, ProgressRoundsHalvesToEven) {
    struct Case { int played, gap, percent; };
    // The halves are the eighths: 12.5 goes down to 12, 37.5 up to 38 and 62.5 down to 62, the
    // even neighbour each time. A gap of 0 gives 100 instead of a division by zero.
    for (const Case c : {Case{1, 3, 33}, {2, 3, 67}, {3, 3, 100}, {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {1, 0, 100}})
        EXPECT_EQ(CanvasEndGameSnowbrawl2::UnlockPercent(c.played, c.gap), c.percent) << c.played << "/" << c.gap;
}

class SelectScreen : public ArenaTest {
protected:
    // Writes the main level before opening, so the cards are set up from it. The level counts from
    // zero: 2 is the player's third level.
    CanvasSelectMiniGame* Open(int mainLevel) {
        Record().level = mainLevel;
        return UIManager::Ins()->OpenUI<CanvasSelectMiniGame>(UICanvasID::SelectMiniGame);
    }
};

TEST_F(SelectScreen, CardsUnlockAtLevelsThreeAndSixAndShowNewUntilPlayed) {
    Load(0);
    struct Case { int level; bool lock1, lock2, new1, new2; };
    // A locked card never shows the new mark; at level 2 only the first card is open and new, at
    // level 5 both are.
    for (const Case c : {Case{0, true, true, false, false}, {2, false, true, true, false}, {5, false, false, true, true}}) {
        SCOPED_TRACE(c.level);
        CanvasSelectMiniGame* select = Open(c.level);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->lockObj1->ActiveSelf(), c.lock1);
        EXPECT_EQ(select->lockObj2->ActiveSelf(), c.lock2);
        EXPECT_EQ(select->newMini_1_Object->ActiveSelf(), c.new1);
        EXPECT_EQ(select->newMini_2_Object->ActiveSelf(), c.new2);
        // Stays at level 1 in all three cases, so this text does not follow the main level.
        EXPECT_EQ(select->stackBallLvTmp->GetText(), "等级1");
        EXPECT_EQ(select->miniGameIndex, 0);
        // Closed so that the next round opens the screen afresh with its own level.
        select->Close();
    }
    // The played mark lives in the settings store, not in the record; once set, the first card
    // loses its new mark although level 5 leaves it unlocked.
    Prefs::CurrentStore()->SetInt(CanvasSelectMiniGame::kPlayedTowerunKey, 1);
    EXPECT_FALSE(Open(5)->newMini_1_Object->ActiveSelf()) << "played from its own button";
}

TEST_F(SelectScreen, ArrowsSlideTheCardsOnlyFromTheirSide) {
    Load(0);
    CanvasSelectMiniGame* select = Open(6);
    select->ButtonLeft();
    EXPECT_EQ(select->miniGameIndex, 0) << "no card to the left of the first";
    select->ButtonRight();
    // The index changes at once, while the cards are still sliding and the blocker is up.
    EXPECT_EQ(select->miniGameIndex, 1);
    EXPECT_TRUE(select->blockerObj->ActiveSelf());
    Seconds(0.4f);
    EXPECT_FALSE(select->blockerObj->ActiveSelf());
    EXPECT_NEAR(select->listGameTf->LocalPosition().x, -CanvasSelectMiniGame::DISTANCE, 1e-3f);
    // The second card is the last, so another press to the right changes nothing.
    select->ButtonRight();
    EXPECT_EQ(select->miniGameIndex, 1);
    select->ButtonLeft();
    Seconds(0.6f);
    EXPECT_NEAR(select->listGameTf->LocalPosition().x, 0.f, 1e-3f);
}

TEST_F(SelectScreen, AnUnknownCardDoesNothingAndPlayTwoMarksAndSwitchesToSnowbrawl) {
    Load(0);
    // Load leaves Snowbrawl as the current scene; without this reset the last check would pass
    // even if the button did nothing.
    MiniGameManager::Instance.Get()->currentScene = Scene::Game;
    CanvasSelectMiniGame* select = Open(6);
    select->miniGameIndex = 7;
    select->ButtonPlay();
    EXPECT_EQ(MiniGameManager::Instance.Get()->currentScene, Scene::Game);
    // Works with the index still at 7, since this button belongs to its own card.
    select->ButtonPlay2();
    EXPECT_EQ(Prefs::CurrentStore()->GetInt(CanvasSelectMiniGame::kPlayedSnowbrawlKey), 1);
    EXPECT_EQ(MiniGameManager::Instance.Get()->currentScene, Scene::Snowbrawl);
}

}  // namespace

namespace {

// From the main scene's select screen into the arena and back, as a player goes.
TEST_F(SelectScreen, PlayTwoFromTheMainSceneOpensTheArenaAndItsBackButtonReturns) {
    Load(0);
    // The engine loads the scene directly here, so the manager's idea of the current scene is set
    // by hand to match.
    MiniGameManager::Instance.Get()->currentScene = Scene::Game;
    engine.LoadScene(std::string(ToString(Scene::Game)));
    engine.ProcessSceneLoads();
    Frames(2);
    // Proves the arena is really gone, so the wait below can only be met by a new one.
    ASSERT_EQ(Game(), nullptr);
    Open(6)->ButtonPlay2();
    ASSERT_TRUE(backend.RunUntil([&] { return Game() && IsOpen(UICanvasID::HomeSnowbrawl); }, 600));
    EXPECT_EQ(engine.ActiveSceneName(), "Snowbrawl");
    Home()->ButtonBack();
    ASSERT_TRUE(backend.RunUntil([&] { return engine.ActiveSceneName() == "Game"; }, 600));
    EXPECT_EQ(MiniGameManager::Instance.Get()->currentScene, Scene::Game);
}

}  // namespace

namespace {

// The character shop opened from the arena's home goes back to that home when left, never to the
// main scene's home (which this scene does not have).
TEST_F(ArenaTest, TheCharacterShopFromTheArenaHomeReturnsToIt) {
    Load(0);
    ASSERT_TRUE(IsOpen(UICanvasID::HomeSnowbrawl));
    Home()->ButtonHumanShop();
    auto* shop = UIManager::Ins()->GetUICanvas<CanvasAlphabetShop>(UICanvasID::AlphabetShop);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsOpening());
    EXPECT_FALSE(IsOpen(UICanvasID::HomeSnowbrawl));
    shop->OnClickExitButton();
    Frames(2);
    EXPECT_TRUE(IsOpen(UICanvasID::HomeSnowbrawl));
    EXPECT_FALSE(IsOpen(UICanvasID::Home));
}

}  // namespace

namespace {

// The arena serves the character shop with its own variant: no help, the price as written when
// the screen was made, and the touched character's name.
TEST_F(ArenaTest, TheArenasCharacterShopIsTheVariantWithoutHelpThatNamesTheTouchedCharacter) {
    Load(0);
    // Owned before the shop opens, so the test has one locked and one owned character to touch.
    Record().itemState.Set(ItemId::C, ItemState::Unlock);
    Home()->ButtonHumanShop();
    auto* shop = UIManager::Ins()->GetUICanvas<CanvasAlphabetShopSnowbrawl>(UICanvasID::AlphabetShop);
    ASSERT_NE(shop, nullptr) << "AlphabetShop is the Snowbrawl variant in this scene";
    EXPECT_TRUE(shop->IsOpening());
    EXPECT_EQ(shop->tutorialPanel, nullptr);
    EXPECT_EQ(shop->Owner()->GetTransform()->Find("Help"), nullptr);
    EXPECT_EQ(shop->unlockCashButtonText->GetText(), "随机解锁500 $");

    ButtonData* b = nullptr;
    ButtonData* c = nullptr;
    for (ButtonData* button : shop->buttonDataList) {
        if (button->itemId == ItemId::B) b = button;
        if (button->itemId == ItemId::C) c = button;
    }
    ASSERT_TRUE(b && c);
    shop->OnClickItemButton(b);  // Lock: shown, and offered for an ad
    EXPECT_EQ(shop->itemText->GetText(), "B alphabet");
    EXPECT_TRUE(shop->adsUnlockButton->ActiveSelf());
    // Touching a locked character only previews it; the equipped one is unchanged.
    EXPECT_EQ(Record().curAplhabet, ItemId::A);
    shop->OnClickItemButton(c);  // owned: equipped
    EXPECT_EQ(shop->itemText->GetText(), "C alphabet");
    EXPECT_FALSE(shop->adsUnlockButton->ActiveSelf());
    EXPECT_EQ(Record().curAplhabet, ItemId::C);

    // Opening again writes no price: the one written when the screen was made stays.
    shop->OnClickExitButton();
    Frames(2);
    ASSERT_TRUE(IsOpen(UICanvasID::HomeSnowbrawl));
    // A price different from the 500 on the button, so a rewrite on opening would show.
    AdsManager::Ins()->Random_Cost = 900;
    Home()->ButtonHumanShop();
    EXPECT_EQ(shop->unlockCashButtonText->GetText(), "随机解锁500 $");
    EXPECT_EQ(CanvasAlphabetShopSnowbrawl::ItemText(ItemId::pikachu), "pikachu alphabet");
}

}  // namespace
