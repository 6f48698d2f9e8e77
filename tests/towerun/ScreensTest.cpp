// The Towerun screens: the home screen's start and its check-point record, the end-of-level
// screen's payout and progress, and the lose screen's retry of the same level.
#include "TowerunFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "towerun/TowerunAnalytics.h"

#include <optional>

namespace {

using towertest::LevelSketch;
using towertest::TowerunScene;

// One check-point index and the label expected for it; an empty optional means that no event is
// sent for that index.
struct LabelCase {
    int index;
    std::optional<std::string> label;
};
class CheckPoints : public testing::TestWithParam<LabelCase> {};

// Indexes 0 to 9 each have a label, and above that only multiples of five do. Labels are padded to
// two digits: 9 gives "09", 10 gives "10", 11 and 12 give nothing, and 15 gives "15".
TEST_P(CheckPoints, AreSentForTheFirstTenAndThenEveryFifth) {
    EXPECT_EQ(TowerunAnalytics::CheckPointLabel(GetParam().index), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckPoints,
                         testing::Values(LabelCase{3, "03"}, LabelCase{0, "00"}, LabelCase{9, "09"}, LabelCase{12, std::nullopt},
                                         LabelCase{15, "15"}, LabelCase{10, "10"}, LabelCase{11, std::nullopt}));

class Screens : public TowerunScene {};

TEST_F(Screens, StartRunsTheStackRunnerAndSwapsTheHomeScreenForTheHud) {
    // The stored index counts from zero and the label from one, so 12 is shown as 13.
    Build(LevelSketch{}.Record(), [](GameData& d) { d.towerun_LevelIndex = 12; });
    auto* home = UIManager::Ins()->GetUICanvas<CanvasHomeTowerun>(UICanvasID::HomeTowerun);
    ASSERT_TRUE(home->IsOpening());
    EXPECT_EQ(home->levelTMP->GetText(), "等级.13");
    EXPECT_TRUE(PlayerInput::isInputLock);
    home->ButtonStart();
    EXPECT_EQ(Player().currentState, Player().runningStateTowerun.get());
    EXPECT_FALSE(PlayerInput::isInputLock);
    EXPECT_EQ(Data().levelCheckPointStart_1, std::vector<int>{12});  // recorded, though 12 sends no event
    home->ButtonStart();  // a second tap starts nothing more
    EXPECT_EQ(Data().levelCheckPointStart_1.size(), 1u);
    // The state and the input lock change within the tap itself, but the home screen may take up
    // to 1.1 s to close.
    Seconds(1.1f);
    EXPECT_FALSE(home->IsOpening());
    EXPECT_TRUE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::GameplayTowerun));
}

TEST_F(Screens, TheEndScreenPaysIncomeTimesEarnedAndTheClaimPaysTheMultiple) {
    // Must be set before Build, which picks the end screen's template while filling the screen
    // list.
    realEndScreen = true;
    Build(LevelSketch{}.Record(), [](GameData& d) {
        d.incomeMoneyValue = 4;  // income 1.2
        d.money = 100;
        d.level = 7;
        d.towerun_LevelIndex = 2;
    });
    // Set before the screen opens, because opening it already pays out: 20 × 1.2 = 24, and 100 +
    // 24 = 124.
    LevelManagerTowerun::Instance.Get()->EarnedMoney = 20;
    auto* end = UIManager::Ins()->OpenUI<CanvasEndGameTowerun>(UICanvasID::EndGameTowerun);
    EXPECT_EQ(end->finalBonus, 24);
    EXPECT_EQ(Data().money, 124);
    // Opening also moves progress on to level 3, while the check point keeps 2, the level just
    // finished.
    EXPECT_EQ(Data().towerun_LevelIndex, 3);
    EXPECT_EQ(Data().level, 7);  // the main mode's level is left alone
    EXPECT_EQ(Data().levelCheckPointEnd_1, std::vector<int>{2});
    EXPECT_FALSE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::GameplayTowerun));
    // A running animation would move the pointer off the spot set below before the multiple is
    // read. The step then lets the screen work out its claim: 3 × 24 = 72.
    end->pointerAnim.Pause();
    end->pointer->SetAnchoredPosition(pf::Vec2(-200.f, end->pointer->AnchoredPosition().y));  // the ×3 zone
    backend.Step();
    EXPECT_EQ(end->GetMultipler(), 3);
    EXPECT_EQ(end->moneyBonus, 72);
    EXPECT_EQ(end->moneyClaimText->GetText(), "72");
    // The claim comes on top of the 24 already paid: 124 + 72 = 196.
    end->PayClaim(end->moneyBonus);
    EXPECT_EQ(Data().money, 196);
}

TEST_F(Screens, AClaimWithoutAnAdGoesHomeWithoutTheExtraAndLoadsTheNextLevel) {
    realEndScreen = true;
    Build(LevelSketch{}.Record(), [](GameData& d) { d.money = 0; });
    LevelManagerTowerun::Instance.Get()->EarnedMoney = 10;
    auto* end = UIManager::Ins()->OpenUI<CanvasEndGameTowerun>(UICanvasID::EndGameTowerun);
    // A Ref turns null once its object is destroyed, which is how the reload is detected below. A
    // plain pointer would dangle instead.
    const pf::Ref<Towerun> before(&Rider());
    end->OnClickClaimButton();
    // Just the 10 from the opening are there; the claim adds no multiple.
    EXPECT_EQ(Data().money, 10);
    Seconds(0.3f);
    ASSERT_NE(Towerun::Instance.Get(), nullptr);
    EXPECT_EQ(before.Get(), nullptr);  // the scene was loaded again
    EXPECT_EQ(Data().towerun_LevelIndex, 1);
    EXPECT_EQ(Data().money, 10);                  // saved by the reload
    EXPECT_TRUE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::HomeTowerun));
}

TEST_F(Screens, WithEveryBallOutOfHardLockTheProgressHidesAndNoThanksComesAfter152) {
    realEndScreen = true;
    Build(LevelSketch{}.Record(), [](GameData& d) {
        // With no ball left in hard lock there is no next ball to work towards, so the progress
        // picture and text have nothing to show.
        for (auto& entry : d.ballState.Entries()) *d.ballState.Find(entry.first) = BallState::Lock;
    });
    auto* end = UIManager::Ins()->OpenUI<CanvasEndGameTowerun>(UICanvasID::EndGameTowerun);
    EXPECT_FALSE(end->ImageObject->ActiveSelf());
    EXPECT_FALSE(end->ProgressText->ActiveSelf());
    // The two checks, at 1.45 s and about 1.57 s, bracket the 1.52 s delay of the button.
    Seconds(1.45f);
    EXPECT_FALSE(end->nothanksButton->ActiveSelf());
    Seconds(0.12f);
    EXPECT_TRUE(end->nothanksButton->ActiveSelf());
}

TEST_F(Screens, ProgressReachingTheThresholdUnlocksTheNextBall) {
    realEndScreen = true;
    Build(LevelSketch{}.Record(), [](GameData& d) { d.baseUnlockLevel = 2; });  // 3 of 3 with the default gap
    // Read before the screen opens: opening changes this ball's state, and a later call could name
    // a different ball.
    const BallId target = CanvasEndGameTowerun::GetCurrentTargetUnlockBall();
    UIManager::Ins()->OpenUI<CanvasEndGameTowerun>(UICanvasID::EndGameTowerun);
    EXPECT_EQ(Data().baseUnlockLevel, 0);
    EXPECT_EQ(*Data().ballState.Find(target), BallState::Lock);
    // 2 of 3 is 66.67, which rounds up to 67.
    EXPECT_EQ(CanvasEndGameTowerun::Percent(2, 3), 67);
    EXPECT_EQ(CanvasEndGameTowerun::Percent(1, 8), 12);  // 12.5 rounds to even
}

TEST_F(Screens, RetryingAfterALossReplaysTheSameLevel) {
    LevelSketch level;
    // The rider starts with one ball, so a single wall is enough to lose.
    level.Add(TowerunPieceType::WallTowerun, 30.f);
    Build(level.Record(), [](GameData& d) { d.towerun_LevelIndex = 4; });
    StartRun();
    // Stops at the loss or at 35, past the wall at 30; the assertion after it tells which one
    // happened.
    RunTo(35.f);
    ASSERT_TRUE(Rider().isLost);
    // The lose screen opens 2 s after the loss.
    Seconds(2.1f);
    ASSERT_TRUE(LoseOpen());
    const pf::Ref<Towerun> before(&Rider());
    // The real lose screen, not the fixture's counter: tap its retry.
    auto* lose = static_cast<CanvasLoseTowerun*>(CanvasLoseTowerun::Template());
    lose->ButtonRetry();
    Seconds(0.3f);
    ASSERT_NE(Towerun::Instance.Get(), nullptr);
    EXPECT_EQ(before.Get(), nullptr);
    // A loss leaves the index alone, unlike the end screen, and the new rider starts again with
    // one ball.
    EXPECT_EQ(Data().towerun_LevelIndex, 4);
    EXPECT_EQ(Rider().Count(), 1);
}

}  // namespace
