/*
 * Fits the largest rectangle of a given aspect into a drawable and converts window points to its
 * pixels, flipping y to point up.
 */
#include "platform/backend/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace pf {

Letterbox FitAspect(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight) {
    Letterbox b;
    const int dw = std::max(drawableWidth, 1), dh = std::max(drawableHeight, 1);
    const int aw = std::max(aspectWidth, 1), ah = std::max(aspectHeight, 1);
    // Cross-multiplying in 64 bits avoids division and overflow: 1920×1080 at 9:16 gives 30720 >
    // 9720, so the width becomes 607.5, rounded to 608.
    if (int64_t(dw) * ah > int64_t(dh) * aw) {  // wider than 9:16: bars left and right
        b.height = dh;
        b.width = std::clamp(int(std::lround(double(dh) * aw / ah)), 1, dw);
    } else {                                     // taller: bars top and bottom
        b.width = dw;
        b.height = std::clamp(int(std::lround(double(dw) * ah / aw)), 1, dh);
    }
    b.x = (dw - b.width) / 2;
    b.y = (dh - b.height) / 2;
    return b;
}

Vec2 WindowToScreen(const Vec2& p, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                    const Letterbox& box) {
    const float sx = windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1.f;
    const float sy = windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1.f;
    const float dx = p.x * sx, dyFromTop = p.y * sy;
    // Points over the bars are not clamped: they come out negative or past the box size.
    return Vec2(dx - float(box.x), float(drawableHeight) - dyFromTop - float(box.y));
}

}  // namespace pf
