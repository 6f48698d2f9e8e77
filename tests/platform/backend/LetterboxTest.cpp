// The 9:16 screen inside any window shape, and window points mapped to screen pixels.
#include "platform/backend/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

TEST(Letterbox, FitsTheLargestCentredPortraitRect) {
    struct Case {
        int w, h;
        Letterbox expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // exact
        {1080, 960, {270, 0, 540, 960}},  // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},  // tall: bars top and bottom
        {1081, 1920, {0, 0, 1080, 1920}}, // a pixel too wide rounds into the rect
        {300, 300, {65, 0, 169, 300}},
        {0, 0, {0, 0, 1, 1}},             // a minimised window still gives a usable screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Letterbox b = FitAspect(c.w, c.h);
        EXPECT_EQ(b.x, c.expected.x);
        EXPECT_EQ(b.y, c.expected.y);
        EXPECT_EQ(b.width, c.expected.width);
        EXPECT_EQ(b.height, c.expected.height);
    }
}

TEST(Letterbox, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
    struct Case {
        const char* name;
        int ww, wh, dw, dh;
        Vec2 point, expected;
    };
    const Case cases[] = {
        {"plain", 540, 960, 540, 960, {100, 200}, {100, 760}},
        {"top-left corner", 540, 960, 540, 960, {0, 0}, {0, 960}},
        {"bars left and right", 1080, 960, 1080, 960, {270, 960}, {0, 0}},
        {"high-DPI doubles", 540, 960, 1080, 1920, {100, 200}, {200, 1520}},
        {"high-DPI with bars", 600, 960, 1200, 1920, {330, 480}, {600, 960}},
        {"a point in a bar is off screen", 1080, 960, 1080, 960, {10, 10}, {-260, 950}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 p = WindowToScreen(c.point, c.ww, c.wh, c.dw, c.dh, FitAspect(c.dw, c.dh));
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

}  // namespace
}  // namespace pf
