#pragma once
// Base of every UI component. The UI system asks it which pointer events it takes and delivers
// them; events bubble from the element under the pointer up to the first ancestor that takes them.
#include "platform/core/Component.h"
#include "platform/ui/PointerEvent.h"

#include <cstdint>

namespace pf {

class RectTransform;

class UiBehaviour : public Behaviour {
public:
    UiBehaviour();
    ~UiBehaviour() override;

    // The RectTransform of this object (null when it has none).
    RectTransform* Rect() const;

    // Press: down, up and click (buttons, sliders). A press taker stops the bubbling even when it
    // is not interactable, so a disabled button never clicks what lies behind it.
    virtual bool TakesPress() const { return false; }
    // Drag: scroll views (after the pointer moved past the drag threshold) and sliders (at once).
    virtual bool TakesDrag(Vec2 /*direction*/) const { return false; }
    virtual bool DragsAtOnce() const { return false; }

    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    // Every frame of a press: whether the pointer is still over the press taker.
    virtual void OnPressHover(bool /*inside*/) {}
    // A drag took the gesture from this press taker; no click follows.
    virtual void OnPressCanceled() {}
    // The pointer went down somewhere inside a drag taker (a scroll view stops coasting).
    virtual void OnPotentialDrag(const PointerEvent& /*e*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}

    // Bumped whenever a UI component or RectTransform is made or destroyed: RectTransforms re-read
    // their object's components when it moves, instead of searching them every frame.
    static uint64_t StructureVersion() { return structure_; }
    static void BumpStructure() { ++structure_; }

private:
    static inline uint64_t structure_ = 1;
};

}  // namespace pf
