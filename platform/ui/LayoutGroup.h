#pragma once
// Base of the layouts that place their children (rows, columns, grids). A layout drives its
// active children's anchors (to its top-left corner), positions and, where it controls them,
// sizes: what the children set themselves is overwritten. With fitWidth / fitHeight the layout
// also sizes its own rect to what the children need (a scroll view's content, a badge row).
// The UI system runs the layout during its refresh, before laying out the children, so children
// added, removed or switched on or off are placed the same frame: a pass of comparisons over
// the children, rects being recomputed only where a value changed. Children keep their pivots,
// so scale animations still run about their centres.
#include "platform/ui/Align.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

#include <vector>

namespace pf {

struct Padding {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
};

class LayoutGroup : public UiBehaviour {
public:
    Padding padding;
    Align childAlignment = Align::UpperLeft;
    bool fitWidth = false;
    bool fitHeight = false;

    // What the active children need, padding included, in reference units.
    virtual Vec2 PreferredSize(RectTransform& self) = 0;
    // Places the active children inside `self`'s current rect.
    virtual void Arrange(RectTransform& self) = 0;

protected:
    // Active children with a RectTransform, in sibling order (reuses a scratch list).
    const std::vector<RectTransform*>& Children(RectTransform& self);
    // A child's size before this layout sets it: a fitting layout's preferred size, else the size
    // its own parameters give.
    static Vec2 ChildSize(RectTransform& child);
    // Puts `child` at `topLeft` (x right, y down from the padding-less top-left corner of the
    // parent) with `size`.
    static void Place(RectTransform& child, Vec2 topLeft, Vec2 size);

private:
    std::vector<RectTransform*> scratch_;
};

}  // namespace pf
