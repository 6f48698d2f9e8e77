#pragma once
// The Towerun end-of-level screen (EndGameTowerun), the only place where a run's coins become
// saved money. It follows the main end-of-level screen: it pays ⌊Income × EarnedMoney⌋ at once,
// moves the next ball's unlock progress on, counts the reward up, and offers a multiple of it (5,
// 3 or 2 by the swinging pointer) for a rewarded ad; then it reloads the scene for the next level.
#include "base/Enums.h"
#include "platform/tween/TweenHandle.h"
#include "shell/CanvasEndLevel.h"

namespace pf {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace pf

class CanvasEndGameTowerun : public CanvasEndLevel {
public:
    static constexpr float kReloadDelay = 0.15f;
    static constexpr float kPointerSwing = 400.f;     // the pointer swings between ±this
    static constexpr float kPointerSeconds = 0.9f;

    pf::TweenHandle pointerAnim;
    pf::Text* nothanksText = nullptr;
    pf::Image* ballImage = nullptr;       // fills as the unlock progresses
    pf::GameObject* ImageObject = nullptr;
    pf::GameObject* ProgressText = nullptr;
    pf::Button* claimButton = nullptr;
    bool goingHome = false;

    CanvasEndGameTowerun();

    void OnOpenCanvas() override;

    void OnClickClaimButton();
    void OnClickNoThanksButton();
    // The extra a watched rewarded ad pays: `bonus` more saved money.
    void PayClaim(int bonus);
    static BallId GetCurrentTargetUnlockBall();
    void UpdateMoneyEarned() override;
    // Ads are shown unless the main level is 0, or 1 without the remote flag.
    static bool CheckShowAds();
    // Unlock percentage after `played` levels of a gap of `gap` (halves to even).
    static int Percent(int played, int gap);

    static UICanvas* Template();

protected:
    void ShowProgressGroup(bool shown) override;
    void SetFill(float fraction) override;

private:
    void ChangeToHome();
    int earned_ = 0;  // the run's coins as the screen opened
};
