#pragma once
// The rect of a UI object, laid out inside its parent's rect:
//   anchors are fractions of the parent rect (anchorMin bottom-left, anchorMax top-right);
//   size = (anchorMax - anchorMin) × parent size + sizeDelta;
//   the pivot (a fraction of this rect) sits at lerp(anchorMin, anchorMax, pivot) + anchoredPosition.
// Units are the canvas's reference units (1080×1920 fills a 9:16 screen). Scale and rotation come
// from the object's Transform and apply about the pivot, to this rect and everything below it, so
// a scale tween on a button or a pop-up shows. The layout writes the pivot's place into the
// Transform's local position; moving that position from outside (a tween) moves the rect.
//
// Computed values (Size, screen rects) are current after the UI system's refresh, which runs in
// the render step, at the start of frames with a press or a touch held on an element, and on
// UiSystem::Refresh().
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiBehaviour.h"

#include <glm/mat3x3.hpp>
#include <vector>

namespace pf {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class RectMask;
class Button;

struct UiRect {
    Vec2 min{0.f}, max{0.f};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

class RectTransform final : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Sets sizeDelta so the rect gets `size` in the parent's rect as of the last refresh (with
    // equal anchors this is SetSizeDelta).
    void SetSize(Vec2 size);
    // Edges relative to the anchors: offsetMin = bottom-left corner minus the anchorMin point,
    // offsetMax = top-right corner minus the anchorMax point.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Fills the parent rect, less margins (left, bottom, right, top).
    void Stretch(Vec4 margins = Vec4(0.f));
    // Point anchors at `anchor` with the pivot there too, at `position` with `size`.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);

    // --- results of the last refresh ---
    Vec2 Size() const { return rect_.Size(); }
    UiRect LocalRect() const { return rect_; }        // about the pivot, reference units
    Vec2 LocalPivotPosition() const { return localPivot_; }  // in the parent's rect space
    const glm::mat3& LocalToScreen() const { return world_; }
    // Corners on screen (pixels, origin bottom-left): bottom-left, top-left, top-right, bottom-right.
    void ScreenCorners(Vec2 out[4]) const;
    UiRect ScreenRect() const;                        // bounds of the corners
    Vec2 ScreenPosition() const;                      // the pivot on screen
    Vec2 ScreenPoint(Vec2 normalized) const;          // (0,0) bottom-left .. (1,1) top-right
    bool ContainsScreenPoint(Vec2 pixel) const;
    // Screen pixel to this rect's local space; false when the rect is collapsed (scale 0).
    bool ScreenToLocal(Vec2 pixel, Vec2& local) const;
    Canvas* GetCanvas() const { return canvas_; }
    float CanvasScale() const { return canvasScale_; }
    bool IsLaidOut() const { return laidOut_; }

    // Parameters changed by hand in a way the setters cannot see (e.g. a custom layout).
    void MarkLayoutDirty();

    // Changes each time the local rect (size or pivot offset) changes; unique across rects.
    uint64_t RectVersion() const { return rectVersion_; }

private:
    friend class UiPass;
    friend class UiSystem;
    friend class LayoutGroup;

    // The UI components on this object, re-read when the structure version moves.
    struct Parts {
        Canvas* canvas = nullptr;
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        LayoutGroup* layout = nullptr;
        Button* button = nullptr;
        std::vector<UiBehaviour*> behaviours;
    };
    const Parts& GetParts() { return partsVersion_ == UiBehaviour::StructureVersion() ? parts_ : ReadParts(); }
    const Parts& ReadParts();
    // Child transforms with their RectTransform (null when a child has none).
    struct Kid {
        Transform* transform = nullptr;
        RectTransform* rect = nullptr;
    };

    // Layout-group side: sets the values only when they differ.
    void Drive(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta);
    // A parameter changed: this rect is laid out again at the next refresh.
    void Dirty();
    // Flags this rect and the ones above it up to the first flagged one: a refresh that lays out
    // only what changed walks down the flagged paths (see UiPass).
    void Touch();
    void TouchParents();
    RectTransform* Above();
    // The Transform, or one above it, moved or changed parents.
    void TransformChanged();
    // Hears the Transform (a member, so that RectTransform stays a plain Component to cast to).
    struct Watch final : TransformWatcher {
        explicit Watch(RectTransform* r) : rect(r) {}
        void OnTransformChanged(Transform&) override { rect->TransformChanged(); }
        RectTransform* rect;
    };
    // Moves whenever a rect is newly touched: no move, no touched rect left unseen.
    static inline uint64_t touches_ = 0;
    // Rects made since the last pass, not yet watching their Transforms.
    static std::vector<RectTransform*>& Newcomers();
    static void WatchNewcomers();

    Vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    Vec2 anchoredPosition_{0.f}, sizeDelta_{100.f};

    UiRect rect_;
    Vec2 localPivot_{0.f};
    Vec2 parentSize_{0.f};
    glm::mat3 world_{1.f};
    Vec2 writtenLocal_{0.f};
    Quat seenRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 seenScale_{1.f};
    // The local matrix and the place and pose it was made from.
    glm::mat3 local_{1.f};
    Vec2 localAt_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    bool localKept_ = false;
    Canvas* canvas_ = nullptr;
    float canvasScale_ = 1.f;
    uint64_t rectVersion_ = 0;       // values from one counter, so a new parent never matches
    uint64_t worldVersion_ = 0;
    uint64_t seenParentRect_ = 0;
    uint64_t seenParentWorld_ = 0;
    bool layoutDirty_ = true;
    bool laidOut_ = false;
    bool touched_ = true;    // this rect or one below may have changed since the last pass
    bool watching_ = false;  // this Transform's moves are heard
    bool parked_ = false;    // switched off with changes still to lay out (see UiPass)
    Transform* parentSeen_ = nullptr;
    Watch watch_{this};
    // The parent's RectTransform, kept while the parent and the UI structure stay the same.
    RectTransform* up_ = nullptr;
    const Transform* upOf_ = nullptr;
    uint64_t upVersion_ = 0;

    uint64_t partsVersion_ = 0;
    uint64_t kidsVersion_ = 0;
    Parts parts_;
    std::vector<Kid> kids_;
};

}  // namespace pf
