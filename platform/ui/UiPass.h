#pragma once
// One pass of the UI system over every canvas: lays out what changed (dirty rects, moved
// transforms, resized screens), updates screen transforms and then, when asked, submits the
// quads. After a pass, Pick finds the top-most raycast target under a pixel. Used by UiSystem;
// nothing else needs it.
//
// Unwatched headless runs lay out by touched paths only, to the same rects a walk over
// everything gives: a rect is touched by its setters and by moves of its Transform (or one
// above, or a new parent), and its parents with it. A layout group's object is visited every
// pass (the group reads its children's state); a child switched off with something left to lay
// out is parked and touched again when it is switched on; UI components or rects made or
// destroyed make the next pass walk everything. A pass finds nothing to do at all when the last
// one left every shown canvas settled and nothing was touched or switched since.
#include "platform/ui/Graphic.h"

#include <vector>

namespace pf {

class UiPass {
public:
    struct Target {
        RectTransform* rect;
        Canvas* canvas;
        Vec4 clip;           // screen clip the target was drawn under
        bool interactable;   // every canvas group above allows it
    };

    enum class Mode {
        kLayout,  // rects only
        kDraw,    // rects and this frame's quads
    };
    void Run(Mode mode);
    // The top-most raycast target under `pixel` (highest canvas, then drawn last) as the last
    // pass left the UI; false when there is none. It walks the drawing order backwards and stops
    // at the first hit, so the whole tree is seen only when nothing is hit.
    bool Pick(Vec2 pixel, Target& out);
    // Number of rect layouts computed by the passes so far (tests check layouts are not redone).
    uint64_t LayoutCount() const { return layouts_; }

private:
    struct State {
        Vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
        Vec2 offset{0.f};
        Vec3 tint{1.f};
        float alpha = 1.f;
        bool interactable = true;
        bool blocks = true;
    };
    // Run's work, when there is any: kept out of line so that an idle Run stays small.
    [[gnu::noinline]] void RunPass(Mode mode);
    // Every canvas in drawing order (sortOrder, then creation).
    void SortCanvases();
    static bool Shown(const Canvas& c);
    // The canvas's RectTransform, or null (logged once).
    static RectTransform* RootOf(Canvas& canvas);
    void LayOutCanvas(Canvas& canvas, Vec2 screen);
    void Visit(RectTransform& rt, const RectTransform& parent);
    // Recomputes rt's rect in its parent; `adopt` takes the pivot place from the Transform (it
    // was moved from outside). Sets `moved` when the pivot's place changed.
    void Layout(RectTransform& rt, const RectTransform& parent, bool adopt, bool& moved);
    // The layout group, then the children that changed (all of them when visiting everything).
    void Finish(RectTransform& rt);
    // Canvas group, button state, graphic (drawn) and mask, then the children.
    void Gather(RectTransform& rt, State st);
    // Gather's order backwards: the children last to first, then rt itself.
    bool PickIn(RectTransform& rt, State st, Vec2 pixel, Target& out);
    // Both walks: rt's canvas group and button state apply to rt and below (returns the pressed
    // face's offset); its face offset and mask apply below it.
    Vec2 Enter(RectTransform& rt, State& st) const;
    static void Below(RectTransform& rt, State& st, Vec2 face);
    // A child both walks go into.
    static bool Walked(const RectTransform::Kid& kid);
    // Brings rt's list of child RectTransforms up to date.
    static void SyncKids(RectTransform& rt);

    std::vector<Canvas*> order_;
    uint64_t sortedParts_ = 0;   // the UI structure and canvas orders order_ was sorted for
    uint64_t sortedOrders_ = ~uint64_t(0);
    Canvas* canvas_ = nullptr;
    float scale_ = 1.f;
    bool draw_ = false;
    bool ran_ = false;  // the last pass laid out (a screen of no size shows nothing)
    // The last pass that did its work left no shown canvas touched; the counts it saw.
    bool settled_ = false;
    Vec2 settledScreen_{0.f};
    uint64_t settledTouches_ = 0;
    uint64_t settledActivity_ = 0;
    bool everything_ = true;  // this pass visits every rect, touched or not
    uint64_t layouts_ = 0;
    uint64_t seenParts_ = 0;  // the UI structure version the last pass saw
    std::vector<Ref<RectTransform>> parked_;
    uint64_t parkedActivity_ = ~uint64_t(0);  // the switch count parked_ was last checked at
};

}  // namespace pf
