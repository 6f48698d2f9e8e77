// Cost of the UI system's frame (pointer routing, layout of what changed, quad submission) for
// a screen of many buttons in a scrolling grid: idle, while a finger drags the list, and after a
// screen resize (everything laid out again).
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace pf;

struct Screen {
    Engine engine;
    HeadlessBackend backend{engine};
    UiSystem ui;
    ScrollView* list = nullptr;

    explicit Screen(int buttons) {
        engine.AddSystem(&ui);
        Canvas* canvas = ui::MakeCanvas("Canvas");
        ui::MakePanel(canvas, "Panel", {1000, 1600});
        list = ui::MakeScrollView(canvas, "List", {900, 1200}, true, false);
        auto* grid = list->content->Owner()->AddComponent<GridLayout>();
        grid->cellSize = {300, 300};
        grid->constraint = GridLayout::Constraint::FixedRowCount;
        grid->constraintCount = 4;
        grid->fitWidth = true;
        for (int i = 0; i < buttons; ++i) ui::MakeButton(list->content.Get(), std::to_string(i + 1), {260, 260});
        backend.RunFrames(3);
    }
    void Frame() {
        Input::Latch();
        ui.BeginFrame();
        ui.Render();
        benchmark::DoNotOptimize(Draw2D::Frame().data());
    }
};

void BM_UiIdleFrame(benchmark::State& state) {
    Screen s(int(state.range(0)));
    for (auto _ : state) s.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiIdleFrame)->Arg(50)->Arg(200);

void BM_UiDragFrame(benchmark::State& state) {
    Screen s(int(state.range(0)));
    const Vec2 centre = s.ui.ScreenPointOf(s.list->Rect());
    Input::FeedDown(0, centre);
    s.Frame();
    int i = 0;
    for (auto _ : state) {
        // Back and forth so the list stays inside its range.
        Input::FeedMove(0, centre + Vec2(float((i++ % 20) - 10) * 15.f, 0.f));
        s.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiDragFrame)->Arg(50)->Arg(200);

void BM_UiRelayoutFrame(benchmark::State& state) {
    Screen s(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        App::SetScreenSize(1080, (i++ % 2) ? 1920 : 2340);
        s.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiRelayoutFrame)->Arg(50)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
