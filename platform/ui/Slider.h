#pragma once
// A horizontal value picker: pressing anywhere on it sets the value under the pointer, dragging
// follows the pointer (at once, no drag threshold). The fill rect is stretched from the left edge
// to the value, the handle rect's anchors follow the value. Values run left (min) to right (max).
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvent.h"

namespace pf {

class Slider final : public UiBehaviour {
public:
    UiEvent<float> onValueChanged;
    bool interactable = true;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    float Value() const { return value_; }
    // A range with max < min is swapped; the value is clamped into it.
    void SetRange(float min, float max);
    void SetValue(float value);                 // clamps (and rounds with wholeNumbers); notifies on change
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);

    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);
    // The rect the pointer maps onto (default: this object's rect).
    void SetTrackRect(RectTransform* track) { track_ = track; }

    bool TakesPress() const override { return true; }
    bool TakesDrag(Vec2) const override { return true; }
    bool DragsAtOnce() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnCreate() override { UpdateVisuals(); }

private:
    float Clean(float value) const;
    void SetFromPointer(Vec2 pixel);
    void UpdateVisuals();

    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    bool wholeNumbers_ = false;
    Ref<RectTransform> fill_, handle_, track_;
};

}  // namespace pf
