// The end-of-level screens' shared flow, on a bare screen: the progress hands over to the new-ball
// popup only when the scene has one (else the count-up goes on at once), the count-up reaches the
// paid bonus through the badge, and the claim's multiple never passes the largest sum of money.
#include "ShellFixture.h"

#include "data/Payout.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/CanvasEndLevel.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A screen with no progress bar of its own: it records the fill and the number of count-up starts,
// so tests can check the shared flow's order without any drawing. The amount to count comes from
// the test through the earned and withIncome fields.
struct Reward : CanvasEndLevel {
    int earned = 0;
    bool withIncome = false;
    int counts = 0;
    // Starts at -1, outside the range of a fraction, so a bar that was never set cannot be
    // mistaken for an empty one.
    float fill = -1.f;
    void UpdateMoneyEarned() override {
        ++counts;
        CountUp(earned, withIncome, "1.2");
    }
    void Show(const BallProgress& progress) {
        // The reset comes before the reward is shown; in the other order it would act on a flow
        // already under way.
        ResetForOpening();
        ShowReward(progress);
    }

protected:
    void ShowProgressGroup(bool /*shown*/) override {}
    void SetFill(float fraction) override { fill = fraction; }
};

// Fills in the texts and objects that the shared flow works on. It returns the base type so that
// it can serve as a template in the screen list.
UICanvas* MakeReward() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("Reward");
    auto* screen = canvas->Owner()->AddComponent<Reward>();
    screen->percentage = pf::ui::MakeText(canvas, "", {});
    screen->moneyEarnedText = pf::ui::MakeText(canvas, "", {});
    screen->moneyMultipleText = pf::ui::MakeText(canvas, "", {});
    screen->moneyMultipleObject = pf::ui::MakeObject("Badge", canvas);
    screen->moneyClaimText = pf::ui::MakeText(canvas, "", {});
    screen->nothanksButton = pf::ui::MakeObject("NoThanks", canvas);
    screen->pointer = pf::ui::MakeObject("Pointer", canvas)->GetComponent<pf::RectTransform>();
    return screen;
}

class EndLevel : public shelltest::Shell {
protected:
    Reward* reward = nullptr;

    // The screen list has to be complete before the managers are made and the screen is opened.
    // The flag decides whether the scene has a popup at all, which is what the first two tests
    // differ in.
    void Build(bool withPopup) {
        screens.uiCanvasRefList.push_back({UICanvasID::EndGame, MakeReward});
        if (withPopup) screens.uiCanvasRefList.push_back({UICanvasID::Popup, shelltest::Plain("CanvasPopup")});
        {
            pf::BuildScope scope;
            BuildManagers();
        }
        reward = UIManager::Ins()->OpenUI<Reward>(UICanvasID::EndGame);
        ASSERT_NE(reward, nullptr);
    }
    // Frames rounds to the nearest whole frame, which may fall short of the time asked for; the
    // extra frame makes up for that.
    void Run(float seconds) { backend.RunFrames(Frames(seconds) + 1); }
    static BallProgress Earned() {
        BallProgress p;
        p.hasTarget = true;
        p.fromPercent = 67;
        p.percent = 100;
        p.unlocked = true;
        return p;
    }
};

TEST_F(EndLevel, AnEarnedBallWaitsForThePopupOnlyWhereTheSceneHasOne) {
    Build(/*withPopup=*/false);
    reward->earned = 30;
    reward->finalBonus = 30;
    reward->Show(Earned());
    Run(CanvasEndLevel::kProgressSeconds + 0.1f);
    EXPECT_FLOAT_EQ(reward->fill, 1.f);
    EXPECT_FALSE(reward->IsPopup) << "nothing would ever clear it";
    EXPECT_EQ(reward->counts, 1);
    Run(CanvasEndLevel::kCountSeconds + 0.1f);
    EXPECT_EQ(reward->moneyEarnedText->GetText(), "30");
}

TEST_F(EndLevel, WithAPopupTheCountUpWaitsUntilItCloses) {
    Build(/*withPopup=*/true);
    reward->earned = 30;
    reward->finalBonus = 30;
    reward->Show(Earned());
    Run(CanvasEndLevel::kProgressSeconds + 0.1f);
    EXPECT_TRUE(reward->IsPopup);
    EXPECT_TRUE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::Popup));
    // Far longer than a closing delay would need, so a count-up that ran on a timer instead of
    // waiting for the flag would show up here.
    Run(2.f);
    EXPECT_EQ(reward->counts, 0);
    reward->IsPopup = false;  // what the popup's closing does
    Run(0.1f);
    EXPECT_EQ(reward->counts, 1);
}

TEST_F(EndLevel, TheCountUpReachesThePaidBonusThroughTheBadge) {
    Build(/*withPopup=*/false);
    reward->earned = 40;
    reward->withIncome = true;
    // 40 earned times the badge's 1.2 gives 48, so the second stage has a different figure to
    // reach.
    reward->finalBonus = 48;
    reward->Show(BallProgress{});  // no ball left: the count-up starts at once
    EXPECT_FALSE(reward->moneyMultipleObject->ActiveSelf());
    Run(CanvasEndLevel::kCountSeconds + 0.05f);
    EXPECT_EQ(reward->moneyEarnedText->GetText(), "40");
    EXPECT_TRUE(reward->moneyMultipleObject->ActiveSelf());
    EXPECT_EQ(reward->moneyMultipleText->GetText(), "x 1.2");
    // The remaining stage starts after the badge appears, so it gets two more count lengths to
    // finish.
    Run(2.f * CanvasEndLevel::kCountSeconds);
    EXPECT_EQ(reward->moneyEarnedText->GetText(), "48");
}

TEST_F(EndLevel, TheClaimsMultipleNeverPassesTheLargestSum) {
    Build(/*withPopup=*/false);
    reward->pointer->SetAnchoredPosition(pf::Vec2(0.f));  // the middle: x5
    // A third of the int maximum is 715827882. Times 5 that is 3579139410, past the maximum of
    // 2147483647, so a plain int product would overflow.
    reward->finalBonus = std::numeric_limits<int>::max() / 3;
    backend.Step();
    EXPECT_EQ(reward->GetMultipler(), 5);
    EXPECT_EQ(reward->moneyBonus, Payout::kMaxMoney);
    // The nearest float to 1.05 is about 1.04999995, so the text must use the fewest digits that
    // identify the value.
    EXPECT_EQ(CanvasEndLevel::Shortest(1.05f), "1.05");
}

}  // namespace
