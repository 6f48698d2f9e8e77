#pragma once
// Text rasterised through SDL_ttf: a Latin face (bold and regular, found through fontconfig)
// with per-glyph fallback to the CJK face (WenQuanYi Micro Hei), so "等级.1" renders.
// Works without a display (headless runs measure and rasterise text too).
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pf {

class Texture;

struct TextStyle {
    float size = 48.f;            // pixel height of the font
    bool bold = true;
    Vec4 color{1.f};
    float outline = 0.f;          // outline width in pixels, 0 = none
    Vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
};

struct RasterText {
    std::shared_ptr<Texture> texture;  // white-on-transparent is NOT assumed: colours are baked in
    int width = 0, height = 0;         // pixels
    int baseline = 0;
};

namespace TextRaster {
// Cached by (text, style) until evicted; the same arguments give the same texture.
RasterText Render(const std::string& utf8, const TextStyle& style);
Vec2 Measure(const std::string& utf8, const TextStyle& style);
bool Available();  // fonts found and SDL_ttf initialised
// Finds the fonts (fontconfig's start-up reads its whole font cache) on a thread, so that work
// overlaps other start-up work; the first text waits for it if it is not done. Nothing in the
// browser build, which has one thread.
void PrepareInBackground();

// Lines break at '\n' and are left-aligned; `baseline` is the first line's, from the top.
// Empty text gives no texture, width 0 and the height of one line.
uint64_t RasterCount();  // texts rasterised so far (cache misses); lets tests see the cache work
void ClearCache();
// Lets go of the rasters no one holds and no one asked for since the sweep before the previous one.
void SweepUnused();
}  // namespace TextRaster

}  // namespace pf
