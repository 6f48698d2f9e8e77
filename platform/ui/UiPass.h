#pragma once
// One pass of the UI system over every canvas: lays out what changed (dirty rects, moved
// transforms, resized screens), updates screen transforms and then, when asked, lists the
// raycast targets in drawing order and submits the quads. Used by UiSystem; nothing else needs it.
//
// Unwatched headless runs lay out by touched paths only, to the same rects a walk over
// everything gives: a rect is touched by its setters and by moves of its Transform (or one
// above, or a new parent), and its parents with it. A layout group's object is visited every
// pass (the group reads its children's state); a child switched off with something left to lay
// out is parked and touched again when it is switched on; UI components or rects made or
// destroyed make the next pass walk everything.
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
        kLayout,   // rects only; the target list is left empty
        kTargets,  // rects and the target list
        kDraw,     // rects, targets and this frame's quads
    };
    void Run(Mode mode);
    // The top-most target under `pixel` (highest canvas, then drawn last), or null.
    const Target* HitTest(Vec2 pixel) const;
    const std::vector<Target>& Targets() const { return targets_; }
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
    // The canvas's RectTransform, or null (logged once).
    static RectTransform* RootOf(Canvas& canvas);
    void LayOutCanvas(Canvas& canvas, Vec2 screen);
    void Visit(RectTransform& rt, const RectTransform& parent);
    // Recomputes rt's rect in its parent; `adopt` takes the pivot place from the Transform (it
    // was moved from outside). Sets `moved` when the pivot's place changed.
    void Layout(RectTransform& rt, const RectTransform& parent, bool adopt, bool& moved);
    // The layout group, then the children that changed (all of them when visiting everything).
    void Finish(RectTransform& rt);
    // Canvas group, button state, graphic (listed, drawn) and mask, then the children.
    void Gather(RectTransform& rt, State st);
    // Brings rt's list of child RectTransforms up to date.
    static void SyncKids(RectTransform& rt);

    std::vector<Canvas*> order_;
    std::vector<Target> targets_;
    Canvas* canvas_ = nullptr;
    float scale_ = 1.f;
    bool draw_ = false;
    bool collect_ = false;
    bool everything_ = true;  // this pass visits every rect, touched or not
    uint64_t layouts_ = 0;
    uint64_t seenParts_ = 0;  // the UI structure version the last pass saw
    std::vector<Ref<RectTransform>> parked_;
};

}  // namespace pf
