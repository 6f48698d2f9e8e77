#pragma once
// The reward screen after a won match (UICanvasID EndGameSnowbrawl2): pays ⌊income × earned⌋ into
// the record at once, advances the next ball's unlock progress, counts the reward up and offers
// a multiple of it (5, 3 or 2, by a swinging pointer) for a rewarded ad; leaving flashes and
// reloads the scene.
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

namespace pf {
class Image;
class RectTransform;
class Text;
}  // namespace pf

class CanvasEndGameSnowbrawl2 : public UICanvas {
public:
    static constexpr int kUnlockPercent = 96;
    static constexpr float kSwingX = 330.f, kSwingSeconds = 0.9f;
    static constexpr float kCountSeconds = 0.72f, kProgressSeconds = 1.4f;
    static constexpr float kNoThanksWithBall = 2.92f, kNoThanksWithoutBall = 1.52f;
    static constexpr float kReloadDelay = 0.15f;

    pf::GameObject* winTitleObj = nullptr;
    pf::GameObject* loseTitleObj = nullptr;
    pf::Text* moneyEarnedText = nullptr;
    pf::Text* moneyMultipleText = nullptr;
    pf::GameObject* moneyMultipleObject = nullptr;
    pf::Text* moneyClaimText = nullptr;
    pf::Text* percentage = nullptr;
    pf::Image* ballFill = nullptr;
    pf::GameObject* progressGroup = nullptr;
    pf::RectTransform* pointer = nullptr;
    pf::GameObject* nothanksButton = nullptr;
    pf::Transform* lightTf = nullptr;
    int maxX1 = 70, maxX2 = 200;
    float income = 1.f;
    int finalBonus = 0;
    int moneyBonus = 0;
    bool claimed = false;
    bool IsPopup = false;  // the new-ball popup is up; the count-up waits for it

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;
    void OnClickClaimButton();
    void OnClickNoThanksButton();
    int GetMultipler() const;
    // Unlock progress of the next ball: the percentage reached now (and the previous one).
    static int UnlockPercent(int levelsPlayed, int gap);

    static UICanvas* Template();

protected:
    void OnUpdate() override;

private:
    void ShowTitle();
    void Progress();
    void UpdateMoneyEarned();
    void ChangeToHome();
    pf::Routine WaitForPopupThenCount();

    pf::TweenHandle swing_, count_, light_, fill_;
    pf::RoutineHandle nothanksTask_;
    bool leaving_ = false;
    int earned_ = 0;  // the match's coins as they were before this screen paid them
};
