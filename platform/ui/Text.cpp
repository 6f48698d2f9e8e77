/*
 * Turns a string into one raster per line and draws those rasters as quads. The setters that
 * affect the pixels mark the raster dirty, and Draw rebuilds it when it is dirty or when the
 * scale, colour or wrap width differs from the values Rasterise stored. Alignment, clipping, line
 * spacing and alpha are read at draw time, so changing them costs no new raster. Measuring and
 * wrapping work in raster pixels; Draw divides by the canvas scale to get back to rect units.
 */
#include "platform/ui/Text.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {
uint64_t g_totalRasters = 0;

// Start of the UTF-8 sequence at `i` and its code point; advances `i`.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    // Reads past the end yield 0, so a sequence cut off at the end of the string stays within
    // bounds.
    const auto byte = [&](size_t k) { return k < s.size() ? uint8_t(s[k]) : uint8_t(0); };
    const uint8_t b = byte(i);
    uint32_t cp = b;
    size_t len = 1;
    // The lead byte gives the length and the top bits, and each following byte adds six more: E4
    // B8 AD becomes 4, then 0x138, then 0x4E2D.
    if (b >= 0xF0) { cp = b & 0x07u; len = 4; }
    else if (b >= 0xE0) { cp = b & 0x0Fu; len = 3; }
    else if (b >= 0xC0) { cp = b & 0x1Fu; len = 2; }
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    i = std::min(s.size(), i + len);
    return cp;
}

// CJK scripts break between any two characters.
bool BreaksAnywhere(uint32_t cp) { return cp >= 0x2E80 && cp < 0xFFF0; }

// Greedy word wrap of one paragraph into lines no wider than `width` pixels.
void WrapParagraph(std::string_view para, const TextStyle& style, float width, std::vector<std::string>& out) {
    // Spaces are held back until the next token is known to fit. They are dropped at a line break
    // and at the end of the paragraph, but kept in front of its first word.
    std::string line, space;
    size_t i = 0;
    while (i < para.size()) {
        // Next token: a run of spaces, a word, or one CJK character.
        const size_t start = i;
        const uint32_t cp = NextCodePoint(para, i);
        if (cp == ' ') {
            while (i < para.size() && para[i] == ' ') ++i;
            space.assign(para.substr(start, i - start));
            continue;
        }
        if (!BreaksAnywhere(cp)) {
            while (i < para.size()) {
                size_t j = i;
                const uint32_t next = NextCodePoint(para, j);
                if (next == ' ' || BreaksAnywhere(next)) break;
                // The word grows only after the next character is accepted; a space or CJK
                // character is left for the next round.
                i = j;
            }
        }
        const std::string_view token = para.substr(start, i - start);
        std::string candidate = line + space + std::string(token);
        // The first token of a line is taken whatever its width, so a word wider than the limit
        // overflows on a line of its own instead of leaving an empty line before it.
        if (!line.empty() && TextRaster::Measure(candidate, style).x > width) {
            out.push_back(std::move(line));
            line.assign(token);
        } else {
            line = std::move(candidate);
        }
        space.clear();
    }
    // An empty paragraph still yields one empty line, which keeps blank lines in the text.
    out.push_back(std::move(line));
}
}  // namespace

Text::Text() { raycastTarget = false; }

uint64_t Text::TotalRasterCount() { return g_totalRasters; }

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    dirty_ = true;
}

void Text::SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    dirty_ = true;
}

void Text::SetBold(bool bold) {
    if (bold == bold_) return;
    bold_ = bold;
    dirty_ = true;
}

void Text::SetOutline(float width, Vec4 color) {
    if (width == outline_ && color == outlineColor_) return;
    outline_ = width;
    outlineColor_ = color;
    dirty_ = true;
}

void Text::SetWrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    dirty_ = true;
}

TextStyle Text::StyleAt(float scale) const {
    TextStyle style;
    // The size is a whole number of pixels, at least 1: 48 at scale 0.75 gives 36.
    style.size = std::max(1.f, std::round(fontSize_ * scale));
    style.bold = bold_;
    style.color = Vec4(Vec3(color), 1.f);  // alpha is applied when drawing
    style.outline = outline_ * scale;
    style.outlineColor = outlineColor_;
    return style;
}

Vec2 Text::PreferredSize() const {
    // Before the first raster no scale is known, so 1 stands in for it.
    const float scale = rasterScale_ > 0.f ? rasterScale_ : 1.f;
    if (text_.empty() || !TextRaster::Available()) return Vec2(0.f);
    const TextStyle style = StyleAt(scale);
    float width = 0.f;
    int lines = 0;
    float lineHeight = 0.f;
    size_t start = 0;
    // The test is <= so that a trailing newline counts as one more line: "a\n" measures as two.
    while (start <= text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string::npos) end = text_.size();
        const std::string line = end > start ? text_.substr(start, end - start) : std::string(" ");
        const Vec2 m = TextRaster::Measure(line, style);
        width = std::max(width, m.x);
        lineHeight = std::max(lineHeight, m.y);
        ++lines;
        start = end + 1;
    }
    // The first line takes its full height and the others the spaced advance: three lines of 40 at
    // spacing 1.5 give 40 * (1 + 2 * 1.5) = 160.
    const float height = lineHeight * (1.f + float(lines - 1) * lineSpacing_);
    return Vec2(width, height) / scale;
}

void Text::Rasterise(float scale, float widthPixels) {
    // The state Draw compares against is stored before the early returns, so an empty text or
    // missing fonts do not cause another attempt on every draw.
    dirty_ = false;
    rasterScale_ = scale;
    rasterWidth_ = widthPixels;
    rasterColor_ = Vec3(color);
    ++rasterCount_;
    ++g_totalRasters;
    lines_.clear();
    lineText_.clear();
    lineHeight_ = 0.f;
    if (text_.empty()) return;
    if (!TextRaster::Available()) {
        static bool warned = false;
        if (!warned) Log::Warning("ui: no fonts available, texts are not drawn");
        warned = true;
        return;
    }
    const TextStyle style = StyleAt(scale);
    size_t start = 0;
    while (start <= text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string::npos) end = text_.size();
        const std::string_view para = std::string_view(text_).substr(start, end - start);
        if (wrap_ && widthPixels > 0.f) WrapParagraph(para, style, widthPixels, lineText_);
        else lineText_.emplace_back(para);
        start = end + 1;
    }
    lineHeight_ = TextRaster::Measure("Ag", style).y;
    for (const std::string& line : lineText_) {
        // A blank line keeps an empty entry, so Draw submits no quad for it but still moves down
        // by one line.
        lines_.push_back(line.empty() ? RasterText{} : TextRaster::Render(line, style));
        lineHeight_ = std::max(lineHeight_, float(lines_.back().height));
    }
}

void Text::Draw(const UiDrawContext& ctx) {
    const float scale = ctx.canvasScale;
    const UiRect r = ctx.rect->LocalRect();
    const float width = r.Size().x * scale;
    if (dirty_ || scale != rasterScale_ || (wrap_ && width != rasterWidth_) || Vec3(color) != rasterColor_)
        Rasterise(scale, width);
    if (lines_.empty() || lineHeight_ <= 0.f) return;

    const Vec2 f = AlignFraction(align_);
    const float advance = lineHeight_ * lineSpacing_ / scale;
    const float total = advance * float(lines_.size() - 1) + lineHeight_ / scale;
    // A vertical fraction of 1 puts the block at the top of the rect and 0 at the bottom. With
    // height 100, total 40 and fraction 0.5 it starts 30 below the top; a block taller than the
    // rect then sticks out equally at both ends.
    float top = r.max.y - (r.Size().y - total) * (1.f - f.y);

    UiDrawContext c = ctx;
    const Vec2 offset = ctx.offset + ctx.faceOffset;
    if (clip_) {
        const Vec4 b = ScreenBounds(ctx, r, offset);
        c.clip = Vec4(glm::max(Vec2(ctx.clip), Vec2(b)), glm::min(Vec2(ctx.clip.z, ctx.clip.w), Vec2(b.z, b.w)));
    }
    // Whole pixels when the text is drawn unrotated at the canvas scale: sharp glyphs.
    const glm::mat3& m = ctx.world;
    const bool snap = std::fabs(m[0][1]) < 1e-4f && std::fabs(m[1][0]) < 1e-4f &&
                      std::fabs(m[0][0] - scale) < 1e-4f && std::fabs(m[1][1] - scale) < 1e-4f;
    Quad2D q;
    // White, because the colour is already in the raster; only alpha is left to apply.
    q.color = Shade(ctx, Vec4(1.f, 1.f, 1.f, color.a));
    for (const RasterText& line : lines_) {
        if (line.texture && line.width > 0 && line.height > 0) {
            const Vec2 size = Vec2(float(line.width), float(line.height)) / scale;
            Vec2 min(r.min.x + (r.Size().x - size.x) * f.x, top - size.y);
            if (snap) {
                const Vec2 screen = Vec2(m[2]) + min * scale + offset;
                // The rounding error is in pixels and goes back to rect units: screen x 10.3 at
                // scale 2 shifts min by -0.15.
                min += (glm::round(screen) - screen) / scale;
            }
            q.texture = line.texture;
            q.uv = Vec4(0.f, 0.f, 1.f, 1.f);
            Submit(c, UiRect{min, min + size}, offset, q);
        }
        top -= advance;
    }
}

}  // namespace pf
