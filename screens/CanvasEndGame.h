#pragma once
// The end-of-level screen (UICanvasID EndGame), opened by the bonus state when the ending is
// over. It pays the level's reward at once (⌊Income × EarnedMoney⌋), advances the level and the
// progress towards the next ball, shows the reward counting up, and offers two, three or five
// times the reward again for a rewarded ad, picked by a swinging pointer. Leaving it reloads the
// scene for the next level.
#include "base/Enums.h"
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

namespace pf {
class Animator;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace pf
struct GameData;

class CanvasEndGame : public UICanvas {
public:
    static constexpr float kProgressSeconds = 1.4f;
    static constexpr float kNoThanksWithBall = 2.92f;
    static constexpr float kNoThanksWithoutBall = 1.52f;
    static constexpr float kUnblockWithoutBall = 0.35f;
    static constexpr float kCountSeconds = 0.72f;
    static constexpr float kLightSeconds = 5.f;
    static constexpr float kPointerSwing = 380.f;       // the pointer's reach either side
    static constexpr float kPointerSeconds = 1.6f;      // one swing there and back
    static constexpr float kBallPicture = 360.f;

    pf::Text* percentage = nullptr;
    pf::RectTransform* pointer = nullptr;
    pf::Ref<pf::Animator> pointerAnim;
    pf::Text* moneyClaimText = nullptr;
    pf::GameObject* nothanksButton = nullptr;
    pf::GameObject* claimButton = nullptr;
    pf::Text* nothanksText = nullptr;
    pf::GameObject* BlockPanel = nullptr;
    pf::Image* ballImage = nullptr;       // the next ball, revealed from the bottom by progress
    pf::Image* ballGlyph = nullptr;
    pf::RectTransform* ballFill = nullptr;  // the mask whose height shows the progress
    pf::Image* shadowImage = nullptr;     // its locked silhouette
    pf::Image* shadowGlyph = nullptr;
    pf::GameObject* ImageObject = nullptr;
    pf::GameObject* ShadowObject = nullptr;
    pf::GameObject* ProgressText = nullptr;
    pf::Transform* lightTrans = nullptr;
    pf::TweenHandle curLightTween;
    pf::Text* moneyEarnedText = nullptr;
    pf::Text* moneyMultipleText = nullptr;
    pf::GameObject* moneyMultipleObject = nullptr;
    int maxX1 = 80;    // |pointer x| below this: x5
    int maxX2 = 230;   // below this: x3, else x2
    bool IsPopup = false;
    int moneyBonus = 0;
    int finalBonus = 0;
    int earnedMoney = 0;  // the level's EarnedMoney as the screen opened
    float pos = 0.f;
    GameData* gameData = nullptr;
    pf::Canvas* canvas = nullptr;
    pf::Transform* contentRoot = nullptr;  // pops in on opening

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;

    void OnClickClaimButton();
    void OnClickNoThanksButton();
    void ChangeToHome();
    int GetMultipler();
    void UpdateMoneyClaimText();
    void CalculatePercent();
    void UpdateBallImage();
    void UnlockHandle();
    BallId GetCurrentTargetUnlockBall();
    void UpdateMoneyEarned();
    void UpdateNothanksButton();
    bool CheckShowAds();

    // The multiplier for a pointer at |x| = pos.
    static int MultiplierAt(float pos, int maxX1, int maxX2);

    static UICanvas* Template();

protected:
    void OnUpdate() override;

private:
    void SetFill(float fraction);
    void ShowNoThanksAfter(float seconds);
    pf::Routine WaitForPopupThenCount();
    pf::RoutineHandle noThanksTask_;
    pf::TweenHandle percentTween_, fillTween_, earnedTween_;
    int percentFrom_ = 0, percentTo_ = 0;
    bool assignedCam_ = false;
    bool leaving_ = false;
};
