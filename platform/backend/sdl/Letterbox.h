#pragma once
// The game's screen is portrait 9:16 whatever the window's shape: the largest such rect,
// centred, with black bars around it. Also maps window points to screen pixels.
#include "platform/core/Transform.h"

namespace pf {

struct Letterbox {
    int x = 0, y = 0;           // offset in drawable pixels from the bottom-left corner
    int width = 0, height = 0;  // the screen, in drawable pixels
};

Letterbox FitAspect(int drawableWidth, int drawableHeight, int aspectWidth = 9, int aspectHeight = 16);

// A window point (origin top-left, window units, which differ from drawable pixels on high-DPI
// displays) to screen pixels (origin bottom-left of the letterboxed screen, y up).
Vec2 WindowToScreen(const Vec2& windowPoint, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                    const Letterbox& box);

}  // namespace pf
