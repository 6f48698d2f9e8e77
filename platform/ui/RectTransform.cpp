/*
 * Keeps a UI rect's anchor parameters and the flags that tell a layout pass what moved. The
 * parameter setters end in Dirty, which flags the rect's own layout and then climbs the parent
 * chain, so a changed rect can be found from the root down. Transform changes arrive through a
 * watcher attached by WatchNewcomers and join the same climb. The screen queries only read the
 * stored rect_ and world_, so they answer for the last layout rather than for parameters set
 * since. ReadParts caches the object's UI components under the structure version it read them at.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

namespace pf {
namespace {
// Reports whether the field changed, so a setter given the value it already holds dirties nothing.
// The comparison is exact: a tiny float difference counts as a change, and a NaN component does
// every time.
template <class T>
bool Assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

// Which of the UI parts a component type is: the answers depend on the type alone, so they are
// read once per dynamic type (as ComponentCast keeps them, but all seven kinds in one look-up).
struct PartKinds {
    bool ui = false, canvas = false, graphic = false, group = false, mask = false, layout = false, button = false;
};

// Direct-mapped memo: the top six bits of the multiplied type address pick one of 64 slots, and a
// colliding type simply overwrites the slot. Use the returned reference before the next call,
// which may refill it. `c` must not be null, as typeid dereferences it.
const PartKinds& KindsOf(Component* c) {
    struct Slot {
        const std::type_info* type = nullptr;
        PartKinds kinds;
    };
    constexpr unsigned kSlots = 64;
    static thread_local Slot memo[kSlots];
    const std::type_info* type = &typeid(*c);
    Slot& slot = memo[unsigned((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 58) & (kSlots - 1)];
    if (slot.type != type) {
        slot.type = type;
        slot.kinds.ui = dynamic_cast<UiBehaviour*>(c) != nullptr;
        slot.kinds.canvas = dynamic_cast<Canvas*>(c) != nullptr;
        slot.kinds.graphic = dynamic_cast<Graphic*>(c) != nullptr;
        slot.kinds.group = dynamic_cast<CanvasGroup*>(c) != nullptr;
        slot.kinds.mask = dynamic_cast<RectMask*>(c) != nullptr;
        slot.kinds.layout = dynamic_cast<LayoutGroup*>(c) != nullptr;
        slot.kinds.button = dynamic_cast<Button*>(c) != nullptr;
    }
    return slot.kinds;
}
}  // namespace

RectTransform::RectTransform() {
    UiBehaviour::BumpStructure();
    Newcomers().push_back(this);
}

RectTransform::~RectTransform() {
    UiBehaviour::BumpStructure();
    // A rect is either watching or still in the newcomers list, so exactly one of the two holds a
    // pointer to it that must go.
    if (watching_) GetTransform()->RemoveWatcher(&watch_);
    else std::erase(Newcomers(), this);
}

std::vector<RectTransform*>& RectTransform::Newcomers() {
    static std::vector<RectTransform*> list;
    return list;
}

// Every rect hears its Transform from the first pass on, laid out or not (one switched off or
// on a hidden canvas may be moved or given a new parent before it shows).
void RectTransform::WatchNewcomers() {
    auto& list = Newcomers();
    for (RectTransform* r : list) {
        Transform* tf = r->GetTransform();
        r->parentSeen_ = tf->Parent();
        tf->AddWatcher(&r->watch_);
        r->watching_ = true;
    }
    list.clear();
}

// Flags this rect for its own layout; the ancestors only get touched_, as a path down to it.
void RectTransform::Dirty() {
    layoutDirty_ = true;
    Touch();
}

// The cached parent rect needs both keys: the parent pointer catches a move in the hierarchy, the
// version catches a RectTransform added to or removed from the same parent. Returns null when the
// direct parent has none, which ends the climb there.
RectTransform* RectTransform::Above() {
    const Transform* up = GetTransform()->Parent();
    if (up != upOf_ || upVersion_ != UiBehaviour::StructureVersion()) {
        up_ = up ? up->Owner()->GetComponent<RectTransform>() : nullptr;
        upOf_ = up;
        upVersion_ = UiBehaviour::StructureVersion();
    }
    return up_;
}

// Relies on the ancestors of a touched rect being touched too, so a second touch can stop at once.
void RectTransform::Touch() {
    if (touched_) return;
    touched_ = true;
    ++touches_;
    TouchParents();
}

void RectTransform::TouchParents() {
    ++touches_;
    // Stops at the first flagged ancestor, since the ones above it were flagged along with it.
    for (RectTransform* r = Above(); r && !r->touched_; r = r->Above()) r->touched_ = true;
}

void RectTransform::TransformChanged() {
    // A new parent's path was never flagged for this rect, flagged or not.
    if (Transform* up = GetTransform()->Parent(); up != parentSeen_) {
        parentSeen_ = up;
        touched_ = true;
        TouchParents();  // counts the touch
        return;
    }
    Touch();
}

void RectTransform::MarkLayoutDirty() { Dirty(); }

void RectTransform::SetAnchorMin(Vec2 v) {
    if (Assign(anchorMin_, v)) Dirty();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (Assign(anchorMax_, v)) Dirty();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}
void RectTransform::SetPivot(Vec2 v) {
    if (Assign(pivot_, v)) Dirty();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (Assign(anchoredPosition_, v)) Dirty();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (Assign(sizeDelta_, v)) Dirty();
}
// The size counts on top of the anchor span: with anchors 0 to 1 in a parent 1000 wide, a size of
// 800 stores -200. It uses the current anchors and the last known parent size, so set the anchors
// first.
void RectTransform::SetSize(Vec2 size) { SetSizeDelta(size - (anchorMax_ - anchorMin_) * parentSize_); }

Vec2 RectTransform::OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vec2 RectTransform::OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1.f) - pivot_); }

// Inverse of OffsetMin and OffsetMax for the current pivot: offsets -40 and 60 with pivot 0.5 give
// size 100 and position 10.
void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    const Vec2 size = offsetMax - offsetMin;
    SetSizeDelta(size);
    SetAnchoredPosition(offsetMin + size * pivot_);
}

// Margins are left, bottom, right, top, positive inwards; the last two are negated because offsets
// grow right and up.
void RectTransform::Stretch(Vec4 margins) {
    SetAnchors(Vec2(0.f), Vec2(1.f));
    SetOffsets(Vec2(margins.x, margins.y), Vec2(-margins.z, -margins.w));
}

// The pivot follows the anchor, so anchor (1, 1) with position (-20, -20) puts the top-right
// corner 20 units inside the parent's. With both anchors equal, sizeDelta is the size itself.
void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    SetAnchors(anchor, anchor);
    SetPivot(anchor);
    SetAnchoredPosition(position);
    SetSizeDelta(size);
}

// Leaves the pivot alone, and repeating the same values dirties nothing.
void RectTransform::Drive(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
    SetAnchors(anchorMin, anchorMax);
    SetAnchoredPosition(anchoredPosition);
    SetSizeDelta(sizeDelta);
}

// Order is bottom-left, top-left, top-right, bottom-right before any rotation.
void RectTransform::ScreenCorners(Vec2 out[4]) const {
    const Vec2 local[4] = {rect_.min, Vec2(rect_.min.x, rect_.max.y), rect_.max, Vec2(rect_.max.x, rect_.min.y)};
    for (int i = 0; i < 4; ++i) out[i] = Vec2(world_ * glm::vec3(local[i], 1.f));
}

// Axis-aligned bounds of the four corners, so a rotated rect reports more than it covers.
UiRect RectTransform::ScreenRect() const {
    Vec2 c[4];
    ScreenCorners(c);
    UiRect r{c[0], c[0]};
    for (int i = 1; i < 4; ++i) {
        r.min = glm::min(r.min, c[i]);
        r.max = glm::max(r.max, c[i]);
    }
    return r;
}

Vec2 RectTransform::ScreenPosition() const { return Vec2(world_[2]); }

Vec2 RectTransform::ScreenPoint(Vec2 normalized) const {
    const Vec2 local = rect_.min + rect_.Size() * normalized;
    return Vec2(world_ * glm::vec3(local, 1.f));
}

bool RectTransform::ScreenToLocal(Vec2 pixel, Vec2& local) const {
    const float det = world_[0][0] * world_[1][1] - world_[1][0] * world_[0][1];
    // A rect scaled to nothing has no inverse; `local` is then left unset. Under uniform scale the
    // determinant is the scale squared, so the cut-off lies near 1e-6.
    if (std::fabs(det) < 1e-12f) return false;
    local = Vec2(glm::inverse(world_) * glm::vec3(pixel, 1.f));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 pixel) const {
    Vec2 local;
    // The order matters: `local` is read only once ScreenToLocal has filled it.
    return laidOut_ && ScreenToLocal(pixel, local) && rect_.Contains(local);
}

const RectTransform::Parts& RectTransform::ReadParts() {
    partsVersion_ = UiBehaviour::StructureVersion();
    parts_.behaviours.clear();
    parts_.canvas = nullptr;
    parts_.graphic = nullptr;
    parts_.group = nullptr;
    parts_.mask = nullptr;
    parts_.layout = nullptr;
    parts_.button = nullptr;
    // Every structure change re-reads every rect's parts: the kinds are kept per type.
    for (const auto& c : Owner()->Components()) {
        if (!c) continue;
        const PartKinds& kinds = KindsOf(c.get());
        // Must precede the static_cast, which is valid only for components derived from
        // UiBehaviour.
        if (!kinds.ui) continue;
        auto* b = static_cast<UiBehaviour*>(c.get());
        // Skipped before the picks below, so a dying component cannot hide a live one of the same
        // kind.
        if (b->IsDestroyPending()) continue;
        parts_.behaviours.push_back(b);
        // The first of each kind counts, as one object holds one graphic, one group...
        if (!parts_.canvas && kinds.canvas) parts_.canvas = static_cast<Canvas*>(b);
        if (!parts_.graphic && kinds.graphic) parts_.graphic = static_cast<Graphic*>(b);
        if (!parts_.group && kinds.group) parts_.group = static_cast<CanvasGroup*>(b);
        if (!parts_.mask && kinds.mask) parts_.mask = static_cast<RectMask*>(b);
        if (!parts_.layout && kinds.layout) parts_.layout = static_cast<LayoutGroup*>(b);
        if (!parts_.button && kinds.button) parts_.button = static_cast<Button*>(b);
    }
    return parts_;
}

}  // namespace pf
