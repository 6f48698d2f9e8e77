#pragma once
// The UI system: lays out and draws every canvas and routes the primary pointer to UI elements.
// Register it AFTER the InputSystem (it reads the latched pointer in BeginFrame) and BEFORE the
// RenderSystem (its Render() clears Draw2D and submits this frame's quads, which the renderer
// then draws). The constructor makes it the current instance; the destructor leaves the engine.
//
// Pointer routing: a press goes to the top-most raycast target under the pointer (highest canvas
// sortOrder, then the one drawn last) and bubbles up to the first ancestor that takes presses
// (a button, a slider). Releasing over the same element clicks it. Moving further than
// dragThreshold reference units hands the gesture to the nearest scroll view above the element
// (one scrolling that way first) and cancels the click. Canvas groups with interactable off stop
// presses below them, with blocksRaycasts off let the pointer through.
#include "platform/core/Engine.h"
#include "platform/ui/UiPass.h"

namespace pf {

class ScrollView;
class UiBehaviour;

class UiSystem final : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Current();
    static UiSystem* CurrentOrNull();

    void BeginFrame() override;
    void Render() override;

    // Brings layouts and the hit list up to date now (code that reads rects right after building).
    void Refresh();
    // The top-most element the pointer would hit at `pixel`, or null.
    RectTransform* HitTest(Vec2 pixel);
    // True during a pointer gesture that began on a UI element (and in the frame it ends): the
    // game ignores such touches. False while the pointer is up.
    bool IsPointerOverUi() const { return overUi_; }
    // The screen pixel of a point of `element` (normalised, 0.5/0.5 = centre), layouts refreshed.
    Vec2 ScreenPointOf(RectTransform* element, Vec2 normalized = Vec2(0.5f));

    float dragThreshold = 10.f;  // reference units

    // Rect layouts computed so far (layouts are redone only for what changed).
    uint64_t LayoutCount() const { return pass_.LayoutCount(); }

private:
    struct Gesture {
        bool active = false;
        bool dragging = false;
        bool overUi = false;
        bool interactable = true;
        float scale = 1.f;
        Vec2 pressPosition{0.f};
        Vec2 lastPosition{0.f};
        Ref<RectTransform> hit;
        Ref<UiBehaviour> press;
        // The press taker's RectTransform, read again when the UI structure moves.
        RectTransform* pressRect = nullptr;
        uint64_t pressRectVersion = 0;
        Ref<UiBehaviour> drag;
    };
    // `target`: what the pointer hit as the frame began (null: nothing).
    void Press(Vec2 pixel, const UiPass::Target* target);
    void Move(Vec2 pixel);
    void Release(Vec2 pixel, const UiPass::Target* target);
    PointerEvent Event(Vec2 pixel) const;
    template <class Pred> UiBehaviour* FindUp(RectTransform* from, Pred pred);
    // FindUp(first), or when nothing takes that, FindUp(second): in one walk.
    template <class First, class Second> UiBehaviour* FindUpEither(RectTransform* from, First first, Second second);
    RectTransform* PressRect(UiBehaviour& press);

    UiPass pass_;
    Gesture gesture_;
    // Handlers called from a walk may add or remove scroll views and behaviours: walk copies
    // (kept between frames so the walk allocates nothing once warmed up).
    std::vector<Ref<ScrollView>> scrolling_;
    std::vector<Ref<UiBehaviour>> touched_;
    bool overUi_ = false;
};

namespace ui {
// False when there is no UI system.
bool IsPointerOverUi();
}  // namespace ui

}  // namespace pf
