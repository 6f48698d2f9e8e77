#pragma once
// The white flash between a finished level and the home screen: "in" covers the view before the
// scene reloads (0.15 s later), "out" uncovers it on the next home screen (closed 0.35 s later).
// The clips run in real time, so a paused game still flashes.
#include "shell/UICanvas.h"

namespace pf {
class Animator;
}

class CanvasFlashScreen : public UICanvas {
public:
    static constexpr int kSortOrder = 1000;         // above every other screen
    static constexpr float kInSeconds = 0.12f;      // covered within the 0.15 s before the reload
    static constexpr float kOutSeconds = 0.3f;      // uncovered within the 0.35 s before closing

    pf::Ref<pf::Animator> anim;

    void FlashIn();   // trigger "in": cover the view
    void FlashOut();  // trigger "out": uncover it

    // The screen's template: a white cover over the whole screen, clear until a flash.
    static UICanvas* Template();

private:
    void Fire(const char* trigger);
};
