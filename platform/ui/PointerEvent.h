#pragma once
// What a UI element learns about the primary pointer when the UI system routes it.
#include "platform/core/Transform.h"

namespace pf {

struct PointerEvent {
    Vec2 position{0.f};       // screen pixels, origin bottom-left, y up
    Vec2 pressPosition{0.f};  // where the gesture started
    Vec2 delta{0.f};          // movement since the last frame, pixels
    float canvasScale = 1.f;  // screen pixels per reference unit of the pressed element's canvas
};

}  // namespace pf
