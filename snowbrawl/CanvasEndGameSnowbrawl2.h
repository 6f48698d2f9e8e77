#pragma once
// The reward screen after a won match (UICanvasID EndGameSnowbrawl2): pays ⌊income × earned⌋ into
// the record at once, advances the next ball's unlock progress, counts the reward up and offers
// a multiple of it (5, 3 or 2, by a swinging pointer) for a rewarded ad; leaving flashes and
// reloads the scene.
#include "platform/tween/TweenHandle.h"
#include "shell/CanvasEndLevel.h"

namespace pf {
class Image;
}  // namespace pf

class CanvasEndGameSnowbrawl2 : public CanvasEndLevel {
public:
    static constexpr float kSwingX = 330.f, kSwingSeconds = 0.9f;
    static constexpr float kReloadDelay = 0.15f;

    pf::GameObject* winTitleObj = nullptr;
    pf::GameObject* loseTitleObj = nullptr;
    pf::Image* ballFill = nullptr;
    pf::GameObject* progressGroup = nullptr;
    float income = 1.f;
    bool claimed = false;

    CanvasEndGameSnowbrawl2();

    void OnOpenCanvas() override;
    void OnClickClaimButton();
    void OnClickNoThanksButton();
    void UpdateMoneyEarned() override;
    // Unlock progress of the next ball: the percentage reached after `levelsPlayed` of `gap`.
    static int UnlockPercent(int levelsPlayed, int gap);

    static UICanvas* Template();

protected:
    void ShowProgressGroup(bool shown) override;
    void SetFill(float fraction) override;

private:
    void ShowTitle();
    void ChangeToHome();

    pf::TweenHandle swing_;
    bool leaving_ = false;
    int earned_ = 0;  // the match's coins as they were before this screen paid them
};
