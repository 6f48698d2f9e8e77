/*
 * Drives presses, drags and releases through the headless backend and checks which button, slider
 * or listener reacts. Buttons report through click counters, so a test can tell a click that went
 * to the wrong element from one that went nowhere. Input takes effect when a frame runs, so a
 * press and its release each get a Step of their own. The last test needs no pointer and checks
 * the event type for listeners that change the list during a call.
 */
#include "UiTestUtil.h"

#include "platform/input/Input.h"
#include "platform/ui/Slider.h"

#include <cmath>
#include <string>

namespace pf::uitest {
namespace {

using PointerTest = UiTest;

// The callback keeps a reference to `clicks`, so the counter must live for as long as the button
// can be clicked. Buttons made here share one size and default place, so they lie on top of each
// other until a test moves them.
Button* MakeCountingButton(Component* parent, const std::string& name, int& clicks) {
    Button* b = ui::MakeButton(parent, name, {300, 150}, {}, [&clicks] { ++clicks; });
    return b;
}

TEST_F(PointerTest, ClickReachesTheTopMostButtonOnly) {
    Canvas* low = ui::MakeCanvas("Low", 0);
    Canvas* high = ui::MakeCanvas("High", 5);
    int lowClicks = 0, highClicks = 0;
    Button* under = MakeCountingButton(low, "Under", lowClicks);
    Button* over = MakeCountingButton(high, "Over", highClicks);
    over->Rect()->SetAnchoredPosition({100, 0});  // overlapping, not covering

    // `over` is shifted by 100 and `under` is 300 wide, so the centre of `under`, 150 in, is
    // covered, while the point 30 in that is pressed below is not.
    ui::Tap(backend, under->Rect());  // centre of `under` lies under `over`
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    // The uncovered left part of the lower button is still its own.
    backend.Press(ui.ScreenPointOf(under->Rect(), {0.1f, 0.5f}));
    backend.Step();
    backend.Release();
    backend.Step();
    EXPECT_EQ(lowClicks, 1);

    // Sort order, not creation order, decides.
    high->SetSortOrder(-1);
    ui::Tap(backend, under->Rect());
    EXPECT_EQ(lowClicks, 2);
    EXPECT_EQ(highClicks, 1);

    // Within one canvas the later sibling is on top.
    int first = 0, second = 0;
    // The two earlier canvases still have buttons in the same place, so this one needs the highest
    // sort order to get the tap.
    Canvas* same = ui::MakeCanvas("Same", 10);
    Button* a = MakeCountingButton(same, "A", first);
    MakeCountingButton(same, "B", second);
    ui::Tap(backend, a->Rect());
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

// Unwatched headless runs skip the passes that would find nothing to do: presses still hit what
// the frame shows after orders change or elements are switched off.
TEST_F(PointerTest, UnwatchedRunsHitWhatTheFrameShows) {
    // The setting belongs to the whole App, so the destructor resets it however the test ends.
    // Left on, it would change how later tests run.
    struct Unwatched {
        Unwatched() { App::SetSkipUnseenWork(true); }
        ~Unwatched() { App::SetSkipUnseenWork(false); }
    } unwatched;
    Canvas* low = ui::MakeCanvas("Low", 0);
    Canvas* high = ui::MakeCanvas("High", 5);
    int lowClicks = 0, highClicks = 0;
    Button* under = MakeCountingButton(low, "Under", lowClicks);
    Button* over = MakeCountingButton(high, "Over", highClicks);
    over->Rect()->SetAnchoredPosition({100, 0});
    backend.RunFrames(3);

    ui::Tap(backend, under->Rect());
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    high->SetSortOrder(-1);
    backend.RunFrames(2);
    ui::Tap(backend, under->Rect());
    EXPECT_EQ(lowClicks, 1);

    // The high canvas goes back on top first, so the lower button can get this tap only because
    // the covering one is inactive.
    high->SetSortOrder(5);
    over->Owner()->SetActive(false);
    backend.RunFrames(2);
    ui::Tap(backend, under->Rect());
    EXPECT_EQ(lowClicks, 2);

    over->Owner()->SetActive(true);
    // The button is active again, so now the disabled canvas alone has to let the tap through.
    high->SetEnabled(false);
    backend.RunFrames(2);
    ui::Tap(backend, under->Rect());
    EXPECT_EQ(lowClicks, 3);
    EXPECT_EQ(highClicks, 1);
}

// The two counts separate three outcomes: 1, 0 is a normal click, 0, 0 means the top button still
// catches the tap but does not act, and 0, 1 means the tap passes to the button behind. `disable`
// is a plain function pointer, so the lambdas in the table can't capture anything.
struct BlockCase {
    const char* name;
    void (*disable)(Button* top, CanvasGroup* group, Canvas* canvas);
    int topClicks, behindClicks;
};

TEST_F(PointerTest, DisabledButtonsAndGroupsGetNoClick) {
    const BlockCase cases[] = {
        {"enabled", [](Button*, CanvasGroup*, Canvas*) {}, 1, 0},
        {"not interactable: swallows the click", [](Button* b, CanvasGroup*, Canvas*) { b->SetInteractable(false); }, 0, 0},
        {"group not interactable", [](Button*, CanvasGroup* g, Canvas*) { g->interactable = false; }, 0, 0},
        {"group lets the pointer through", [](Button*, CanvasGroup* g, Canvas*) { g->blocksRaycasts = false; }, 0, 1},
        {"button component disabled", [](Button* b, CanvasGroup*, Canvas*) { b->SetEnabled(false); }, 0, 0},
        {"object inactive", [](Button* b, CanvasGroup*, Canvas*) { b->Owner()->SetActive(false); }, 0, 1},
        {"canvas disabled", [](Button*, CanvasGroup*, Canvas* c) { c->SetEnabled(false); }, 0, 1},
        {"group faded out still blocks", [](Button*, CanvasGroup* g, Canvas*) { g->alpha = 0.f; }, 1, 0},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        int top = 0, behind = 0;
        Canvas* back = ui::MakeCanvas("Back", 0);
        Button* behindButton = MakeCountingButton(back, "Behind", behind);
        Canvas* front = ui::MakeCanvas("Front", 1);
        GameObject* popup = ui::MakeObject("Popup", front);
        // The popup fills its canvas, so a button centred in it lands exactly over the one behind.
        popup->GetComponent<RectTransform>()->Stretch();
        auto* group = popup->AddComponent<CanvasGroup>();
        Button* topButton = MakeCountingButton(popup->GetComponent<RectTransform>(), "Top", top);
        c.disable(topButton, group, front);
        // The tap aims at the rear button because its rect stays active in every case, while the
        // top one may be switched off.
        ui::Tap(backend, behindButton->Rect());
        EXPECT_EQ(top, c.topClicks);
        EXPECT_EQ(behind, c.behindClicks);
        // Both canvases must go before the iteration ends: their buttons refer to `top` and
        // `behind`, which are locals of this loop body, and leftover buttons would mix with those
        // of the next case.
        engine.DestroyImmediate(back->Owner());
        engine.DestroyImmediate(front->Owner());
    }
}

TEST_F(PointerTest, ReleasingElsewhereDoesNotClick) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    int clicks = 0;
    Button* b = MakeCountingButton(canvas, "B", clicks);
    backend.Press(ui.ScreenPointOf(b->Rect()));
    backend.Step();
    EXPECT_TRUE(b->IsPressed());
    backend.MoveTo(Vec2(100, 100));
    backend.Step();
    EXPECT_FALSE(b->IsPressed());  // off the button: drawn raised again
    backend.Release();
    backend.Step();
    EXPECT_EQ(clicks, 0);

    // Sliding off and back on before releasing still clicks.
    backend.Press(ui.ScreenPointOf(b->Rect()));
    backend.Step();
    backend.MoveTo(Vec2(100, 100));
    backend.Step();
    // This is another point on the button than the one pressed. What counts is that the release
    // happens over the button where the press began.
    backend.MoveTo(ui.ScreenPointOf(b->Rect(), {0.8f, 0.5f}));
    backend.Step();
    backend.Release();
    backend.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, LabelGraphicsPassThePressToTheirButton) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    int clicks = 0;
    Button* b = MakeCountingButton(canvas, "B", clicks);
    Image* icon = ui::MakeIcon(b, "★", {60, 60});
    icon->raycastTarget = true;  // the icon catches the pointer: the press still goes to the button
    // The tap hits the icon, which has no click handling of its own here, and the press goes up to
    // the button that is its parent.
    ui::Tap(backend, icon->Rect());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, PointerOverUiOnlyDuringGesturesOnUi) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    int clicks = 0;
    Button* b = MakeCountingButton(canvas, "B", clicks);
    EXPECT_FALSE(ui.IsPointerOverUi());
    backend.Press(ui.ScreenPointOf(b->Rect()));
    backend.Step();
    EXPECT_TRUE(ui::IsPointerOverUi());
    // Whether the pointer counts as over the UI is settled where the press lands, so leaving the
    // button does not change it before the gesture ends.
    backend.MoveTo(Vec2(50, 50));  // still the same gesture
    backend.Step();
    EXPECT_TRUE(ui::IsPointerOverUi());
    backend.Release();
    backend.Step();
    EXPECT_TRUE(ui::IsPointerOverUi());  // the release frame belongs to the gesture
    backend.Step();
    EXPECT_FALSE(ui::IsPointerOverUi());

    backend.Press(Vec2(50, 50));  // on the game, not the UI
    backend.Step();
    EXPECT_FALSE(ui::IsPointerOverUi());
    backend.Release();
    backend.Step();
    // The canvas covers this point too, but an empty canvas area is no hit, so the result is null.
    EXPECT_EQ(ui.HitTest(Vec2(50, 50)), nullptr);
    EXPECT_EQ(ui.HitTest(ui.ScreenPointOf(b->Rect())), b->Rect());
}

TEST_F(PointerTest, SliderFollowsPressAndDrag) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    Slider* slider = ui::MakeSlider(canvas, "Volume", {400, 40}, 0.f, 10.f, 5.f);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    backend.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 5.f);

    // The slider is 400 wide for values 0 to 10, so 100 px in gives 2.5 and 300 px in gives 7.5.
    // The 30 px upward leave the 40 px high slider, yet the drag goes on, and only the sideways
    // part counts.
    ui::DragOn(backend, slider->Rect(), Vec2(200, 30), 4, {0.25f, 0.5f});  // 100 px in to 300 px in
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-3f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.front(), 2.5f, 1e-3f);  // the press itself set the value
    EXPECT_NEAR(changes.back(), 7.5f, 1e-3f);

    // Past the end clamps; whole numbers round.
    slider->SetWholeNumbers(true);
    // Starts 240 px in and ends 160 px before the left end, which clamps to 0.
    ui::DragOn(backend, slider->Rect(), Vec2(-400, 0), 4, {0.6f, 0.5f});
    EXPECT_FLOAT_EQ(slider->Value(), 0.f);
    // A drag of no length is a plain press: 0.33 of the range is 3.3, which rounds to 3.
    ui::DragOn(backend, slider->Rect(), Vec2(0, 0), 1, {0.33f, 0.5f});
    EXPECT_FLOAT_EQ(slider->Value(), 3.f);

    // The fill and the handle follow the value.
    backend.Step();
    // 3 of 10 on a width of 400 is 120 px, for the fill's width and for the handle's distance from
    // the left edge alike.
    EXPECT_NEAR(slider->Rect()->GetTransform()->Find("Fill")->Owner()->GetComponent<RectTransform>()->Size().x, 120.f, 0.01f);
    const Vec2 handle = slider->Rect()->GetTransform()->Find("Handle")->Owner()->GetComponent<RectTransform>()->ScreenPosition();
    EXPECT_NEAR(handle.x, slider->Rect()->ScreenRect().min.x + 120.f, 0.01f);

    slider->interactable = false;
    ui::DragOn(backend, slider->Rect(), Vec2(100, 0), 2);
    EXPECT_FLOAT_EQ(slider->Value(), 3.f);
}

// A reversed range is swapped to 0..10 and the start value 20 is then clamped to 10. NaN has no
// place in the range, and a comparison with it is false, so it needs its own handling: it ends as
// 0, the minimum here.
TEST_F(PointerTest, SliderRejectsBadValues) {
    Canvas* canvas = ui::MakeCanvas("Canvas");
    Slider* slider = ui::MakeSlider(canvas, "S", {400, 40}, 10.f, 0.f, 20.f);  // reversed range
    EXPECT_FLOAT_EQ(slider->MinValue(), 0.f);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 10.f);
    EXPECT_FLOAT_EQ(slider->Value(), 10.f);
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->Value(), 0.f);
}

TEST_F(PointerTest, ListenersMayChangeTheListWhileItRuns) {
    UiEvent<> event;
    int a = 0, b = 0;
    uint32_t idA = 0;
    // The listener captures idA by reference, because its id exists only once AddListener has
    // returned. It is read later, when Invoke runs the listener.
    idA = event.AddListener([&] {
        ++a;
        event.RemoveListener(idA);
        // The listener still uses its captures after removing itself, so the event has to keep a
        // running callback alive until it returns.
        event.AddListener([&] { ++b; });
    });
    event.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // added during the call: runs from the next one
    event.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The first listener is gone and ran once, so it added just one successor.
    EXPECT_EQ(event.ListenerCount(), 1u);
}

}  // namespace
}  // namespace pf::uitest
