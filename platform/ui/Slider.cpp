/*
 * Passes every new value through Clean, then UpdateVisuals, then the listeners, so a handler sees
 * the fill and handle already in place. A change of range or rounding sends the stored value down
 * the same path.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace pf {

float Slider::Clean(float value) const {
    // NaN would pass through clamp unchanged and then compare unequal to itself, notifying on
    // every set. Infinities land on min_ as well, even positive ones.
    if (!std::isfinite(value)) value = min_;
    value = std::clamp(value, min_, max_);
    return wholeNumbers_ ? std::round(value) : value;
}

void Slider::SetRange(float min, float max) {
    if (max < min) std::swap(min, max);
    min_ = min;
    max_ = max;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    SetValue(value_);
}

void Slider::SetValue(float value) {
    const float v = Clean(value);
    // The visuals are refreshed even for an equal value, as the range may have changed: 5 moves
    // from 0.5 to 0.25 when 0..10 becomes 0..20.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clean(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fill_.Get()) {
        fill->SetAnchors(Vec2(0.f, fill->AnchorMin().y), Vec2(t, fill->AnchorMax().y));
    }
    if (RectTransform* handle = handle_.Get()) {
        handle->SetAnchors(Vec2(t, handle->AnchorMin().y), Vec2(t, handle->AnchorMax().y));
    }
}

void Slider::SetFromPointer(Vec2 pixel) {
    RectTransform* track = track_ ? track_.Get() : Rect();
    Vec2 local;
    if (!track || !track->ScreenToLocal(pixel, local)) return;
    const UiRect r = track->LocalRect();
    if (r.Size().x <= 0.f) return;
    // With a track from -100 to 100, local x 50 gives 150 / 200 = 0.75.
    SetNormalizedValue(std::clamp((local.x - r.min.x) / r.Size().x, 0.f, 1.f));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (interactable) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (interactable) SetFromPointer(e.position);
}

}  // namespace pf
