#pragma once
// One pass of the UI system over every canvas: lays out what changed (dirty rects, moved
// transforms, resized screens), updates screen transforms, lists the raycast targets in drawing
// order and, when drawing, submits the quads. Used by UiSystem; nothing else needs it.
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

    void Run(bool draw);
    // The top-most target under `pixel` (highest canvas, then drawn last), or null.
    const Target* HitTest(Vec2 pixel) const;
    const std::vector<Target>& Targets() const { return targets_; }
    // Number of rect layouts computed by the passes so far (tests check layouts are not redone).
    uint64_t LayoutCount() const { return layouts_; }

private:
    struct State {
        glm::mat3 world{1.f};
        Vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
        Vec2 offset{0.f};
        Vec3 tint{1.f};
        float alpha = 1.f;
        bool interactable = true;
        bool blocks = true;
    };
    void VisitCanvas(Canvas& canvas);
    void Visit(RectTransform& rt, const RectTransform& parent, const State& parentState);
    // Recomputes rt's rect in its parent; `adopt` takes the pivot place from the Transform (it
    // was moved from outside). Sets `moved` when the pivot's place changed.
    void Layout(RectTransform& rt, const RectTransform& parent, bool adopt, bool& moved);
    // Layout group, canvas group, button state, graphic, mask, then the children.
    void Finish(RectTransform& rt, State& st);

    std::vector<Canvas*> order_;
    std::vector<Target> targets_;
    Canvas* canvas_ = nullptr;
    float scale_ = 1.f;
    bool draw_ = false;
    uint64_t layouts_ = 0;
};

}  // namespace pf
