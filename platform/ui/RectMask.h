#pragma once
// Clips everything below this object (not the object's own graphic) to its screen rect; scroll
// views put one on their viewport. Clips are axis-aligned: a rotated mask clips to its bounds.
#include "platform/ui/UiBehaviour.h"

namespace pf {

class RectMask final : public UiBehaviour {
public:
    // Extra room around the rect, in reference units (negative shrinks).
    float padding = 0.f;
};

}  // namespace pf
