// Steady UI frames must not allocate: counts every operator new while the UI system runs.
#include "UiTestUtil.h"
#include "tests/common/AllocationCounter.h"

#include "platform/input/Input.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"

using testutil::g_allocations;
using testutil::g_counting;

namespace pf::uitest {
namespace {

using AllocationTest = UiTest;

// Builds one screen with many kinds of widget, warms it up, then counts allocations over 30
// frames. The warm-up must come first, since buffers and text rasters may be created on first use.
TEST_F(AllocationTest, SteadyFramesAllocateNothing) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    Image* panel = ui::MakePanel(canvas, "Panel", {900, 1400});
    panel->Owner()->AddComponent<CanvasGroup>()->alpha = 0.9f;
    ui::MakeText(panel, "等级.1", {}, {600, 100})->Rect()->SetAnchoredPosition({0, 500});
    ui::MakeIcon(panel, "★", {80, 80}, ui::kGold);
    ScrollView* list = ui::MakeScrollView(panel, "List", {800, 500}, true, false);
    auto* grid = list->content->Owner()->AddComponent<GridLayout>();
    grid->cellSize = {240, 240};
    grid->constraint = GridLayout::Constraint::FixedRowCount;
    grid->constraintCount = 2;
    grid->fitWidth = true;
    // Twelve cells in two rows make six columns, 6 * 240 = 1440 wide in an 800 wide view, so the
    // list really scrolls.
    for (int i = 0; i < 12; ++i) ui::MakeButton(list->content.Get(), std::to_string(i + 1), {220, 220});
    ui::MakeSlider(panel, "Volume", {600, 40}, 0.f, 1.f, 0.5f)->Rect()->SetAnchoredPosition({0, -600});

    // Warm up: a drag across the list, with its coasting, then a pressed pointer moving about.
    const Vec2 centre = ui.ScreenPointOf(list->Rect());
    backend.Drag(centre, centre - Vec2(300, 0), 10);
    backend.RunFrames(40);
    // Stays pressed to the end, so the counted frames include pointer handling.
    backend.Press(centre);
    backend.RunFrames(3);
    for (int i = 0; i < 3; ++i) {
        Input::FeedMove(0, centre + Vec2(float(i * 20), 0));
        Input::Latch();
        ui.BeginFrame();
        ui.Render();
    }

    g_allocations = 0;
    for (int i = 0; i < 30; ++i) {
        // Offsets cycle through 0 to 80, so the counted frames aren't idle.
        Input::FeedMove(0, centre + Vec2(float(i % 5) * 20.f, 0));
        Input::Latch();
        // Only the two UI calls are counted; feeding the input stays outside.
        g_counting = true;
        ui.BeginFrame();
        ui.Render();
        g_counting = false;
    }
    EXPECT_EQ(g_allocations.load(), 0);
    // An empty frame would also allocate nothing, so this proves that work was done.
    EXPECT_GT(Draw2D::Frame().size(), 20u);  // a screenful was drawn
}

}  // namespace
}  // namespace pf::uitest
