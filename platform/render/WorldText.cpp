/*
 * Turns a string and its style into a cached raster and works out how large that raster stands in
 * the world. Raster compares the current fields with the copies taken at the last render, so
 * callers may change the public fields freely without marking anything dirty.
 */
#include "platform/render/WorldText.h"

#include "platform/core/GameObject.h"

namespace pf {
namespace {
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.bold == b.bold && a.color == b.color && a.outline == b.outline &&
           a.outlineColor == b.outlineColor;
}
}  // namespace

WorldText::WorldText() { RenderList<WorldText>::Add(this, renderListSlot_); }
WorldText::WorldText(std::string t) : text(std::move(t)) { RenderList<WorldText>::Add(this, renderListSlot_); }
WorldText::~WorldText() { RenderList<WorldText>::Remove(renderListSlot_); }

bool WorldText::IsVisible() const {
    return enabled && !text.empty() && Owner() && !IsDestroyPending() && Owner()->ActiveInHierarchy();
}

TextStyle WorldText::Style() const {
    TextStyle s;
    s.size = resolution;
    s.bold = bold;
    // Alpha is applied when drawing, so fading a text never rasterises it again.
    s.color = Vec4(Vec3(color), 1.f);
    s.outline = outline;
    s.outlineColor = Vec4(Vec3(outlineColor), 1.f);
    return s;
}

const RasterText& WorldText::Raster() {
    const TextStyle style = Style();
    // The flag forces the first render, when the stored text and style are just defaults and could
    // match by chance.
    if (!rastered_ || text != rasterText_ || !SameStyle(style, rasterStyle_)) {
        raster_ = TextRaster::Render(text, style);
        rasterText_ = text;
        rasterStyle_ = style;
        rastered_ = true;
    }
    return raster_;
}

Vec2 WorldText::WorldSize() {
    const RasterText& r = Raster();
    // With size 1 and resolution 64, a raster 128 pixels wide spans 2 units before scaling. A
    // resolution of zero gives a zero size instead of a division by zero.
    const float unitsPerPixel = resolution > 0.f ? size / resolution : 0.f;
    const Vec3 scale = Owner() ? GetTransform()->LossyScale() : Vec3(1.f);
    return Vec2(float(r.width) * unitsPerPixel * std::abs(scale.x), float(r.height) * unitsPerPixel * std::abs(scale.y));
}

}  // namespace pf
