#pragma once
// The character offer (UICanvasID PopupAlpha): unlockCharacterTarget offered equipped at once
// for a rewarded ad. No flow of the game opens it; it is opened only through its own Open.
// Closing it lets the current scene's end screen go on.
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "screens/ScreenKit.h"
#include "shell/UICanvas.h"

class CanvasPopupAlphabet : public UICanvas {
public:
    static constexpr float kNoThanksDelay = 1.74f;
    static constexpr float kLightSeconds = 5.f;

    pf::Transform* alphabetTransRoot = nullptr;
    pf::GameObject* nothanksButton = nullptr;
    pf::GameObject* keepItButton = nullptr;
    ScreenKit::IconView characterImage;
    pf::RectTransform* characterRect = nullptr;
    pf::Transform* lightRect = nullptr;
    pf::TweenHandle curLightTween;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;
    void OnClickKeepItButton();
    void OnClickNoThanksButton();

    // The picture's size: tall for the letters, square for the other characters.
    static pf::Vec2 PictureSize(ItemId id);
    // What a completed "Pop up Offer Alpha" grants: the target owned and equipped.
    static bool GrantOffer(GameData& data, ItemId target);

    static UICanvas* Template();

private:
    pf::RoutineHandle pending_;
};
