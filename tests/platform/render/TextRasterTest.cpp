// Text through SDL_ttf without a display: cache, metrics, outline, and the per-glyph fallback to
// the CJK face.
#include "platform/render/TextRaster.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace pf {
namespace {

// Renders strings to textures and checks the cache behind them, the reported sizes, the outline,
// the face chosen for a glyph and the baked pixels. Tests share one style, varied by size and
// outline, and count opaque pixels to see how much was drawn. The cache and its counter are static
// and outlive a test, so cache tests clear the one and compare the other with a value taken
// beforehand. Comparing textures by identity tells a cached raster from a new one.
TextStyle Style(float size = 48.f, float outline = 0.f) {
    TextStyle s;
    s.size = size;
    s.outline = outline;
    s.color = Vec4(1.f, 0.5f, 0.f, 1.f);
    s.outlineColor = Vec4(0.f, 0.f, 1.f, 1.f);
    return s;
}

// Starts at byte 3 and steps by 4 to read just the alpha of each RGBA pixel. The raster must have
// a texture, so don't pass the result for an empty string.
int Opaque(const RasterText& r) {
    int n = 0;
    for (size_t i = 3; i < r.texture->Pixels().size(); i += 4) n += r.texture->Pixels()[i] > 128;
    return n;
}

TEST(TextRaster, FontsAreFoundWithoutADisplay) { ASSERT_TRUE(TextRaster::Available()); }

// The window starts the font search on a thread and asks for texts at once: in a fresh process
// (the search runs once per process), texts asked for meanwhile wait for it and come out whole.
TEST(TextRaster, TextsAskedForWhileTheFontsAreSoughtInTheBackgroundWaitForThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TextRaster::PrepareInBackground();
            TextRaster::PrepareInBackground();   // a second call starts nothing more
            const Vec2 size = TextRaster::Measure("Lv\xE7\xAD\x89", Style(64.f));
            const RasterText r = TextRaster::Render("Lv\xE7\xAD\x89", Style(64.f));
            const bool whole = TextRaster::Available() && r.texture && r.width == int(size.x) && Opaque(r) > 200;
            std::exit(whole ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A raster's pixels may go once the GL side has them; asked again, they are painted the same.
TEST(TextRaster, DroppedPixelsArePaintedAgainTheSame) {
    for (const char* text : {"Score 128", "等级.1", "two\nlines"}) {
        SCOPED_TRACE(text);
        const RasterText r = TextRaster::Render(text, Style(40.f, 3.f));
        ASSERT_TRUE(r.texture);
        const std::vector<uint8_t> before = r.texture->Pixels();
        ASSERT_TRUE(r.texture->DropPixels());
        EXPECT_FALSE(r.texture->PixelsHeld());
        EXPECT_EQ(r.texture->Pixels(), before);
    }
}

TEST(TextRaster, TheSameTextAndStyleComeFromTheCache) {
    TextRaster::ClearCache();
    const uint64_t before = TextRaster::RasterCount();
    const RasterText a = TextRaster::Render("Level 7", Style());
    const RasterText b = TextRaster::Render("Level 7", Style());
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(TextRaster::RasterCount(), before + 1);

    // Colour and text both belong to the cache key, so the two lookups below add a raster each: 1
    // + 2 = 3.
    TextStyle other = Style();
    other.color.g = 0.9f;
    EXPECT_NE(TextRaster::Render("Level 7", other).texture, a.texture);
    EXPECT_NE(TextRaster::Render("Level 8", Style()).texture, a.texture);
    EXPECT_EQ(TextRaster::RasterCount(), before + 3);

    TextRaster::ClearCache();
    // The old texture is still held by a, so a new one can't take its address and pass for it.
    EXPECT_NE(TextRaster::Render("Level 7", Style()).texture, a.texture);
}

TEST(TextRaster, ASweepLetsGoOfTheRastersNoOneHoldsOrAskedForInTwoSweeps) {
    TextRaster::ClearCache();
    const RasterText held = TextRaster::Render("Held", Style());  // a text on screen keeps its raster
    // This result and the next are dropped at once, which leaves the cache as their only holder.
    TextRaster::Render("Asked", Style());
    TextRaster::Render("Idle", Style());
    const uint64_t rastered = TextRaster::RasterCount();
    TextRaster::SweepUnused();
    TextRaster::Render("Asked", Style());  // asked again between the sweeps
    TextRaster::SweepUnused();
    TextRaster::SweepUnused();
    EXPECT_EQ(TextRaster::Render("Held", Style()).texture, held.texture) << "held: kept however long";
    // No new raster so far: "Asked" outlived the first sweep and "Held" all three. This must be
    // checked before the two lookups below raise the count.
    EXPECT_EQ(TextRaster::RasterCount(), rastered);
    TextRaster::Render("Asked", Style());  // idle for two sweeps since it was asked: gone
    TextRaster::Render("Idle", Style());   // idle for three: gone
    EXPECT_EQ(TextRaster::RasterCount(), rastered + 2);
}

TEST(TextRaster, MeasureMatchesTheRasterAndOutlinesAddTheirWidthOnEachSide) {
    const char* texts[] = {"0", "Level 42", "\xE7\xAD\x89\xE7\xBA\xA7.1", "\xE9\x9A\x8F\xE6\x9C\xBA\xE8\xA7\xA3\xE9\x94\x81",
                           "A\nBB", "x \xE2\x88\x92 3"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const RasterText plain = TextRaster::Render(t, Style(40.f));
        const Vec2 m = TextRaster::Measure(t, Style(40.f));
        ASSERT_TRUE(plain.texture);
        EXPECT_EQ(plain.width, int(m.x));
        EXPECT_EQ(plain.height, int(m.y));
        EXPECT_EQ(plain.texture->Width(), plain.width);
        EXPECT_EQ(plain.texture->Height(), plain.height);
        EXPECT_GT(Opaque(plain), 0);
        const RasterText outlined = TextRaster::Render(t, Style(40.f, 3.f));
        // An outline of 3 lies on both sides, so width and height grow by 6, but the baseline
        // moves down only by the 3 above it.
        EXPECT_EQ(outlined.width, plain.width + 6);
        EXPECT_EQ(outlined.height, plain.height + 6);
        EXPECT_EQ(outlined.baseline, plain.baseline + 3);
        EXPECT_GT(Opaque(outlined), Opaque(plain));
    }
    const RasterText one = TextRaster::Render("A", Style(40.f));
    // Two lines are exactly twice as high as one, with no extra gap.
    EXPECT_EQ(TextRaster::Render("A\nB", Style(40.f)).height, 2 * one.height);
}

TEST(TextRaster, CjkGlyphsComeFromTheCjkFaceNotAsMissingGlyphBoxes) {
    // U+E000 is in no installed face: it shows the Latin face's missing-glyph box.
    const RasterText missing = TextRaster::Render("\xEE\x80\x80", Style(64.f));
    const RasterText deng = TextRaster::Render("\xE7\xAD\x89", Style(64.f));   // 等
    const RasterText ji = TextRaster::Render("\xE7\xBA\xA7", Style(64.f));     // 级
    ASSERT_TRUE(missing.texture && deng.texture && ji.texture);
    // Two missing-glyph boxes would have equal pixels, so the two characters must differ from each
    // other as well as from the box.
    EXPECT_NE(deng.texture->Pixels(), ji.texture->Pixels());
    EXPECT_NE(deng.texture->Pixels(), missing.texture->Pixels());
    // CJK glyphs are about one em wide.
    EXPECT_GT(deng.width, 64 * 8 / 10);
    // With integer division the two bounds are 51 and 76 pixels.
    EXPECT_LT(deng.width, 64 * 12 / 10);
    // Mixed text is one line: as wide as its parts together.
    const int parts = TextRaster::Render("Lv", Style(64.f)).width + deng.width;
    EXPECT_NEAR(TextRaster::Render("Lv\xE7\xAD\x89", Style(64.f)).width, parts, 2);
}

TEST(TextRaster, ColoursAreBakedIn) {
    const RasterText r = TextRaster::Render("H", Style(64.f, 4.f));
    bool fill = false, outline = false;
    const auto& px = r.texture->Pixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        // Soft edges are partly transparent, so only nearly solid pixels are compared with the
        // style's colours; its green of 0.5 is about 128 of 255.
        if (px[i + 3] < 250) continue;
        if (px[i] > 240 && std::abs(int(px[i + 1]) - 128) < 8 && px[i + 2] < 10) fill = true;
        if (px[i] < 10 && px[i + 1] < 10 && px[i + 2] > 240) outline = true;
    }
    EXPECT_TRUE(fill);
    EXPECT_TRUE(outline);
}

TEST(TextRaster, EmptyAndBrokenTextStillAnswer) {
    const RasterText empty = TextRaster::Render("", Style());
    EXPECT_FALSE(empty.texture);
    EXPECT_EQ(empty.width, 0);
    // Empty text keeps a height, so a caller can still leave room for the line, but must test the
    // texture before using it.
    EXPECT_GT(empty.height, 0);
    EXPECT_EQ(TextRaster::Measure("", Style()).x, 0.f);
    // Invalid UTF-8 becomes replacement characters instead of being dropped.
    const RasterText broken = TextRaster::Render("a\xFF\xC3", Style());
    ASSERT_TRUE(broken.texture);
    // 0xFF never occurs in UTF-8 and 0xC3 needs a byte after it; the extra width shows that
    // something is drawn for them.
    EXPECT_GT(broken.width, TextRaster::Render("a", Style()).width);
}

}  // namespace
}  // namespace pf
