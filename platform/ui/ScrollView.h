#pragma once
// A scrolled area: the content rect (a direct child of the viewport) moves inside the viewport
// (this object's rect unless set). The pointer drags it once it moved past the UI system's drag
// threshold (the press under the finger is cancelled then); on release it coasts, slowing by
// decelerationRate per second, and springs back (elasticity seconds) when pulled past an end.
// With snapToPages a release settles on a page (a viewport length unless pageSize is set): a
// flick faster than flickSpeed turns one page, a slow release goes to the nearest.
// Runs on unscaled time, so lists scroll in a paused game.
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvent.h"

#include <vector>

namespace pf {

class ScrollView final : public UiBehaviour {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    ScrollView();
    ~ScrollView() override;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    Movement movement = Movement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    bool snapToPages = false;
    Vec2 pageSize{0.f};        // reference units; 0 = the viewport's size on that axis
    float snapTime = 0.1f;     // smoothing time of a snap, seconds
    float flickSpeed = 300.f;  // reference units per second
    UiEvent<Vec2> onValueChanged;  // the normalised position, whenever the content moved

    // 0..1 per axis: x 0 shows the left end, y 0 the bottom end (1 the top).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    Vec2 Velocity() const { return velocity_; }
    void StopMovement();
    bool IsDragging() const { return dragging_; }
    bool IsSnapping() const { return snapping_; }

    // Pages along the snapping axis (horizontal when enabled, else vertical).
    int PageCount() const;
    int CurrentPage() const;
    void ScrollToPage(int page);

    bool TakesDrag(Vec2 direction) const override;
    void OnPotentialDrag(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    // One frame of coasting, springing and snapping; the UI system calls it with unscaled time.
    void Step(float dt);
    static const std::vector<ScrollView*>& All();

private:
    struct Frame {
        UiRect view;       // viewport rect (its local space)
        UiRect content;    // content bounds for the current anchored position, same space
    };
    RectTransform* View() const;
    bool GetFrame(Vec2 position, Frame& out) const;   // false when content/viewport are not ready
    Vec2 OverflowOffset(Vec2 position) const;         // what brings `position` back inside
    void MoveContent(Vec2 position);
    int SnapAxis() const { return horizontal ? 0 : 1; }
    float PageLength(const Frame& f) const;
    float Progress(const Frame& f) const;              // scrolled distance along the snap axis
    Vec2 PositionAtProgress(Vec2 position, float progress) const;
    void SnapFrom(Vec2 position);   // picks the page from the release velocity

    bool dragging_ = false;
    bool snapping_ = false;
    Vec2 velocity_{0.f};
    Vec2 previous_{0.f};
    bool hasPrevious_ = false;
    Vec2 pointerStart_{0.f};
    Vec2 contentStart_{0.f};
    Vec2 snapTarget_{0.f};
};

}  // namespace pf
