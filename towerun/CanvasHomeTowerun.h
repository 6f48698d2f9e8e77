#pragma once
// The Towerun home screen (HomeTowerun): level text, a swaying hand over the start prompt, the
// character-shop button with its badge, settings, and the way back to the main game.
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

namespace pf {
class GameObject;
class RectTransform;
class Text;
class Button;
}  // namespace pf

class CanvasHomeTowerun : public UICanvas {
public:
    static constexpr float kHandFrom = -66.f, kHandTo = 77.f, kHandSeconds = 1.f;
    static constexpr float kShopSlide = 400.f, kShopSlideSeconds = 1.f;

    pf::GameObject* startObj = nullptr;
    pf::RectTransform* handRT = nullptr;
    pf::RectTransform* shopRT = nullptr;
    pf::Text* levelTMP = nullptr;
    pf::GameObject* AlphaNotify = nullptr;
    pf::Button* startButton = nullptr;  // the bot taps it like a player
    pf::Button* backButton = nullptr;
    bool started = false;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;

    void ButtonSettings();
    void ButtonStart();
    void ButtonHumanShop();
    void ButtonBack();
    void CheckAlphaAvailable();
    // True when some character is still Lock (walking ItemId from 0 to the first Lock).
    static bool CHeckAlphaUnlockable();

    static UICanvas* Template();

private:
    pf::TweenHandle handTween_;
};
