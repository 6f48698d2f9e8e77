/*
 * Checks the list of quads that a UI frame leaves in Draw2D, without looking at pixels. A test
 * builds a canvas tree, steps the backend, then reads the frame directly or picks quads by colour,
 * which is why elements get distinct pure colours. The expected numbers come from a 1080 x 1920
 * screen with y pointing up, so a centred element lies around (540, 960). After a change the test
 * steps again before reading, because the list describes the last frame drawn.
 */
#include "UiTestUtil.h"

#include "platform/render/TextRaster.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectMask.h"

#include <string>

namespace pf::uitest {
namespace {

using DrawTest = UiTest;

constexpr Vec3 kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kYellow{1, 1, 0};

TEST_F(DrawTest, QuadsComeInCanvasAndHierarchyOrderWithGroupAlpha) {
    // Created before the lower canvas, so creation order alone would give the wrong result.
    Canvas* upper = ui::MakeCanvas("Upper", 2);  // made first, drawn last
    Image* panel = ui::MakeImage(upper, "Panel", {400, 400}, Vec4(kRed, 1));
    panel->Owner()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* child = ui::MakeImage(panel, "Child", {200, 200}, Vec4(kGreen, 0.5f));
    ui::MakeImage(child, "Grandchild", {100, 100}, Vec4(kBlue, 1));
    Canvas* lower = ui::MakeCanvas("Lower", 1);
    ui::MakeImage(lower, "Back", {1080, 1920}, Vec4(kYellow, 1));
    backend.Step();

    struct Expect {
        Vec3 rgb;
        float alpha;
        int order;
    };
    // Only group alpha passes down, not a graphic's own: the child has 0.5 * 0.5 = 0.25, yet the
    // grandchild below it has 1 * 0.5 = 0.5.
    const Expect expected[] = {{kYellow, 1.f, 1}, {kRed, 0.5f, 2}, {kGreen, 0.25f, 2}, {kBlue, 0.5f, 2}};
    const auto& frame = Draw2D::Frame();
    ASSERT_EQ(frame.size(), std::size(expected));
    for (size_t i = 0; i < frame.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame[i].first, expected[i].order);
        EXPECT_EQ(Vec3(frame[i].second.color), expected[i].rgb);
        EXPECT_FLOAT_EQ(frame[i].second.color.a, expected[i].alpha);
    }
    // 400 x 400 around (540, 960): 540 - 200 = 340 and 960 - 200 = 760.
    EXPECT_EQ(frame[1].second.min, Vec2(340, 760));
    EXPECT_EQ(frame[1].second.max, Vec2(740, 1160));

    // Groups nest by multiplying; every frame starts from a cleared list.
    child->Owner()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    backend.RunFrames(2);
    ASSERT_EQ(Draw2D::Frame().size(), std::size(expected));
    // Two groups of 0.5 now lie above the grandchild: 1 * 0.5 * 0.5.
    EXPECT_FLOAT_EQ(QuadsOfColor(kBlue).at(0).color.a, 0.25f);
}

// Gives every hidden image the same green and the visible one red, so a single red quad proves
// that all the ways of hiding work.
TEST_F(DrawTest, HiddenThingsAreNotDrawn) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    ui::MakeImage(canvas, "Shown", {10, 10}, Vec4(kRed, 1));
    ui::MakeImage(canvas, "Inactive", {10, 10}, Vec4(kGreen, 1))->Owner()->SetActive(false);
    ui::MakeImage(canvas, "Disabled", {10, 10}, Vec4(kGreen, 1))->SetEnabled(false);
    ui::MakeImage(canvas, "Transparent", {10, 10}, Vec4(kGreen, 0));
    ui::MakeImage(canvas, "Collapsed", {10, 10}, Vec4(kGreen, 1))->GetTransform()->SetLocalScale(Vec3(0.f));
    Image* faded = ui::MakeImage(canvas, "Faded", {10, 10}, Vec4(kGreen, 1));
    faded->Owner()->AddComponent<CanvasGroup>()->alpha = 0.f;
    GameObject* parent = ui::MakeObject("Parent", canvas);
    // The image itself stays active; it is hidden through its parent.
    ui::MakeImage(parent->GetComponent<RectTransform>(), "UnderInactive", {10, 10}, Vec4(kGreen, 1));
    parent->SetActive(false);
    backend.Step();
    ASSERT_EQ(Draw2D::Frame().size(), 1u);
    EXPECT_EQ(Vec3(Draw2D::Frame()[0].second.color), kRed);
}

TEST_F(DrawTest, MaskClipsWhatIsBelowIt) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    Image* window = ui::MakeImage(canvas, "Window", {200, 200}, Vec4(kRed, 1));
    window->Owner()->AddComponent<RectMask>();
    Image* wide = ui::MakeImage(window, "Wide", {600, 100}, Vec4(kGreen, 1));
    // Centred at x = 940, it spans 890 to 990, while the mask ends at 640.
    ui::MakeImage(window, "ScrolledAway", {100, 100}, Vec4(kBlue, 1))->Rect()->SetAnchoredPosition({400, 0});
    backend.Step();
    EXPECT_TRUE(QuadsOfColor(kBlue).empty());  // wholly outside the mask: not sent
    const Quad2D own = QuadsOfColor(kRed).at(0);
    const Quad2D clipped = QuadsOfColor(kGreen).at(0);
    // A hugely negative clip edge means that the quad has no limit.
    EXPECT_LT(own.clip.x, -1e8f);                         // the mask's own graphic is not clipped
    EXPECT_EQ(clipped.clip, Vec4(440, 860, 640, 1060));  // its children are
    // The quad keeps its full extent, 540 - 300 = 240. Cutting is left to the clip rectangle sent
    // with it.
    EXPECT_EQ(clipped.min, Vec2(240, 910));
    // The pointer cannot reach the clipped-away part either.
    EXPECT_EQ(ui.HitTest({300, 960}), nullptr);
    EXPECT_EQ(ui.HitTest({600, 960}), wide->Rect());
}

TEST_F(DrawTest, PressedButtonFaceSinksOntoItsEdge) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    ui::ButtonLook look;
    look.face = Vec4(kBlue, 1);
    look.edge = Vec4(kYellow, 1);
    look.edgeDepth = 12;
    Button* button = ui::MakeButton(canvas, "", {300, 120}, look);
    backend.Step();
    const Quad2D face = QuadsOfColor(kBlue).at(0);
    const Quad2D edge = QuadsOfColor(kYellow).at(0);
    EXPECT_EQ(face.min, Vec2(390, 900));
    // The edge lies edgeDepth lower than the face: 900 - 12 = 888.
    EXPECT_EQ(edge.min, Vec2(390, 888));  // the darker bottom edge shows below the face
    EXPECT_EQ(face.shape, Shape2D::RoundedRect);
    EXPECT_FLOAT_EQ(face.radius, look.radius);

    backend.Press(ui.ScreenPointOf(button->Rect()));
    backend.Step();
    // Pressing multiplies the colour by pressedShade, so the quad has to be looked up by the
    // shaded colour.
    const Quad2D pressed = QuadsOfColor(kBlue * button->pressedShade).at(0);
    EXPECT_EQ(pressed.min, Vec2(390, 896));  // sunk 4 px
    // The edge darkens with the face but stays in place; only the face moves.
    EXPECT_EQ(QuadsOfColor(kYellow * button->pressedShade).at(0).min, edge.min);
    backend.Release();
    backend.Step();
    EXPECT_EQ(QuadsOfColor(kBlue).at(0).min, face.min);

    // On a half-size screen everything halves, the sink too.
    App::SetScreenSize(540, 960);
    // The press point is asked for again because the button's pixel position depends on the screen
    // size.
    backend.Press(ui.ScreenPointOf(button->Rect()));
    backend.Step();
    // Half of the pressed corner found above: 390 / 2 = 195 and 896 / 2 = 448.
    EXPECT_EQ(QuadsOfColor(kBlue * button->pressedShade).at(0).min, Vec2(195, 448));
    EXPECT_FLOAT_EQ(QuadsOfColor(kBlue * button->pressedShade).at(0).radius, look.radius * 0.5f);
    backend.Release();
    backend.Step();

    button->SetInteractable(false);
    backend.Step();
    EXPECT_EQ(QuadsOfColor(kBlue * button->disabledShade).size(), 1u);
}

TEST_F(DrawTest, ScaleAndRotationShowOnTheQuad) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    Image* image = ui::MakeImage(canvas, "Pop", {200, 100}, Vec4(kRed, 1));
    image->GetTransform()->SetLocalScale(Vec3(1.2f));
    backend.Step();
    Quad2D q = QuadsOfColor(kRed).at(0);
    // Scaling by 1.2 gives 240 x 120 around the centre: 540 - 120 = 420 and 960 + 60 = 1020.
    EXPECT_NEAR(q.min.x, 420.f, 1e-3f);
    EXPECT_NEAR(q.max.y, 1020.f, 1e-3f);
    image->GetTransform()->SetLocalScale(Vec3(1.f));
    image->GetTransform()->SetLocalEuler(Vec3(0, 0, 30));
    backend.Step();
    q = QuadsOfColor(kRed).at(0);
    // The sign depends on the renderer's turning direction, so only the size of the angle is
    // checked.
    EXPECT_NEAR(std::fabs(q.rotationDegrees), 30.f, 1e-3f);
    EXPECT_NEAR(q.max.x - q.min.x, 200.f, 1e-3f);  // the quad keeps its size, the renderer turns it
}

TEST_F(DrawTest, FillAmountCutsTheQuadAndItsTexture) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    Image* bar = ui::MakeBar(canvas, "Loading", {400, 40}, Vec4(kRed, 1), Vec4(kGreen, 1)).fill;
    // 4 x 4 pixels of 4 bytes make 64.
    bar->texture = Texture::Create(4, 4, std::vector<uint8_t>(64, 255));
    bar->fillAmount = 0.25f;
    backend.Step();
    Quad2D q = QuadsOfColor(kGreen).at(0);
    EXPECT_EQ(q.min, Vec2(340, 940));
    // A quarter of 400 is 100, so the quad ends at 340 + 100. The texture is cut at the same
    // fraction, which keeps it from being squeezed.
    EXPECT_EQ(q.max, Vec2(440, 980));
    EXPECT_FLOAT_EQ(q.uv.z, 0.25f);
    bar->fillOrigin = FillOrigin::Right;
    backend.Step();
    q = QuadsOfColor(kGreen).at(0);
    // Filling from the right keeps the last 100 px, and the texture starts at 1 - 0.25 = 0.75.
    EXPECT_EQ(q.min, Vec2(640, 940));
    EXPECT_FLOAT_EQ(q.uv.x, 0.75f);
    bar->fillAmount = 0.f;
    backend.Step();
    // At zero no quad is sent at all, not one of zero width.
    EXPECT_TRUE(QuadsOfColor(kGreen).empty());
}

TEST_F(DrawTest, PreserveAspectFitsTheTexture) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    Image* image = ui::MakeImage(canvas, "Picture", {400, 400}, Vec4(kRed, 1));
    image->texture = Texture::Create(20, 10, std::vector<uint8_t>(800, 255));
    image->preserveAspect = true;
    backend.Step();
    const Quad2D q = QuadsOfColor(kRed).at(0);
    // A 2:1 texture in a 400 square becomes 400 x 200, centred: 960 - 100 = 860.
    EXPECT_EQ(q.min, Vec2(340, 860));
    EXPECT_EQ(q.max, Vec2(740, 1060));
    EXPECT_EQ(q.texture, image->texture);
}

// Counts how often the text is turned into a bitmap. Alpha and position can be applied to the
// finished quad, while content, rgb colour, font size, outline and screen size need a new raster.
TEST_F(DrawTest, TextIsRasterisedOnlyWhenItChanges) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    ui::TextLook look;
    look.color = Vec4(1, 1, 1, 1);
    Text* text = ui::MakeText(canvas, "Numroll", look, {600, 100});
    backend.RunFrames(3);
    EXPECT_EQ(text->RasterCount(), 1);

    struct Step {
        const char* change;
        std::function<void()> apply;
        int rasters;  // total after the change
    };
    CanvasGroup* group = canvas->Owner()->AddComponent<CanvasGroup>();
    // The steps build on each other and the counts are running totals, so their order matters. A
    // change made while hidden costs nothing until the text is shown again.
    const Step steps[] = {
        {"same text", [&] { text->SetText("Numroll"); }, 1},
        {"alpha only", [&] { text->color.a = 0.5f; }, 1},
        {"group alpha", [&] { group->alpha = 0.3f; }, 1},
        {"moved", [&] { text->Rect()->SetAnchoredPosition({50, 50}); }, 1},
        {"new text", [&] { text->SetText("等级.1"); }, 2},
        {"colour", [&] { text->color = Vec4(1, 0.8f, 0.2f, 0.5f); }, 3},
        {"size", [&] { text->SetFontSize(80); }, 4},
        {"outline", [&] { text->SetOutline(6); }, 5},
        {"screen size", [&] { App::SetScreenSize(540, 960); }, 6},
        {"hidden and changed", [&] { text->Owner()->SetActive(false); text->SetText("随机解锁"); }, 6},
        {"shown again", [&] { text->Owner()->SetActive(true); }, 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.change);
        s.apply();
        // Two frames per step: a raster redone every frame would count twice.
        backend.RunFrames(2);
        EXPECT_EQ(text->RasterCount(), s.rasters);
    }
}

TEST_F(DrawTest, TextLinesAreDrawnFromTheirRasters) {
    // Without fonts there are no rasters whose size or texture could be compared.
    if (!TextRaster::Available()) GTEST_SKIP() << "no fonts on this machine";
    Canvas* canvas = ui::MakeCanvas("Canvas");
    ui::TextLook look;
    look.color = Vec4(kGreen, 1);
    look.align = Align::UpperLeft;
    Text* text = ui::MakeText(canvas, "Numroll\n等级.1", look, {600, 300});
    backend.Step();
    ASSERT_EQ(text->Lines().size(), 2u);
    std::vector<Quad2D> quads;
    // The canvas holds nothing but this text, so the textured quads are its lines.
    for (const auto& [order, q] : Draw2D::Frame())
        if (q.texture) quads.push_back(q);
    ASSERT_EQ(quads.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(quads[i].texture, text->Lines()[i].texture);
        // One raster pixel covers one screen pixel, which keeps the text from being resampled.
        EXPECT_EQ(quads[i].max.x - quads[i].min.x, float(text->Lines()[i].width));
        EXPECT_FLOAT_EQ(quads[i].min.x, 240.f);  // upper left of the 600 wide rect
    }
    // Top of the 300 high rect: 960 + 150 = 1110.
    EXPECT_FLOAT_EQ(quads[0].max.y, 1110.f);
    EXPECT_LT(quads[1].max.y, quads[0].min.y + 1.f);  // the second line below the first

    // Wrapping keeps every line inside the width.
    text->SetText("Unlock a random ball skin for 500 coins 随机解锁");
    text->SetWrap(true);
    text->Rect()->SetSizeDelta({300, 400});
    backend.Step();
    // The string has no line breaks of its own, so more than two lines can only come from
    // wrapping.
    EXPECT_GT(text->Lines().size(), 2u);
    // The outline extends past the wrapped width on both sides, and 2 px more are allowed.
    for (const RasterText& line : text->Lines()) EXPECT_LE(line.width, 300 + 2 * int(look.outline) + 2);
}

TEST_F(DrawTest, GlyphIconIsDrawnFromTheRaster) {
    if (!TextRaster::Available()) GTEST_SKIP() << "no fonts on this machine";
    Canvas* canvas = ui::MakeCanvas("Canvas");
    Image* icon = ui::MakeIcon(canvas, "▶", {100, 100}, Vec4(kYellow, 1));
    backend.Step();
    // Checked first, because the size ratio below divides by the raster's height.
    ASSERT_TRUE(icon->GlyphRaster().texture);
    const Quad2D q = QuadsOfColor(kYellow).at(0);
    EXPECT_EQ(q.texture, icon->GlyphRaster().texture);
    const Vec2 size = q.max - q.min;
    EXPECT_LE(size.x, 100.01f);
    EXPECT_LE(size.y, 100.01f);
    // The glyph is scaled to fit the 100 px box in its own proportions, not stretched to a square.
    EXPECT_NEAR(size.x / size.y, float(icon->GlyphRaster().width) / float(icon->GlyphRaster().height), 0.01f);
    EXPECT_NEAR((q.min + q.max).x * 0.5f, 540.f, 0.01f);
}

}  // namespace
}  // namespace pf::uitest
