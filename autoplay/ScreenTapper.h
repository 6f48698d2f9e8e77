#pragma once
// The bot's hand on the screens: it taps what a player would tap, through the same pointer events
// (a press on one frame, the release on the next, at the centre of the element): the home screen's
// tap-to-start area, the end-of-level screen's claim or no-thanks button, the new-ball popup's
// keep-it or no-thanks button, and the lose screen's retry.
#include "platform/core/Transform.h"
#include "shell/UIManager.h"

namespace pf {
class GameObject;
}

// The screen of that id when it is open, else null.
template <class T>
T* OpenScreen(UICanvasID id) {
    UIManager* ui = UIManager::Ins();
    return ui ? ui->GetOpenedUICanvas<T>(id) : nullptr;
}

class ScreenTapper {
public:
    static constexpr int kPointerId = 0;

    // Finishes a tap begun last frame; call once a frame before anything else. True while a tap
    // is under way (nothing else may use the pointer this frame).
    bool Step();
    // Starts a tap on a shown element; false (and nothing pressed) when it is hidden or absent.
    bool Tap(pf::GameObject* element);

    // The home screen is up and waiting: taps its start area (true), or first dismisses what lies
    // over it (false).
    bool TapStart();
    // The screens after a run: takes the offers when `takeOffers` (the rewarded claim and the
    // new ball) and a video is ready for them, skips them otherwise, and retries a lost level.
    // True when it tapped.
    bool PlayEndScreens(bool takeOffers);
    // An end-of-level, popup or lose screen is open.
    static bool EndScreensOpen();

private:
    bool pressed_ = false;
    pf::Vec2 at_{0.f};
};
