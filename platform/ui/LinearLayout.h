#pragma once
// Children one after another along an axis (RowLayout: left to right, ColumnLayout: top to
// bottom) with spacing, inside the padding, aligned by childAlignment. With controlChildWidth /
// controlChildHeight the layout sets that size: along the axis the children share the free
// length equally, across it they fill it.
#include "platform/ui/LayoutGroup.h"

namespace pf {

class LinearLayout : public LayoutGroup {
public:
    float spacing = 0.f;
    bool controlChildWidth = false;
    bool controlChildHeight = false;

    Vec2 PreferredSize(RectTransform& self) override;
    void Arrange(RectTransform& self) override;

protected:
    explicit LinearLayout(int axis) : axis_(axis) {}

private:
    // Sizes of the children for an inner area of `inner` (negative: not known, keep their own).
    void Measure(RectTransform& self, Vec2 inner);
    int axis_;  // 0 = row, 1 = column
    std::vector<Vec2> sizes_;
};

}  // namespace pf
