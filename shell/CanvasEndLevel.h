#pragma once
// What the end-of-level screens of the three modes share (the main mode's, Towerun's and
// Snowbrawl's reward screen): the next ball's progress (the percentage counting up while the
// picture fills, then the new-ball popup when the ball was earned), the reward counting up to the
// paid bonus, and the multiplier of the rewarded claim that the swinging pointer picks (5, 3 or
// 2 by its distance from the middle). Each screen pays, advances its own level and leaves in its
// own way; it calls these steps from its opening.
#include "data/Catalogue.h"
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

#include <string>

namespace pf {
class RectTransform;
class Text;
}  // namespace pf

class CanvasEndLevel : public UICanvas {
public:
    static constexpr float kProgressSeconds = 1.4f;
    static constexpr float kCountSeconds = 0.72f;
    static constexpr float kLightSeconds = 5.f;
    static constexpr float kNoThanksWithBall = 2.92f;
    static constexpr float kNoThanksWithoutBall = 1.52f;
    static constexpr float kUnblockWithoutBall = 0.35f;

    pf::Text* percentage = nullptr;       // the progress: a number followed by "%"
    pf::RectTransform* pointer = nullptr;  // swings over the multiplier bar
    pf::Text* moneyClaimText = nullptr;    // what the claim would add
    pf::GameObject* nothanksButton = nullptr;
    pf::GameObject* BlockPanel = nullptr;  // takes the touches while the progress shows (optional)
    pf::Transform* lightTrans = nullptr;   // the light turning behind the prize
    pf::TweenHandle curLightTween;
    pf::Text* moneyEarnedText = nullptr;
    pf::Text* moneyMultipleText = nullptr;
    pf::GameObject* moneyMultipleObject = nullptr;  // the income multiplier badge
    int maxX1 = 80;   // |pointer x| below this: x5
    int maxX2 = 230;  // below this: x3, else x2
    bool IsPopup = false;  // the new-ball popup is up; the count-up waits for it
    int moneyBonus = 0;    // the multiplier × finalBonus, every frame
    int finalBonus = 0;    // the reward the screen paid
    float pos = 0.f;       // the pointer's last |x|

    // The multiplier for a pointer at |x| = pos.
    static int MultiplierAt(float pos, int maxX1, int maxX2);
    int GetMultipler();
    void UpdateMoneyClaimText();
    // The percentage and the picture from the last opening's progress; the popup, then the
    // count-up, when they are done.
    void CalculatePercent();
    // The reward counting up: each screen says what was earned, with which income.
    virtual void UpdateMoneyEarned() = 0;
    // The shortest text of a multiplier: "1", "1.05", "1.2".
    static std::string Shortest(float value);

protected:
    void OnUpdate() override;
    void OnCloseCanvas() override;

    // The first steps of an opening: the time scale back to 1, no-thanks hidden, the light
    // turning, the badge hidden and the count at 0.
    void ResetForOpening();
    // After the payment: the progress group shown while a ball is left to earn, then its
    // animation and the count-up, the no-thanks button after its delay.
    void ShowReward(const BallProgress& progress);
    // Counts 0 → earned, then, with income, shows the badge with `incomeText` and counts on to
    // finalBonus after a pause.
    void CountUp(int earned, bool withIncome, const std::string& incomeText);
    // How a screen draws the progress: its group shown or hidden (and its pictures set), and the
    // picture filled to `fraction`.
    virtual void ShowProgressGroup(bool shown) = 0;
    virtual void SetFill(float fraction) = 0;

private:
    void ShowNoThanksAfter(float seconds);
    void AfterFill();
    pf::Routine WaitForPopupThenCount();

    BallProgress progress_;
    pf::RoutineHandle noThanksTask_;
    pf::TweenHandle percentTween_, fillTween_, earnedTween_;
};
