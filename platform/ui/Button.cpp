/*
 * Turns pointer events into the pressed state and clicks, ignoring new presses and clicks while
 * the button is not interactable.
 */
#include "platform/ui/Button.h"

namespace pf {

void Button::SetInteractable(bool on) {
    interactable_ = on;
    // Ends a press in progress, so a button disabled under the finger is not left drawn sunk.
    if (!on) pressed_ = false;
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!interactable_) return;
    pressed_ = true;
    inside_ = true;
}

void Button::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEvent&) {
    if (!interactable_ || !IsActiveAndEnabled()) return;
    ++clicks_;
    onClick.Invoke();
}

}  // namespace pf
