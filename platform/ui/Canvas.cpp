/*
 * Keeps the list of live canvases in creation order and works out the scale for a screen size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace pf {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::ScaleFor(Vec2 pixels) {
    const float s = std::min(pixels.x / kReferenceWidth, pixels.y / kReferenceHeight);
    // A screen with no area gives 1 instead of 0, because glyph drawing divides by the scale.
    return s > 0.f ? s : 1.f;
}

}  // namespace pf
