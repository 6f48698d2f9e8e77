#pragma once
// A coloured shape, a texture, or an icon drawn from a glyph.
//   shape: rect, rounded rect (radius), circle, ring (thickness); all sizes in reference units.
//   texture (optional): multiplied by the colour; uv picks a part of it (a sprite).
//   glyph (optional): a character rendered through the text rasteriser in white, tinted by the
//   colour, kept to its aspect and centred; it replaces the shape.
//   fillAmount: horizontal fill from fillOrigin (progress and loading bars); texture uvs follow.
//   edgeDepth: a darker copy of the shape this far below the face — the raised look of buttons;
//   a pressed button's face sinks onto it.
#include "platform/render/TextRaster.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace pf {

enum class FillOrigin { Left, Right };

class Image final : public Graphic {
public:
    Shape2D shape = Shape2D::Rect;
    float radius = 0.f;
    float thickness = 8.f;
    std::shared_ptr<Texture> texture;
    Vec4 uv{0.f, 0.f, 1.f, 1.f};
    bool preserveAspect = false;
    float fillAmount = 1.f;
    FillOrigin fillOrigin = FillOrigin::Left;
    float edgeDepth = 0.f;
    Vec4 edgeColor{0.f};           // alpha 0: the colour, darkened
    std::string glyph;
    bool glyphBold = true;
    float glyphOutline = 0.f;      // reference units
    Vec4 glyphOutlineColor{0.f, 0.f, 0.f, 1.f};

    void Draw(const UiDrawContext& ctx) override;

    // The glyph's current raster (empty before the first draw or without fonts).
    const RasterText& GlyphRaster() const { return glyphRaster_; }

private:
    void DrawGlyph(const UiDrawContext& ctx);

    RasterText glyphRaster_;
    std::string rasterGlyph_;
    int rasterPixels_ = 0;
    float rasterOutline_ = 0.f;
    bool rasterBold_ = true;
    Vec3 rasterOutlineColor_{0.f};
};

}  // namespace pf
