#pragma once
// The Towerun end-of-level screen (EndGameTowerun), the only place where a run's coins become
// saved money. It follows the main end-of-level screen: it pays ⌊Income × EarnedMoney⌋ at once,
// moves the next ball's unlock progress on, counts the reward up, and offers a multiple of it (5,
// 3 or 2 by the swinging pointer) for a rewarded ad; then it reloads the scene for the next level.
#include "platform/tween/TweenHandle.h"
#include "platform/core/Routine.h"
#include "shell/UICanvas.h"
#include "base/Enums.h"

namespace pf {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace pf

class CanvasEndGameTowerun : public UICanvas {
public:
    static constexpr float kUnlockThreshold = 96.f;
    static constexpr float kProgressSeconds = 1.4f;
    static constexpr float kCountSeconds = 0.72f;
    static constexpr float kNoThanksWithProgress = 2.92f;
    static constexpr float kNoThanksWithout = 1.52f;
    static constexpr float kBlockPanelWithout = 0.35f;
    static constexpr float kReloadDelay = 0.15f;
    static constexpr float kLightSeconds = 5.f;
    static constexpr float kPointerSwing = 400.f;     // the pointer swings between ±this
    static constexpr float kPointerSeconds = 0.9f;

    pf::Text* percentage = nullptr;
    pf::RectTransform* pointer = nullptr;
    pf::TweenHandle pointerAnim;
    pf::Text* moneyClaimText = nullptr;
    pf::GameObject* nothanksButton = nullptr;
    pf::Text* nothanksText = nullptr;
    pf::GameObject* BlockPanel = nullptr;
    pf::Image* ballImage = nullptr;       // fills as the unlock progresses
    pf::GameObject* ImageObject = nullptr;
    pf::GameObject* ProgressText = nullptr;
    pf::RectTransform* lightTrans = nullptr;
    pf::TweenHandle curLightTween;
    pf::Text* moneyEarnedText = nullptr;
    pf::Text* moneyMultipleText = nullptr;
    pf::GameObject* moneyMultipleObject = nullptr;
    pf::Button* claimButton = nullptr;
    bool IsPopup = false;
    float maxX1 = 90.f;   // |pointer x| below this: ×5
    float maxX2 = 250.f;  // below this: ×3, else ×2
    int moneyBonus = 0;
    int finalBonus = 0;
    float pos = 0.f;
    bool goingHome = false;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;

    void OnClickClaimButton();
    void OnClickNoThanksButton();
    // The extra a watched rewarded ad pays: `bonus` more saved money.
    void PayClaim(int bonus);
    int GetMultipler();
    void UpdateMoneyClaimText();
    void CalculatePercent();
    void UnlockHandle();
    static BallId GetCurrentTargetUnlockBall();
    void UpdateMoneyEarned();
    // Ads are shown unless the main level is 0, or 1 without the remote flag.
    static bool CheckShowAds();
    // ⌊income × earned⌋.
    static int FinalBonus(float income, int earned);
    // Unlock percentage after `played` levels of a gap of `gap` (halves to even).
    static int Percent(int played, int gap);

    static UICanvas* Template();

protected:
    void OnUpdate() override;

private:
    void ChangeToHome();
    void ShowNoThanksAfter(float seconds);
    pf::Routine WaitForPopupThenCount();
    pf::RoutineHandle noThanksTask_;
};
