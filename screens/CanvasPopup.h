#pragma once
// The new-ball popup (UICanvasID Popup), opened by the end-of-level screens of all three scenes
// when the unlock progress completes: the ball that just became available, offered equipped at
// once for a rewarded ad. Closing it lets the end screen go on (its IsPopup is cleared).
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "screens/ScreenKit.h"
#include "shell/UICanvas.h"

#include <memory>

class ScreenModel;

class CanvasPopup : public UICanvas {
public:
    static constexpr float kNoThanksDelay = 1.f;

    ScreenKit::IconView ballImage;
    pf::GameObject* nothanksButton = nullptr;
    pf::GameObject* keepItButton = nullptr;
    pf::RectTransform* ballFrame = nullptr;  // where the ball's shop model shows
    pf::Transform* panel = nullptr;
    pf::Transform* lightTrans = nullptr;
    pf::Canvas* canvas = nullptr;
    std::unique_ptr<ScreenModel> ballParent;

    CanvasPopup();
    ~CanvasPopup() override;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;
    void OnClickKeepItButton();
    void OnClickNoThanksButton();

    // What a completed "Pop up Offer" grants: the target equipped (straight from Lock, or from
    // owned), never leaving no ball equipped; it is no longer new. False when the target can be
    // neither.
    static bool GrantOffer(GameData& data, BallId target);

    static UICanvas* Template();

protected:
    void OnUpdate() override;

private:
    pf::RoutineHandle pending_;
    pf::TweenHandle lightTween_;
    bool assignedCam_ = false;
};
