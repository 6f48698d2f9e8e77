#pragma once
// The Snowbrawl home screen (UICanvasID HomeSnowbrawl): the level, a swaying hand over "tap to
// start", the character shop button with its badge, settings and the way back to the main game.
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

namespace pf {
class RectTransform;
class Text;
}  // namespace pf

class CanvasHomeSnowbrawl : public UICanvas {
public:
    static constexpr float kHandFromX = -66.f, kHandToX = 77.f, kHandSeconds = 1.f;
    static constexpr float kShopSlide = 400.f, kShopSlideSeconds = 1.f;

    pf::GameObject* startObj = nullptr;
    pf::RectTransform* handRT = nullptr;
    pf::RectTransform* shopRT = nullptr;
    pf::Text* levelTMP = nullptr;
    pf::GameObject* AlphaNotify = nullptr;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;
    void ButtonSettings();
    void ButtonStart();
    void ButtonHumanShop();
    void ButtonBack();
    void CheckAlphaAvailable();
    // Some character is still locked (ItemId order, stopping at the first Lock).
    static bool CHeckAlphaUnlockable();

    static UICanvas* Template();

private:
    pf::TweenHandle handTween_, shopTween_;
    bool starting_ = false;
};
