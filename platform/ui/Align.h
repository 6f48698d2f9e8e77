#pragma once
// Nine-way alignment of text and of layout content inside a rect.
#include "platform/core/Transform.h"

namespace pf {

enum class Align {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Where the aligned box sits: x 0 (left) .. 1 (right), y 0 (bottom) .. 1 (top).
inline Vec2 AlignFraction(Align a) {
    const int i = int(a);
    return Vec2(float(i % 3) * 0.5f, 1.f - float(i / 3) * 0.5f);
}

}  // namespace pf
