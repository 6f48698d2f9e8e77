/*
 * Checks where UI rects end up on screen, from bare anchors up to grids, rows and columns. Each
 * test builds a small tree under a canvas, calls backend.Step() so that a frame lays it out, and
 * compares screen rects with numbers worked out by hand. Screen y grows upward, so a rect at the
 * top of the 1920 high screen has the large y values. Changes made after a Step show in the screen
 * rects once the next Step has run, which is why setters and Steps alternate. Several tests keep
 * one tree through a series of changes, so their later numbers build on the earlier ones.
 */
#include "UiTestUtil.h"

#include "platform/ui/ColumnLayout.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RowLayout.h"

#include <string>

namespace pf::uitest {
namespace {

using LayoutTest = UiTest;

// The anchors are fractions of the parent, the position is the pivot's offset from its anchor
// point, and sizeDelta is added to the span between the anchors. In "pivot off centre, moved" the
// anchor lies at (270, 1440), so the pivot goes to (265, 1480). With size 60×80 and pivot (1, 0.5)
// the rect reaches 60 to the left and 40 up and down: (205, 1440) to (265, 1520).
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vec2 screenMin, screenMax;  // on the 1080×1920 headless screen (scale 1)
};

// In "top bar" the anchors span the full width, so sizeDelta.x = -40 leaves 1080 - 40 = 1040,
// while y has no span and 150 is the height itself. The pivot is on the top edge, 100 below the
// screen's top, which gives y from 1670 to 1820.
TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheScreenRect) {
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840}, {120, 1890}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {300, 200}, {770, 10}, {1070, 210}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100}, {1030, 1820}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-40, 150}, {20, 1670}, {1060, 1820}},
        {"pivot at its corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {540, 960}, {640, 1060}},
        {"pivot off centre, moved", {0.25f, 0.75f}, {0.25f, 0.75f}, {1, 0.5f}, {-5, 40}, {60, 80}, {205, 1440}, {265, 1520}},
    };
    Canvas* canvas = ui::MakeCanvas("Canvas");
    std::vector<RectTransform*> rects;
    // Rects are added in the order of the cases, since the loop below pairs rects[i] with
    // cases[i]. They are siblings on one canvas, so a single Step lays out all of them.
    for (const RectCase& c : cases) rects.push_back(Rect(canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta));
    backend.Step();
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpectRect(rects[i]->ScreenRect(), cases[i].screenMin, cases[i].screenMax);
    }
}

TEST_F(LayoutTest, NestedRectsLayOutInTheirParent) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    RectTransform* panel = Rect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 300});
    // The anchors take the lower half of the panel, 400×150, and sizeDelta trims that to 380×130.
    // The pivot sits in the middle of that half at (640, 885), so 10 units stay free on each side.
    RectTransform* inner = Rect(panel, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    backend.Step();
    ExpectRect(panel->ScreenRect(), {440, 810}, {840, 1110});
    ExpectRect(inner->ScreenRect(), {450, 820}, {830, 950});
    EXPECT_EQ(inner->Size(), Vec2(380, 130));

    // Resizing the parent moves the stretched child with it.
    panel->SetSizeDelta({600, 300});
    backend.Step();
    ExpectRect(inner->ScreenRect(), {350, 820}, {930, 950});
}

TEST_F(LayoutTest, SetSizeAndOffsetsWorkWithStretchedAnchors) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    RectTransform* rt = Rect(canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
    backend.Step();
    // SetSize takes the final size and turns it into a sizeDelta, for which it needs the parent's
    // width. In y the anchors coincide, so the height of 100 goes into sizeDelta unchanged.
    rt->SetSize({500, 100});  // 1080 wide parent: sizeDelta.x = 500 - 1080
    EXPECT_EQ(rt->SizeDelta(), Vec2(-580, 100));
    // Offsets run from the lower left anchor to the rect's min corner and from the upper right
    // anchor to its max corner. Here the right edge is 1080 - 30 = 1050, and the top is 0 + 220
    // because both anchors lie on the bottom edge.
    rt->SetOffsets({10, 20}, {-30, 220});
    backend.Step();
    ExpectRect(rt->ScreenRect(), {10, 20}, {1050, 220});
    EXPECT_EQ(rt->OffsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), Vec2(-30, 220));
}

// The expected scale is the smaller of width / 1080 and height / 1920, so the whole reference area
// fits and the other direction gains room. For 1920×1080 that is min(1.78, 0.5625) = 0.5625, and
// the canvas is 1920 / 0.5625, about 3413 units wide. The 20 unit margin then covers 11.25 pixels.
struct ScreenCase {
    int width, height;
    float scale;
    Vec2 canvasSize;
    Vec2 cornerMin, cornerMax;  // a 200×100 rect 20 units in from the top-right corner
};

TEST_F(LayoutTest, CanvasFitsTheReferenceIntoAnyScreen) {
    const ScreenCase cases[] = {
        {540, 960, 0.5f, {1080, 1920}, {430, 900}, {530, 950}},      // the window's 9:16 default
        {1080, 2400, 1.f, {1080, 2400}, {860, 2280}, {1060, 2380}},  // a taller phone: more height
        {1920, 1080, 0.5625f, {1920.f / 0.5625f, 1920}, {1920 - 11.25f - 112.5f, 1080 - 11.25f - 56.25f},
         {1920 - 11.25f, 1080 - 11.25f}},                             // landscape: more width
    };
    Canvas* canvas = ui::MakeCanvas("Canvas");
    RectTransform* corner = Rect(canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    // The same canvas and rect go through all the screen sizes, so this also checks that a live
    // canvas follows a change of size.
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        App::SetScreenSize(c.width, c.height);
        backend.Step();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        EXPECT_NEAR(canvas->Size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->Size().y, c.canvasSize.y, 0.01f);
        ExpectRect(corner->ScreenRect(), c.cornerMin, c.cornerMax, 0.02f);
    }
}

TEST_F(LayoutTest, TransformScaleAndRotationApplyAboutThePivot) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    RectTransform* button = Rect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    // The badge is centred on the button's top-right corner, so its place shows whether the
    // parent's scale and turn reach the children.
    RectTransform* badge = Rect(button, {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    backend.Step();
    ExpectRect(badge->ScreenRect(), {630, 1000}, {650, 1020});

    button->GetTransform()->SetLocalScale(Vec3(2.f));  // a pop-up scaling in
    backend.Step();
    ExpectRect(button->ScreenRect(), {340, 860}, {740, 1060});
    // The corner moves from (640, 1010) to (740, 1060) and the badge doubles to 40×40 around it.
    ExpectRect(badge->ScreenRect(), {720, 1040}, {760, 1080});  // children scale with it

    button->GetTransform()->SetLocalScale(Vec3(1.f));
    // A quarter turn about the centre swaps the extents: 200×100 becomes 100 wide and 200 high.
    button->GetTransform()->SetLocalEuler(Vec3(0, 0, 90));
    backend.Step();
    ExpectRect(button->ScreenRect(), {490, 860}, {590, 1060}, 0.05f);
    // The two points tell the turned shape from the unturned one. (540, 1040) lies above the
    // unturned button, whose top is at 1010, and (620, 960) lies inside the unturned one but right
    // of the turned one's edge at 590.
    EXPECT_TRUE(button->ContainsScreenPoint({540, 1040}));
    EXPECT_FALSE(button->ContainsScreenPoint({620, 960}));

    // A child's own turn, kept while its parent moves, and undone.
    button->GetTransform()->SetLocalEuler(Vec3(0.f));
    // The badge was square, and a quarter turn of a square gives the same screen rect. At 40×20
    // the turn shows.
    badge->SetSizeDelta({40, 20});
    backend.Step();
    ExpectRect(badge->ScreenRect(), {620, 1000}, {660, 1020}, 0.05f);
    badge->GetTransform()->SetLocalEuler(Vec3(0, 0, 90));
    backend.Step();
    ExpectRect(badge->ScreenRect(), {630, 990}, {650, 1030}, 0.05f);
    // Moving the parent must carry the badge 100 to the right without the layout resetting the
    // turn set on the badge's own Transform.
    button->SetAnchoredPosition({100, 0});
    backend.Step();
    ExpectRect(badge->ScreenRect(), {730, 990}, {750, 1030}, 0.05f);
    badge->GetTransform()->SetLocalEuler(Vec3(0.f));
    backend.Step();
    ExpectRect(badge->ScreenRect(), {720, 1000}, {760, 1020}, 0.05f);
}

// The link between rect and Transform works both ways: layout sets the Transform from the anchored
// position, and a Transform moved from outside is read back into the anchored position.
TEST_F(LayoutTest, MovingTheTransformMovesTheRect) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    RectTransform* rt = Rect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 100});
    backend.Step();
    // The layout writes the pivot into the Transform; the canvas maps it to screen pixels.
    EXPECT_NEAR(rt->GetTransform()->Position().x, 550.f, 1e-3f);
    EXPECT_NEAR(rt->GetTransform()->Position().y, 980.f, 1e-3f);
    // A tween moving the Transform moves the rect (and its anchored position).
    rt->GetTransform()->SetPosition(Vec3(700, 1000, 0));
    backend.Step();
    // The anchor is the screen centre (540, 960), so a pivot placed at (700, 1000) means an
    // anchored position of (160, 40).
    EXPECT_NEAR(rt->AnchoredPosition().x, 160.f, 1e-3f);
    EXPECT_NEAR(rt->AnchoredPosition().y, 40.f, 1e-3f);
    ExpectRect(rt->ScreenRect(), {650, 950}, {750, 1050});
}

TEST_F(LayoutTest, LayoutsAreRedoneOnlyForWhatChanged) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    RectTransform* a = Rect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform* child = Rect(a, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // An unrelated sibling: the exact counts below would be too high if a change to `a` caused it
    // to be laid out again.
    Rect(canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50});
    backend.Step();
    // The count is taken after the first Step, so the initial layout of all the rects is not part
    // of the differences.
    const uint64_t settled = ui.LayoutCount();
    backend.RunFrames(5);
    EXPECT_EQ(ui.LayoutCount(), settled);  // idle frames lay out nothing

    a->SetAnchoredPosition({30, 0});  // a move: only `a`, the stretched child keeps its rect
    backend.Step();
    EXPECT_EQ(ui.LayoutCount(), settled + 1);
    // The child's screen rect still moves by 30 although its layout was not redone, since it
    // follows from the parent's place.
    ExpectRect(child->ScreenRect(), {370, 760}, {770, 1160});

    a->SetSizeDelta({200, 400});      // a resize: `a` and its child
    backend.Step();
    // The total since `settled` is one for the earlier move plus two for this resize.
    EXPECT_EQ(ui.LayoutCount(), settled + 3);
}

// With 100×80 cells and 10×20 spacing, neighbours are 110 apart across and 100 apart down,
// starting at the padding (5, 7). Hence the second row's second cell is at (115, 107).
struct GridCase {
    const char* name;
    GridLayout::Corner corner;
    GridLayout::Axis axis;
    GridLayout::Constraint constraint;
    Align alignment;
    Vec2 expected[5];  // each child's top-left, right/down from the grid's top-left corner
};

// The alignment places the block of cells and the start corner only sets the filling order within
// it. So "rows from the lower left" still has its block at the top, with the first child in the
// bottom row at 207. In "centred block" the 210×280 block sits in the padded 395×393 area: 5 +
// 92.5 = 97.5 and 7 + 56.5 = 63.5.
TEST_F(LayoutTest, GridPlacesChildrenInCells) {
    using G = GridLayout;
    const GridCase cases[] = {
        {"rows from the upper left", G::Corner::UpperLeft, G::Axis::Horizontal, G::Constraint::FixedColumnCount,
         Align::UpperLeft, {{5, 7}, {115, 7}, {5, 107}, {115, 107}, {5, 207}}},
        {"rows from the upper right", G::Corner::UpperRight, G::Axis::Horizontal, G::Constraint::FixedColumnCount,
         Align::UpperLeft, {{115, 7}, {5, 7}, {115, 107}, {5, 107}, {115, 207}}},
        {"rows from the lower left", G::Corner::LowerLeft, G::Axis::Horizontal, G::Constraint::FixedColumnCount,
         Align::UpperLeft, {{5, 207}, {115, 207}, {5, 107}, {115, 107}, {5, 7}}},
        {"columns, two rows", G::Corner::UpperLeft, G::Axis::Vertical, G::Constraint::FixedRowCount,
         Align::UpperLeft, {{5, 7}, {5, 107}, {115, 7}, {115, 107}, {225, 7}}},
        {"centred block", G::Corner::UpperLeft, G::Axis::Horizontal, G::Constraint::FixedColumnCount,
         Align::MiddleCenter, {{97.5f, 63.5f}, {207.5f, 63.5f}, {97.5f, 163.5f}, {207.5f, 163.5f}, {97.5f, 263.5f}}},
        {"flexible: three fit", G::Corner::UpperLeft, G::Axis::Horizontal, G::Constraint::Flexible,
         Align::UpperLeft, {{5, 7}, {115, 7}, {225, 7}, {5, 107}, {115, 107}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = ui::MakeCanvas("Canvas");
        RectTransform* grid = Rect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
        auto* layout = grid->Owner()->AddComponent<GridLayout>();
        layout->cellSize = {100, 80};
        layout->spacing = {10, 20};
        layout->padding = {5, 0, 7, 0};
        layout->startCorner = c.corner;
        layout->startAxis = c.axis;
        layout->constraint = c.constraint;
        // Set for every case, but the flexible one expects three columns, so there the width
        // decides and not this count.
        layout->constraintCount = 2;
        layout->childAlignment = c.alignment;
        std::vector<RectTransform*> kids;
        // The children start as 1×1 rects in the middle, so the expected places and the 100×80
        // size can come only from the grid.
        for (int i = 0; i < 5; ++i) kids.push_back(Rect(grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
        if (c.constraint == G::Constraint::Flexible) grid->SetSizeDelta({335, 400});  // room for 3 columns
        backend.Step();
        // Expected places count downward from here while screen y grows upward, so the y check
        // below subtracts the other way round.
        const Vec2 gridTopLeft(grid->ScreenRect().min.x, grid->ScreenRect().max.y);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const UiRect r = kids[size_t(i)]->ScreenRect();
            EXPECT_NEAR(r.min.x - gridTopLeft.x, c.expected[i].x, 0.01f);
            EXPECT_NEAR(gridTopLeft.y - r.max.y, c.expected[i].y, 0.01f);
            EXPECT_NEAR(r.Size().x, 100.f, 0.01f);
            EXPECT_NEAR(r.Size().y, 80.f, 0.01f);
        }
        // Removes this case's whole tree, so the next case starts without it.
        engine.DestroyImmediate(canvas->Owner());
    }
}

// The grid starts at 10×10 and has to grow to its content: twelve items in two rows make six
// columns, so 20 of padding + 1200 of cells + 100 of gaps = 1320 wide.
TEST_F(LayoutTest, FittingGridSizesItsRectAndFollowsNewChildren) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    RectTransform* grid = Rect(canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {10, 10});
    auto* layout = grid->Owner()->AddComponent<GridLayout>();
    layout->cellSize = {200, 150};
    layout->spacing = {20, 10};
    layout->padding = {10, 10, 10, 10};
    layout->constraint = GridLayout::Constraint::FixedRowCount;
    layout->constraintCount = 2;
    layout->fitWidth = layout->fitHeight = true;
    for (int i = 0; i < 12; ++i) Rect(grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    backend.Step();
    EXPECT_EQ(grid->Size(), Vec2(20 + 6 * 200 + 5 * 20, 20 + 2 * 150 + 10));
    // A 13th item opens a 7th column; a hidden one closes it again.
    RectTransform* extra = Rect(grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    backend.Step();
    EXPECT_EQ(grid->Size().x, 20 + 7 * 200 + 6 * 20);
    // An inactive child takes no cell, so twelve count again and the width falls back from 1540 to
    // 1320.
    extra->Owner()->SetActive(false);
    backend.Step();
    EXPECT_EQ(grid->Size().x, 20 + 6 * 200 + 5 * 20);
}

TEST_F(LayoutTest, RowAndColumnPlaceChildrenInLine) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    // A row of three fixed-width items, centred, children heights filled.
    RectTransform* row = Rect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    auto* rowLayout = row->Owner()->AddComponent<RowLayout>();
    rowLayout->spacing = 10;
    rowLayout->padding = {20, 20, 10, 10};
    rowLayout->childAlignment = Align::MiddleCenter;
    rowLayout->controlChildHeight = true;
    std::vector<RectTransform*> items;
    // The row controls only the heights, so these widths stay as given while the height of 30 is
    // replaced by 200 - 2 × 10 = 180.
    for (float w : {100.f, 150.f, 50.f}) items.push_back(Rect(row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {w, 30}));
    // A column sharing its height between two children, each as wide as the column.
    RectTransform* column = Rect(canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 500});
    auto* colLayout = column->Owner()->AddComponent<ColumnLayout>();
    colLayout->spacing = 20;
    // With both sizes controlled, the children's own 10×10 is ignored. The height left after the
    // gap is shared equally: (500 - 20) / 2 = 240 each, with the first child on top.
    colLayout->controlChildWidth = colLayout->controlChildHeight = true;
    RectTransform* top = Rect(column, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    RectTransform* bottom = Rect(column, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    backend.Step();

    // Row: inner 560 wide, items 320 + 20 spacing = 320 → start at 20 + 120 from the left edge (240).
    const float left = 240 + 20 + (560 - 320) * 0.5f;
    ExpectRect(items[0]->ScreenRect(), {left, 870}, {left + 100, 1050});
    // Each start adds the widths and gaps before it: 100 + 10 = 110, then 110 + 150 + 10 = 270.
    ExpectRect(items[1]->ScreenRect(), {left + 110, 870}, {left + 260, 1050});
    ExpectRect(items[2]->ScreenRect(), {left + 270, 870}, {left + 320, 1050});
    // Controlled heights count as the children's own once set.
    EXPECT_EQ(rowLayout->PreferredSize(*row), Vec2(40 + 320, 20 + 180));

    ExpectRect(top->ScreenRect(), {0, 260}, {300, 500});
    ExpectRect(bottom->ScreenRect(), {0, 0}, {300, 240});
}

}  // namespace
}  // namespace pf::uitest
