#pragma once
// A clickable element. Pointer down on it (or on any graphic below it) presses it; releasing over
// it clicks, unless the gesture became a drag (a scroll view took it). While pressed and under the
// pointer, its face and everything below sink pressDepth reference units and darken; a button
// that is not interactable is drawn with disabledShade and never clicks (it still catches the
// pointer, so nothing behind it clicks either).
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvent.h"

namespace pf {

class Button final : public UiBehaviour {
public:
    UiEvent<> onClick;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Pressed and the pointer still over it: drawn sunk.
    bool IsPressed() const { return pressed_ && inside_; }
    int ClickCount() const { return clicks_; }

    float pressDepth = 4.f;
    float pressedShade = 0.85f;
    Vec3 disabledShade{0.6f};

    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPressHover(bool inside) override { inside_ = inside; }
    void OnPressCanceled() override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
    int clicks_ = 0;
};

}  // namespace pf
