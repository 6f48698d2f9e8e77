#pragma once
// The end-of-level screen (UICanvasID EndGame), opened by the bonus state when the ending is
// over. It pays the level's reward at once (⌊Income × EarnedMoney⌋), advances the level and the
// progress towards the next ball, shows the reward counting up, and offers two, three or five
// times the reward again for a rewarded ad, picked by a swinging pointer. Leaving it reloads the
// scene for the next level.
#include "base/Enums.h"
#include "shell/CanvasEndLevel.h"

namespace pf {
class Animator;
class Canvas;
class Image;
}  // namespace pf
struct GameData;

class CanvasEndGame : public CanvasEndLevel {
public:
    static constexpr float kPointerSwing = 380.f;       // the pointer's reach either side
    static constexpr float kPointerSeconds = 1.6f;      // one swing there and back
    static constexpr float kBallPicture = 360.f;

    pf::Ref<pf::Animator> pointerAnim;
    pf::GameObject* claimButton = nullptr;
    pf::Text* nothanksText = nullptr;
    pf::Image* ballImage = nullptr;       // the next ball, revealed from the bottom by progress
    pf::Image* ballGlyph = nullptr;
    pf::RectTransform* ballFill = nullptr;  // the mask whose height shows the progress
    pf::Image* shadowImage = nullptr;     // its locked silhouette
    pf::Image* shadowGlyph = nullptr;
    pf::GameObject* ImageObject = nullptr;
    pf::GameObject* ShadowObject = nullptr;
    pf::GameObject* ProgressText = nullptr;
    int earnedMoney = 0;  // the level's EarnedMoney as the screen opened
    GameData* gameData = nullptr;
    pf::Canvas* canvas = nullptr;
    pf::Transform* contentRoot = nullptr;  // pops in on opening

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;

    void OnClickClaimButton();
    void OnClickNoThanksButton();
    void ChangeToHome();
    void UpdateBallImage();
    void UnlockHandle();
    BallId GetCurrentTargetUnlockBall();
    void UpdateMoneyEarned() override;
    void UpdateNothanksButton();
    bool CheckShowAds();

    static UICanvas* Template();

protected:
    void ShowProgressGroup(bool shown) override;
    void SetFill(float fraction) override;

private:
    bool assignedCam_ = false;
    bool leaving_ = false;
};
