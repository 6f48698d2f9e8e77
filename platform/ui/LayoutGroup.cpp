/*
 * Gathers the children a layout works on, works out the size each asks for and writes the chosen
 * place back through RectTransform::Drive.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"

namespace pf {

// Returns scratch_ itself, so calling it again on the same layout refills the list an earlier
// reference points to.
const std::vector<RectTransform*>& LayoutGroup::Children(RectTransform& self) {
    scratch_.clear();
    for (Transform* t : self.GetTransform()->Children()) {
        GameObject* go = t->Owner();
        if (!go->ActiveSelf() || go->IsDestroyPending()) continue;
        if (auto* rt = go->GetComponent<RectTransform>()) scratch_.push_back(rt);
    }
    return scratch_;
}

Vec2 LayoutGroup::ChildSize(RectTransform& child) {
    Vec2 size = child.SizeDelta() + (child.AnchorMax() - child.AnchorMin()) * child.parentSize_;
    const auto& parts = child.GetParts();
    if (LayoutGroup* inner = parts.layout; inner && inner->Enabled() && (inner->fitWidth || inner->fitHeight)) {
        const Vec2 want = inner->PreferredSize(child);
        if (inner->fitWidth) size.x = want.x;
        if (inner->fitHeight) size.y = want.y;
    }
    return size;
}

void LayoutGroup::Place(RectTransform& child, Vec2 topLeft, Vec2 size) {
    const Vec2 pivot = child.Pivot();
    // Anchored y grows upwards, hence the minus: a 100x40 child with a centred pivot at (10, 20)
    // gets (60, -40).
    const Vec2 position(topLeft.x + pivot.x * size.x, -(topLeft.y + (1.f - pivot.y) * size.y));
    child.Drive(Vec2(0.f, 1.f), Vec2(0.f, 1.f), position, size);
}

}  // namespace pf
