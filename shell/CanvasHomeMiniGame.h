#pragma once
// What the two mini-games' home screens share (Towerun's HomeTowerun, Snowbrawl's HomeSnowbrawl):
// the level text, a hand swaying over the start prompt, the character-shop button with its badge
// (money enough for a random unlock and a character left to win), settings, and the way back to
// the main game. Each mini-game starts its own run.
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

#include <functional>

namespace pf {
class RectTransform;
class Text;
}  // namespace pf

class CanvasHomeMiniGame : public UICanvas {
public:
    static constexpr float kHandFrom = -66.f, kHandTo = 77.f, kHandSeconds = 1.f;
    static constexpr float kShopSlide = 400.f, kShopSlideSeconds = 1.f;

    pf::GameObject* startObj = nullptr;
    pf::RectTransform* handRT = nullptr;
    pf::RectTransform* shopRT = nullptr;
    pf::Text* levelTMP = nullptr;
    pf::GameObject* AlphaNotify = nullptr;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;

    void ButtonSettings();
    void ButtonHumanShop();
    void ButtonBack();
    void CheckAlphaAvailable();
    // True when some character is still Lock (walking ItemId from 0 to the first Lock).
    static bool CHeckAlphaUnlockable();

protected:
    // The mini-game's own level index, and the price of a random character unlock.
    virtual int LevelIndex() const = 0;
    virtual int RandomCost() const = 0;
    // Slides the shop button off to the left, then runs `done` (at once without a button).
    void SlideShopAway(std::function<void()> done);

private:
    pf::TweenHandle handTween_, shopTween_;
};
