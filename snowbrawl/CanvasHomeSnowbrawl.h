#pragma once
// The Snowbrawl home screen (UICanvasID HomeSnowbrawl): the level, a swaying hand over "tap to
// start", the character shop button with its badge, settings and the way back to the main game.
#include "shell/CanvasHomeMiniGame.h"

class CanvasHomeSnowbrawl : public CanvasHomeMiniGame {
public:
    void OnOpenCanvas() override;
    void ButtonStart();

    static UICanvas* Template();

protected:
    int LevelIndex() const override;
    int RandomCost() const override;

private:
    bool starting_ = false;
};
