/*
 * Turns the latched pointer into press, drag, hover and click calls on UI behaviours, and runs the
 * layout and draw pass. BeginFrame hit-tests first, then goes through Press, Move and Release in
 * that order. The three share one Gesture: Press records the hit and the press taker, Move may
 * hand the touch to a drag taker, and Release ends it. Handlers may destroy elements, so the
 * gesture keeps them as Refs and resolves them again at later steps.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"

#include <cstdlib>

namespace pf {
namespace {
UiSystem* g_current = nullptr;
}  // namespace

UiSystem::UiSystem() {
    if (g_current) Log::Error("a second UiSystem replaces the first");
    g_current = this;
}

UiSystem::~UiSystem() {
    if (Engine::Exists()) Engine::Current().RemoveSystem(this);
    // Cleared only while it still names this instance: once B has replaced A, destroying A leaves
    // B current.
    if (g_current == this) g_current = nullptr;
}

UiSystem& UiSystem::Current() {
    if (!g_current) {
        Log::Error("no UiSystem exists");
        std::abort();
    }
    return *g_current;
}

UiSystem* UiSystem::CurrentOrNull() { return g_current; }

bool ui::IsPointerOverUi() { return g_current && g_current->IsPointerOverUi(); }

void UiSystem::Refresh() { pass_.Run(UiPass::Mode::kLayout); }

RectTransform* UiSystem::HitTest(Vec2 pixel) {
    // Pick answers from the last pass, so the layout has to be brought up to date first.
    pass_.Run(UiPass::Mode::kLayout);
    UiPass::Target t;
    return pass_.Pick(pixel, t) ? t.rect : nullptr;
}

Vec2 UiSystem::ScreenPointOf(RectTransform* element, Vec2 normalized) {
    pass_.Run(UiPass::Mode::kLayout);
    // A null element gives pixel (0, 0), which the caller can't tell from a real point there.
    return element ? element->ScreenPoint(normalized) : Vec2(0.f);
}

void UiSystem::Render() {
    // Runs in both modes, so a layout-only frame doesn't keep the quads of the frame before.
    Draw2D::Clear();
    // Unwatched headless runs only keep the rects current.
    pass_.Run(App::SkipsUnseenWork() ? UiPass::Mode::kLayout : UiPass::Mode::kDraw);
}

// Climbs from `from` itself and returns the first enabled behaviour that passes. The canvas's own
// object is still checked, but nothing above it; an object without a RectTransform also ends the
// climb.
template <class Pred>
UiBehaviour* UiSystem::FindUp(RectTransform* from, Pred pred) {
    for (Transform* t = from ? from->GetTransform() : nullptr; t; t = t->Parent()) {
        auto* rt = t->Owner()->GetComponent<RectTransform>();
        if (!rt) break;
        const auto& parts = rt->GetParts();
        for (UiBehaviour* b : parts.behaviours)
            if (b->Enabled() && !b->IsDestroyPending() && pred(b)) return b;
        if (parts.canvas) break;
    }
    return nullptr;
}

// A match for `first` wins even when it sits higher than a match for `second`. With an inner list
// that passes only `second` and an outer one that passes `first`, the inner becomes the fallback,
// the climb goes on and the outer is returned.
template <class First, class Second>
UiBehaviour* UiSystem::FindUpEither(RectTransform* from, First first, Second second) {
    UiBehaviour* fallback = nullptr;
    for (Transform* t = from ? from->GetTransform() : nullptr; t; t = t->Parent()) {
        auto* rt = t->Owner()->GetComponent<RectTransform>();
        if (!rt) break;
        const auto& parts = rt->GetParts();
        for (UiBehaviour* b : parts.behaviours) {
            if (!b->Enabled() || b->IsDestroyPending()) continue;
            if (first(b)) return b;
            if (!fallback && second(b)) fallback = b;
        }
        if (parts.canvas) break;
    }
    return fallback;
}

PointerEvent UiSystem::Event(Vec2 pixel) const {
    PointerEvent e;
    e.position = pixel;
    e.pressPosition = gesture_.pressPosition;
    e.delta = pixel - gesture_.lastPosition;
    e.canvasScale = gesture_.scale;
    return e;
}

void UiSystem::BeginFrame() {
    const bool down = Input::GetPointerDown();
    const bool held = Input::GetPointer();
    const bool up = Input::GetPointerUp();
    const Vec2 pixel = Input::PointerPosition();
    // A touch that began on no element (the run's steering finger) needs no targets until it
    // lifts and presses again: its moves and release reach nothing.
    const bool onElement = gesture_.active && (gesture_.hit || gesture_.press || gesture_.drag);
    // Presses and the release of a pressed element hit-test, all against the UI as the frame
    // begins (before any handler runs); a held touch only follows its element's rect.
    const bool releasing = gesture_.active && gesture_.press && (up || !held);
    const bool unended = down && gesture_.active && gesture_.press;  // a press we never saw end
    if (down || releasing || onElement) pass_.Run(UiPass::Mode::kLayout);
    UiPass::Target here, before;
    // A press and release within one frame share this pick, so a quick tap can still click.
    const bool hitHere = (down || releasing) && pass_.Pick(pixel, here);
    const bool hitBefore = unended && pass_.Pick(gesture_.lastPosition, before);

    if (down) {
        // The old gesture must end before Press resets it, or its taker would get no OnPointerUp.
        // It ends at its last known position, not at the new press.
        if (gesture_.active) Release(gesture_.lastPosition, hitBefore ? &before : nullptr);
        Press(pixel, hitHere ? &here : nullptr);
    }
    if (gesture_.active && (held || up)) Move(pixel);
    // Taken before Release clears `active`, so it stays true in the frame the gesture ends and
    // drops in the next.
    overUi_ = gesture_.active && gesture_.overUi;
    // Testing `held` as well ends a gesture whose release was not reported.
    if (gesture_.active && (up || !held)) Release(pixel, hitHere ? &here : nullptr);

    const auto& views = ScrollView::All();
    if (views.empty()) return;
    const float dt = Engine::Current().Clock().unscaledDeltaTime;
    scrolling_.assign(views.begin(), views.end());
    for (const Ref<ScrollView>& ref : scrolling_)
        if (ScrollView* view = ref.Get(); view && view->IsActiveAndEnabled() && !view->IsDestroyPending()) view->Step(dt);
    scrolling_.clear();
}

void UiSystem::Press(Vec2 pixel, const UiPass::Target* target) {
    gesture_ = Gesture{};
    gesture_.active = true;
    gesture_.pressPosition = pixel;
    gesture_.lastPosition = pixel;
    if (!target) return;
    gesture_.overUi = true;
    gesture_.hit = target->rect;
    gesture_.interactable = target->interactable;
    gesture_.scale = target->canvas->ScaleFactor();
    const PointerEvent e = Event(pixel);

    // Every drag taker above learns of the touch (a coasting list stops under the finger).
    for (Transform* t = target->rect->GetTransform(); t; t = t->Parent()) {
        auto* rt = t->Owner()->GetComponent<RectTransform>();
        if (!rt) break;
        const bool top = rt->GetParts().canvas != nullptr;
        touched_.assign(rt->GetParts().behaviours.begin(), rt->GetParts().behaviours.end());
        for (const Ref<UiBehaviour>& ref : touched_)
            if (UiBehaviour* b = ref.Get();
                b && b->Enabled() && !b->IsDestroyPending() && !b->DragsAtOnce() && b->TakesDrag(Vec2(0.f)))
                b->OnPotentialDrag(e);
        touched_.clear();
        if (top) break;
    }

    // With interactable off there is no press taker, but `hit` stays set, so Move can still start
    // a drag from this element.
    UiBehaviour* press = FindUp(target->rect, [](UiBehaviour* b) { return b->TakesPress(); });
    if (!press || !gesture_.interactable) return;
    gesture_.press = press;
    press->OnPointerDown(e);
    if (press->DragsAtOnce() && gesture_.press) {
        gesture_.drag = press;
        gesture_.dragging = true;
        press->OnBeginDrag(e);
    }
}

void UiSystem::Move(Vec2 pixel) {
    // Built before lastPosition moves on, or the delta would be zero: from x 100 to 112 it is 12.
    const PointerEvent e = Event(pixel);
    gesture_.lastPosition = pixel;
    if (gesture_.dragging) {
        if (UiBehaviour* d = gesture_.drag.Get()) d->OnDrag(e);
    } else if (RectTransform* hit = gesture_.hit.Get()) {
        const Vec2 moved = pixel - gesture_.pressPosition;
        // The threshold scales with the canvas: 10 units at scale 2 need more than 20 pixels, and
        // exactly 20 starts nothing.
        if (glm::length(moved) > dragThreshold * gesture_.scale) {
            // Prefers a taker of this movement, then one that accepts a zero drag. Those that drag
            // at once are left out, as they start in Press.
            UiBehaviour* d = FindUpEither(
                hit, [&](UiBehaviour* b) { return !b->DragsAtOnce() && b->TakesDrag(moved); },
                [](UiBehaviour* b) { return !b->DragsAtOnce() && b->TakesDrag(Vec2(0.f)); });
            if (d) {
                if (UiBehaviour* p = gesture_.press.Get()) p->OnPressCanceled();
                // With the press taker dropped, Release sends it neither OnPointerUp nor a click.
                gesture_.press.Reset();
                gesture_.drag = d;
                gesture_.dragging = true;
                d->OnBeginDrag(e);
                d->OnDrag(e);
            }
        }
    }
    // A press taker that drags at once keeps both roles, and gets OnDrag instead of hover calls.
    if (UiBehaviour* p = gesture_.press.Get(); p && !gesture_.dragging) {
        RectTransform* rt = PressRect(*p);
        p->OnPressHover(rt && rt->ContainsScreenPoint(pixel));
    }
}

RectTransform* UiSystem::PressRect(UiBehaviour& press) {
    // Held frames ask every frame; a RectTransform made or destroyed moves the version.
    if (gesture_.pressRectVersion != UiBehaviour::StructureVersion()) {
        gesture_.pressRect = press.Rect();
        gesture_.pressRectVersion = UiBehaviour::StructureVersion();
    }
    return gesture_.pressRect;
}

void UiSystem::Release(Vec2 pixel, const UiPass::Target* t) {
    const PointerEvent e = Event(pixel);
    const bool dragged = gesture_.dragging;
    if (dragged)
        if (UiBehaviour* d = gesture_.drag.Get()) d->OnEndDrag(e);
    if (UiBehaviour* p = gesture_.press.Get()) {
        p->OnPointerUp(e);
        // A click needs the release over the pressed element (or something inside it).
        RectTransform* pressed = p->Rect();
        // A press that was itself the drag, such as a slider, gets OnPointerUp but no click. A
        // null `t` means the release hit nothing, so no click either.
        if (!(dragged && gesture_.drag == p) && t && pressed && p->IsActiveAndEnabled() &&
            (t->rect == pressed || t->rect->GetTransform()->IsChildOf(pressed->GetTransform())))
            p->OnPointerClick(e);
    }
    // Cleared last, so the handlers above still run within an active gesture. The Refs stay set
    // until the next Press, which is why BeginFrame tests `active` before them.
    gesture_.active = false;
    gesture_.dragging = false;
}

}  // namespace pf
