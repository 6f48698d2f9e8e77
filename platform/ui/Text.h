#pragma once
// A line or block of text in its rect. Rasterised through TextRaster (bold Latin face with
// per-glyph fallback to the CJK face) at the canvas's pixel size, so it stays sharp on every
// screen; the raster is kept until the text, its style, its colour (not its alpha) or the
// canvas scale change. Lines break at '\n' and, with wrap on, between words (and between CJK
// characters) to fit the rect's width. The font size never adapts to the rect; overflow shows
// unless clipOverflow is set. Not a raycast target unless set so.
#include "platform/render/TextRaster.h"
#include "platform/ui/Align.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Text final : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);              // reference units (pixel height at scale 1)
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    float Outline() const { return outline_; }
    Vec4 OutlineColor() const { return outlineColor_; }
    void SetOutline(float width, Vec4 color = Vec4(0.f, 0.f, 0.f, 1.f));  // reference units, 0 = none
    Align Alignment() const { return align_; }
    void SetAlignment(Align align) { align_ = align; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    bool ClipOverflow() const { return clip_; }
    void SetClipOverflow(bool clip) { clip_ = clip; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float factor) { lineSpacing_ = factor; }

    // The unwrapped text's size in reference units at the current canvas scale.
    Vec2 PreferredSize() const;

    // How many times this text, and every text together, was rasterised.
    int RasterCount() const { return rasterCount_; }
    static uint64_t TotalRasterCount();
    // The rasters of the current lines (empty before the first draw, or without fonts).
    const std::vector<RasterText>& Lines() const { return lines_; }

    void Draw(const UiDrawContext& ctx) override;

private:
    TextStyle StyleAt(float scale) const;
    void Rasterise(float scale, float widthPixels);

    std::string text_;
    float fontSize_ = 48.f;
    bool bold_ = true;
    float outline_ = 0.f;
    Vec4 outlineColor_{0.f, 0.f, 0.f, 1.f};
    Align align_ = Align::MiddleCenter;
    bool wrap_ = false;
    bool clip_ = false;
    float lineSpacing_ = 1.f;

    bool dirty_ = true;
    float rasterScale_ = 0.f;
    float rasterWidth_ = -1.f;
    Vec3 rasterColor_{-1.f};
    float lineHeight_ = 0.f;   // raster pixels
    int rasterCount_ = 0;
    std::vector<RasterText> lines_;
    std::vector<std::string> lineText_;
};

}  // namespace pf
