#include "UiTestUtil.h"

#include "platform/ui/GridLayout.h"
#include "platform/ui/ScrollView.h"

namespace pf::uitest {
namespace {

// A horizontal list 600 wide showing two rows of 3 of its 12 buttons (200 wide cells, 6 columns).
class ScrollTest : public UiTest {
protected:
    ScrollTest() {
        canvas = ui::MakeCanvas("Canvas");
        view = ui::MakeScrollView(canvas, "List", {600, 400}, true, false);
        content = view->content.Get();
        auto* grid = content->Owner()->AddComponent<GridLayout>();
        grid->cellSize = {200, 200};
        grid->constraint = GridLayout::Constraint::FixedRowCount;
        grid->constraintCount = 2;
        grid->fitWidth = true;
        for (int i = 0; i < 12; ++i)
            buttons.push_back(ui::MakeButton(content, "Item", {180, 180}, {}, [this] { ++clicks; }));
        backend.Step();
    }
    float X() const { return content->AnchoredPosition().x; }
    Vec2 Centre() { return ui.ScreenPointOf(view->Rect()); }

    Canvas* canvas;
    ScrollView* view;
    RectTransform* content;
    std::vector<Button*> buttons;
    int clicks = 0;
};

TEST_F(ScrollTest, DragScrollsAndCancelsTheButtonUnderTheFinger) {
    EXPECT_EQ(content->Size(), Vec2(1200, 400));
    const Vec2 start = Centre();
    backend.Drag(start, start - Vec2(300, 0), 10);
    backend.RunFrames(3);
    Button* under = nullptr;
    for (Button* b : buttons)
        if (b->IsPressed()) under = b;
    EXPECT_EQ(under, nullptr);  // past the threshold the press was cancelled
    EXPECT_TRUE(view->IsDragging());
    backend.RunFrames(8);  // the rest of the drag
    EXPECT_FLOAT_EQ(X(), -300.f);  // the content followed the finger from where it was pressed
    backend.Step();        // the release
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(clicks, 0);

    // A plain tap on an item inside the list still clicks it (and stops the coasting).
    ui::Tap(backend, buttons[2]->Rect());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->Velocity(), Vec2(0.f));
}

TEST_F(ScrollTest, ReleaseCoastsAndSlowsDown) {
    const Vec2 start = Centre();
    backend.Drag(start, start - Vec2(240, 0), 6);  // 40 px a frame
    backend.RunFrames(8);
    const float released = X();
    const float speed = -view->Velocity().x;
    EXPECT_GT(speed, 1000.f);
    backend.Step();
    EXPECT_LT(X(), released);  // still moving after the release
    backend.RunFrames(10);
    EXPECT_LT(-view->Velocity().x, speed);  // slowing down
    backend.RunFrames(300);
    EXPECT_EQ(view->Velocity(), Vec2(0.f));
    // It came to rest inside the content's range (springing back from the far end if it got there).
    EXPECT_LE(X(), 0.f);
    EXPECT_GE(X(), -600.f - 0.5f);
}

TEST_F(ScrollTest, PullingPastAnEndStretchesThenSpringsBack) {
    const Vec2 start = Centre();
    backend.Drag(start, start + Vec2(300, 0), 10);  // the list is already at its left end
    backend.RunFrames(11);
    EXPECT_GT(X(), 0.f);
    EXPECT_LT(X(), 150.f);  // rubber band: much less than the pull
    backend.RunFrames(120);
    EXPECT_NEAR(X(), 0.f, 0.5f);

    view->movement = ScrollView::Movement::Clamped;
    backend.Drag(start, start + Vec2(300, 0), 10);
    backend.RunFrames(12);
    EXPECT_FLOAT_EQ(X(), 0.f);
}

struct SnapCase {
    const char* name;
    float drag;   // pixels, negative = to the left
    int frames;   // over how many frames (fewer = a flick)
    int page;
};

TEST_F(ScrollTest, SnapSettlesOnPages) {
    const SnapCase cases[] = {
        {"short slow drag: back", -150, 60, 0},
        {"short flick: next page", -150, 3, 1},
        {"long slow drag: nearest", -400, 100, 1},
        {"flick past the last page stays on it", -600, 3, 1},
    };
    view->snapToPages = true;
    view->inertia = true;
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetNormalizedPosition({0, 0});
        const Vec2 start = Centre();
        backend.Drag(start, start + Vec2(c.drag, 0), c.frames);
        backend.RunFrames(c.frames + 2);
        backend.RunFrames(120);
        EXPECT_FALSE(view->IsSnapping());
        EXPECT_EQ(view->CurrentPage(), c.page);
        EXPECT_NEAR(X(), -600.f * float(c.page), 1e-3f);
    }
    EXPECT_EQ(view->PageCount(), 2);
    view->ScrollToPage(0);
    backend.RunFrames(60);
    EXPECT_NEAR(X(), 0.f, 1e-3f);
}

TEST_F(ScrollTest, NormalizedPositionMapsTheEnds) {
    view->SetNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(X(), -600.f);
    EXPECT_FLOAT_EQ(view->NormalizedPosition().x, 1.f);
    view->SetNormalizedPosition({0.25f, 0});
    EXPECT_FLOAT_EQ(X(), -150.f);
    backend.Step();
    // The item at the right end is inside the viewport at position 1, clipped at 0.25.
    view->SetNormalizedPosition({1, 0});
    backend.Step();
    const UiRect viewRect = view->Rect()->ScreenRect();
    const UiRect last = buttons.back()->Rect()->ScreenRect();
    EXPECT_LE(last.max.x, viewRect.max.x + 0.01f);
    EXPECT_GE(last.min.x, viewRect.min.x);
}

TEST_F(ScrollTest, ListsMadeOrDestroyedWhileAListMovesAreSafe) {
    // A coasting list's handler makes a crowd of lists (the registry grows under the walk) and
    // destroys one outright; the walk goes on with the lists that were there when it began.
    std::vector<Ref<ScrollView>> made;
    int calls = 0;
    view->onValueChanged.AddListener([&](Vec2) {
        ++calls;
        if (calls == 1)
            for (int i = 0; i < 64; ++i) made.emplace_back(ui::MakeScrollView(canvas, "Made", {100, 100}, true, false));
        if (calls == 2) engine.DestroyImmediate(made.front()->Owner());
    });
    const Vec2 start = Centre();
    backend.Drag(start, start - Vec2(240, 0), 6);
    backend.RunFrames(30);  // the release, then coasting frames
    EXPECT_GT(calls, 2);
    EXPECT_FALSE(made.front());
    EXPECT_TRUE(made.back());
    EXPECT_EQ(ScrollView::All().size(), 1u + 63u);
}

TEST_F(ScrollTest, VerticalListIgnoresSidewaysDragsForTheOuterList) {
    // A vertical list holding the horizontal one: sideways drags scroll the inner list, up and
    // down drags the outer one.
    ScrollView* outer = ui::MakeScrollView(canvas, "Outer", {800, 800}, false, true);
    outer->content->SetSizeDelta({800, 2000});
    view->Owner()->GetTransform()->SetParent(outer->content->GetTransform(), false);
    view->Rect()->Place({0.5f, 1.f}, {0, -50}, {600, 400});
    backend.Step();
    const Vec2 start = Centre();
    backend.Drag(start, start - Vec2(200, 0), 10);
    backend.RunFrames(12);
    EXPECT_LT(X(), -150.f);
    EXPECT_FLOAT_EQ(outer->content->AnchoredPosition().y, 0.f);

    backend.RunFrames(200);  // coasting and springing back end
    const float x = X();
    backend.Drag(Centre(), Centre() + Vec2(0, 300), 10);
    backend.RunFrames(12);
    EXPECT_FLOAT_EQ(X(), x);
    EXPECT_GT(outer->content->AnchoredPosition().y, 250.f);
}

}  // namespace
}  // namespace pf::uitest
