#pragma once
// `--open SCREEN`: once the main scene's home screen has settled, the named main-mode screen is
// opened the way the game opens it (the shops and settings through the home screen's buttons;
// the others by their id). For screenshots and checks of single screens; the end-of-level screen
// opened this way pays a sample 100 as the level's earnings. `--open Cheat` opens the marketing
// panel.
#include "platform/core/Component.h"
#include "base/Enums.h"

class ScreenOpener : public pf::Behaviour {
public:
    static constexpr float kSettleSeconds = 0.6f;  // the home screen's flash is over
    static constexpr int kSampleEarnings = 100;

    UICanvasID screen = UICanvasID::Home;
    bool cheatPanel = false;  // the marketing panel instead, as its corner gesture opens it

    // On an object that survives scene loads.
    static ScreenOpener* Create(UICanvasID screen);

protected:
    void OnUpdate() override;

private:
    void OpenNow();
    float waited_ = 0.f;
    bool done_ = false;
};
