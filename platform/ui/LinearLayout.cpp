/*
 * Measures the children into sizes_, then either adds the sizes up (PreferredSize) or turns them
 * into positions (Arrange). Both refill sizes_ through Measure before reading it, and both index
 * vectors by axis_, so one code path serves rows and columns.
 */
#include "platform/ui/LinearLayout.h"

#include <algorithm>

namespace pf {

void LinearLayout::Measure(RectTransform& self, Vec2 inner) {
    const auto& kids = Children(self);
    sizes_.clear();
    const int a = axis_, b = 1 - axis_;
    const bool control[2] = {controlChildWidth, controlChildHeight};
    // Three children in a length of 320 with spacing 10 get (320 - 20) / 3 = 100 each.
    const float share = kids.empty() ? 0.f : (inner[a] - spacing * float(kids.size() - 1)) / float(kids.size());
    for (RectTransform* kid : kids) {
        Vec2 s = ChildSize(*kid);
        if (control[a] && inner[a] >= 0.f) s[a] = std::max(0.f, share);
        if (control[b] && inner[b] >= 0.f) s[b] = std::max(0.f, inner[b]);
        sizes_.push_back(s);
    }
}

Vec2 LinearLayout::PreferredSize(RectTransform& self) {
    Measure(self, Vec2(-1.f));
    const int a = axis_, b = 1 - axis_;
    Vec2 want(0.f);
    for (const Vec2& s : sizes_) {
        want[a] += s[a];
        want[b] = std::max(want[b], s[b]);
    }
    if (!sizes_.empty()) want[a] += spacing * float(sizes_.size() - 1);
    return want + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void LinearLayout::Arrange(RectTransform& self) {
    const Vec2 inner = self.Size() - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    // Clamped because Measure takes a negative length as unknown and would let controlled children
    // keep their own size.
    Measure(self, glm::max(inner, Vec2(0.f)));
    const auto& kids = Children(self);
    const int a = axis_, b = 1 - axis_;
    float total = 0.f;
    for (const Vec2& s : sizes_) total += s[a];
    if (!sizes_.empty()) total += spacing * float(sizes_.size() - 1);
    // Alignment as distance from the top-left: x grows right, y grows down.
    const Vec2 f = AlignFraction(childAlignment);
    const Vec2 along(f.x, 1.f - f.y);
    // When the children are longer than the inner area this goes negative, so they spill out
    // according to the alignment.
    float cursor = (inner[a] - total) * along[a];
    const Vec2 start(padding.left, padding.top);
    for (size_t i = 0; i < kids.size(); ++i) {
        const Vec2 s = sizes_[i];
        Vec2 at;
        at[a] = start[a] + cursor;
        at[b] = start[b] + (inner[b] - s[b]) * along[b];
        Place(*kids[i], at, s);
        cursor += s[a] + spacing;
    }
}

}  // namespace pf
