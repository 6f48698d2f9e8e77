#pragma once
// A screen-space UI root. Its rect covers the screen in reference units: the scale factor is
// min(screen width / 1080, screen height / 1920), so the whole 1080×1920 reference stays visible
// on any screen and the extra length of a wider or taller screen goes to the rect (layouts
// anchored to the edges follow the edges). Canvases draw and take the pointer in sortOrder
// (higher on top; equal orders in creation order). A canvas is a root: one placed under another
// canvas's tree still covers the screen on its own and is left out of its parent's drawing.
// The canvas sets its Transform to the screen centre and its scale, so Transform positions of the
// UI objects below are screen pixels — as long as the canvas object itself has no moved parent.
#include "platform/ui/UiBehaviour.h"

#include <vector>

namespace pf {

class Canvas final : public UiBehaviour {
public:
    static constexpr float kReferenceWidth = 1080.f;
    static constexpr float kReferenceHeight = 1920.f;

    Canvas();
    ~Canvas() override;

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) {
        if (order != sortOrder_) ++orders_;
        sortOrder_ = order;
    }

    // Screen pixels per reference unit, and the rect size in reference units (last refresh).
    float ScaleFactor() const { return scale_; }
    Vec2 Size() const { return size_; }
    // The scale and size a screen of `pixels` gives.
    static float ScaleFor(Vec2 pixels);

    // Every canvas alive, in creation order.
    static const std::vector<Canvas*>& All();
    // Moves whenever a canvas's sortOrder changes (made or destroyed ones move the UI structure).
    static uint64_t OrderVersion() { return orders_; }

private:
    friend class UiPass;
    int sortOrder_ = 0;
    float scale_ = 1.f;
    Vec2 size_{kReferenceWidth, kReferenceHeight};
    Vec2 screen_{0.f};
    RectTransform* root_ = nullptr;  // its RectTransform, looked up again when the UI structure moves
    uint64_t rootVersion_ = 0;
    static inline uint64_t orders_ = 0;
};

}  // namespace pf
