/*
 * Scrolls a content rect by rewriting its anchored position. The drag handlers move it directly
 * and record where the gesture began, while Step, run once a frame, measures the drag speed and,
 * after release, snaps, springs or coasts with it. Both sides share velocity_, dragging_ and
 * snapping_, and both end in MoveContent, which raises the change event. The geometry goes through
 * GetFrame, which works out the content bounds for a position before it is applied, so limits and
 * pages can be tested first.
 */
#include "platform/ui/ScrollView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {
// A function-local static is built on first use, so it exists before the first view registers,
// even one created during static initialisation.
std::vector<ScrollView*>& Registry() {
    static std::vector<ScrollView*> all;
    return all;
}

// Critically damped approach of `target` that keeps `velocity` between calls, without overshoot.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True once the result has reached or passed the target from the side it started on; it then
    // lands exactly there and stops.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = 0.f;
    }
    return out;
}

// Distance shown for a pull of `overStretch` past an end: it grows ever slower.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // Stays below viewSize however long the pull: with a view of 1000, a pull of 1000 shows about
    // 355.
    return (1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize * (overStretch < 0.f ? -1.f : 1.f);
}
}  // namespace

ScrollView::ScrollView() { Registry().push_back(this); }
ScrollView::~ScrollView() { std::erase(Registry(), this); }
const std::vector<ScrollView*>& ScrollView::All() { return Registry(); }

RectTransform* ScrollView::View() const { return viewport ? viewport.Get() : Rect(); }

bool ScrollView::GetFrame(Vec2 position, Frame& out) const {
    const RectTransform* vp = View();
    const RectTransform* c = content.Get();
    if (!vp || !c || !vp->IsLaidOut()) return false;
    // The bounds below apply the content's anchors to the viewport's rect, which holds only for a
    // direct child. The static flag is shared by all views, so the error is logged once.
    if (c->GetTransform()->Parent() != vp->GetTransform()) {
        static bool warned = false;
        if (!warned) Log::Error("ui: a scroll view's content must be a direct child of its viewport");
        warned = true;
        return false;
    }
    const UiRect view = vp->LocalRect();
    const Vec2 vs = view.Size();
    const Vec2 aMin = view.min + c->AnchorMin() * vs;
    const Vec2 aMax = view.min + c->AnchorMax() * vs;
    const Vec2 size = aMax - aMin + c->SizeDelta();
    const Vec2 pivot = c->Pivot();
    const Vec2 at = aMin + (aMax - aMin) * pivot + position;
    UiRect b{at - pivot * size, at + (Vec2(1.f) - pivot) * size};
    // Content smaller than the view behaves as view-sized, grown about its pivot.
    for (int i = 0; i < 2; ++i) {
        // Content 300 high in a view of 500 with its pivot at the top has an excess of 200, all
        // added below, so it stays pinned to the top with nothing to scroll.
        const float excess = vs[i] - size[i];
        if (excess > 0.f) {
            b.min[i] -= excess * pivot[i];
            b.max[i] += excess * (1.f - pivot[i]);
        }
    }
    out.view = view;
    out.content = b;
    return true;
}

// GetFrame never returns content smaller than the view, so at most one end per axis can show a
// gap. The result is the shift that closes it, zero on disabled axes.
Vec2 ScrollView::OverflowOffset(Vec2 position) const {
    Frame f;
    Vec2 off(0.f);
    if (!GetFrame(position, f)) return off;
    const bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        if (f.content.min[i] > f.view.min[i] + 1e-3f) off[i] = f.view.min[i] - f.content.min[i];
        else if (f.content.max[i] < f.view.max[i] - 1e-3f) off[i] = f.view.max[i] - f.content.max[i];
    }
    return off;
}

void ScrollView::MoveContent(Vec2 position) {
    RectTransform* c = content.Get();
    // An unchanged position returns early, so a view at rest raises no event although Step calls
    // this each frame.
    if (!c || c->AnchoredPosition() == position) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke(NormalizedPosition());
}

Vec2 ScrollView::NormalizedPosition() const {
    const RectTransform* c = content.Get();
    Frame f;
    Vec2 n(0.f);
    if (!c || !GetFrame(c->AnchoredPosition(), f)) return n;
    for (int i = 0; i < 2; ++i) {
        const float hidden = f.content.Size()[i] - f.view.Size()[i];
        if (hidden > 1e-3f) n[i] = (f.view.min[i] - f.content.min[i]) / hidden;
    }
    return n;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    RectTransform* c = content.Get();
    Frame f;
    if (!c || !GetFrame(c->AnchoredPosition(), f)) return;
    Vec2 pos = c->AnchoredPosition();
    for (int i = 0; i < 2; ++i) {
        const float hidden = f.content.Size()[i] - f.view.Size()[i];
        if (hidden <= 1e-3f) continue;
        // With 600 hidden, a position of 0.25 puts the content's lower edge 150 before the view's.
        const float wantMin = f.view.min[i] - std::clamp(position[i], 0.f, 1.f) * hidden;
        pos[i] += wantMin - f.content.min[i];
    }
    velocity_ = Vec2(0.f);
    snapping_ = false;
    MoveContent(pos);
    // Keeps the jump from being read as pointer speed by the next Step during a drag.
    previous_ = pos;
}

void ScrollView::StopMovement() {
    velocity_ = Vec2(0.f);
    snapping_ = false;
}

bool ScrollView::TakesDrag(Vec2 d) const {
    if (d == Vec2(0.f)) return horizontal || vertical;
    return (horizontal && std::fabs(d.x) >= std::fabs(d.y)) || (vertical && std::fabs(d.y) >= std::fabs(d.x));
}

void ScrollView::OnPotentialDrag(const PointerEvent&) {
    // A touch stops the coasting; a snap keeps going so the list never rests between pages.
    velocity_ = Vec2(0.f);
    if (!snapToPages) snapping_ = false;
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    const RectTransform* vp = View();
    const RectTransform* c = content.Get();
    // Returning here does not set dragging_, so a gesture that could not be anchored is ignored by
    // OnDrag and OnEndDrag.
    if (!vp || !c || !vp->ScreenToLocal(e.pressPosition, pointerStart_)) return;
    contentStart_ = c->AnchoredPosition();
    dragging_ = true;
    snapping_ = false;
    velocity_ = Vec2(0.f);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    const RectTransform* vp = View();
    RectTransform* c = content.Get();
    Vec2 local;
    Frame f;
    if (!dragging_ || !vp || !c || !vp->ScreenToLocal(e.position, local) || !GetFrame(c->AnchoredPosition(), f)) return;
    const Vec2 current = c->AnchoredPosition();
    // Measured from the start of the gesture instead of added up per event, so the rubber-band
    // reduction below does not accumulate.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    if (!horizontal) pos.x = current.x;
    if (!vertical) pos.y = current.y;
    const Vec2 off = OverflowOffset(pos);
    if (movement == Movement::Clamped) {
        pos += off;
    } else if (movement == Movement::Elastic) {
        // The correction to the end is applied in full, then part of the pull is given back: 100
        // past the end of a 1000 view shows as about 52.
        for (int i = 0; i < 2; ++i)
            if (off[i] != 0.f) pos[i] += off[i] - RubberDelta(off[i], f.view.Size()[i]);
    }
    MoveContent(pos);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    if (!dragging_) return;
    dragging_ = false;
    if (snapToPages)
        if (const RectTransform* c = content.Get()) SnapFrom(c->AnchoredPosition());
}

float ScrollView::PageLength(const Frame& f) const {
    const int a = SnapAxis();
    return pageSize[a] > 0.f ? pageSize[a] : f.view.Size()[a];
}

float ScrollView::Progress(const Frame& f) const {
    // Grows as content moves left or up, so page 0 is the left end of a horizontal list and the
    // top of a vertical one.
    return SnapAxis() == 0 ? f.view.min.x - f.content.min.x : f.content.max.y - f.view.max.y;
}

Vec2 ScrollView::PositionAtProgress(Vec2 position, float progress) const {
    Frame f;
    if (!GetFrame(position, f)) return position;
    const float change = progress - Progress(f);
    if (SnapAxis() == 0) position.x -= change;
    else position.y += change;
    return position;
}

int ScrollView::PageCount() const {
    const RectTransform* c = content.Get();
    Frame f;
    if (!c || !GetFrame(c->AnchoredPosition(), f)) return 1;
    const int a = SnapAxis();
    const float page = PageLength(f);
    const float hidden = std::max(0.f, f.content.Size()[a] - f.view.Size()[a]);
    // Content of 2500 in a view of 1000 hides 1500, or 1.5 pages, giving 3 pages in all. The small
    // subtraction stops rounding noise from adding an empty page.
    return page > 0.f ? 1 + std::max(0, int(std::ceil(hidden / page - 1e-3f))) : 1;
}

int ScrollView::CurrentPage() const {
    const RectTransform* c = content.Get();
    Frame f;
    if (!c || !GetFrame(c->AnchoredPosition(), f)) return 0;
    const float page = PageLength(f);
    if (page <= 0.f) return 0;
    return std::clamp(int(std::lround(Progress(f) / page)), 0, PageCount() - 1);
}

void ScrollView::ScrollToPage(int page) {
    const RectTransform* c = content.Get();
    Frame f;
    if (!c || !GetFrame(c->AnchoredPosition(), f)) return;
    const int a = SnapAxis();
    const float length = PageLength(f);
    const float hidden = std::max(0.f, f.content.Size()[a] - f.view.Size()[a]);
    page = std::clamp(page, 0, PageCount() - 1);
    // The last page may be short: in a list hiding 1500 with pages of 1000, page 2 rests at 1500,
    // not 2000. Nothing moves yet; Step travels to the target.
    snapTarget_ = PositionAtProgress(c->AnchoredPosition(), std::min(float(page) * length, hidden));
    snapping_ = true;
}

void ScrollView::SnapFrom(Vec2 position) {
    Frame f;
    if (!GetFrame(position, f)) return;
    const float length = PageLength(f);
    if (length <= 0.f) return;
    const float page = Progress(f) / length;
    // Speed along the scrolled distance: content moving left (or up) turns pages forward.
    const float forward = SnapAxis() == 0 ? -velocity_.x : velocity_.y;
    int target = int(std::lround(page));
    // From 1.3 a forward flick goes to page 2 and a backward one to page 1. The tolerance counts
    // 1.9999 as page 2, so a flick from there reaches 3; ScrollToPage clamps the result.
    if (forward > flickSpeed) target = int(std::floor(page + 1e-3f)) + 1;
    else if (forward < -flickSpeed) target = int(std::ceil(page - 1e-3f)) - 1;
    ScrollToPage(target);
}

// While dragging, this just samples the speed, as OnDrag has already moved the content. Otherwise
// a snap takes precedence over springing and coasting.
void ScrollView::Step(float dt) {
    RectTransform* c = content.Get();
    Frame f;
    if (!c || dt <= 0.f || !GetFrame(c->AnchoredPosition(), f)) return;
    Vec2 pos = c->AnchoredPosition();
    const bool axes[2] = {horizontal, vertical};
    if (!dragging_) {
        if (snapping_) {
            bool arrived = true;
            for (int i = 0; i < 2; ++i) {
                if (!axes[i]) continue;
                pos[i] = SmoothDamp(pos[i], snapTarget_[i], velocity_[i], snapTime, dt);
                // Within half a unit on each enabled axis counts as arrived; the exact target is
                // then written so no remainder is left.
                arrived = arrived && std::fabs(pos[i] - snapTarget_[i]) < 0.5f;
            }
            if (arrived) {
                for (int i = 0; i < 2; ++i)
                    if (axes[i]) pos[i] = snapTarget_[i];
                velocity_ = Vec2(0.f);
                snapping_ = false;
            }
        } else {
            const Vec2 off = OverflowOffset(pos);
            for (int i = 0; i < 2; ++i) {
                float& v = velocity_[i];
                if (!axes[i]) {
                    v = 0.f;
                } else if (movement == Movement::Elastic && off[i] != 0.f) {
                    // The velocity carries over from coasting, so content that runs past an end
                    // slows into the spring instead of stopping dead.
                    pos[i] = SmoothDamp(pos[i], pos[i] + off[i], v, elasticity, dt);
                    if (std::fabs(v) < 1.f) v = 0.f;
                } else if (inertia) {
                    // Raising the rate to dt makes the slowdown independent of frame rate: at
                    // 0.135, 13.5% of the speed is left after one second.
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1.f) v = 0.f;
                    pos[i] += v * dt;
                } else {
                    v = 0.f;
                }
            }
            if (movement == Movement::Clamped) {
                // Checked again after the move, so a coast that crosses an end is put back in the
                // same frame and loses its speed on that axis.
                const Vec2 back = OverflowOffset(pos);
                for (int i = 0; i < 2; ++i)
                    if (back[i] != 0.f) velocity_[i] = 0.f;
                pos += back;
            }
        }
    } else if (inertia && hasPrevious_) {
        const Vec2 now = (pos - previous_) / dt;
        // Blends in about a sixth of the new speed per frame at 60 fps, which smooths jitter and
        // lets the speed fade while the pointer is held still.
        velocity_ = glm::mix(velocity_, now, std::min(1.f, dt * 10.f));
    }
    MoveContent(pos);
    previous_ = pos;
    hasPrevious_ = true;
}

}  // namespace pf
