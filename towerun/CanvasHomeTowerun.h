#pragma once
// The Towerun home screen (HomeTowerun): level text, a swaying hand over the start prompt, the
// character-shop button with its badge, settings, and the way back to the main game.
#include "shell/CanvasHomeMiniGame.h"

namespace pf {
class Button;
}  // namespace pf

class CanvasHomeTowerun : public CanvasHomeMiniGame {
public:
    pf::Button* startButton = nullptr;  // the bot taps it like a player
    pf::Button* backButton = nullptr;
    bool started = false;

    void ButtonStart();

    static UICanvas* Template();

protected:
    int LevelIndex() const override;
    int RandomCost() const override;
};
