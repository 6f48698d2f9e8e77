#include "platform/ui/UiPass.h"

#include "platform/core/ActivityVersion.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/MatrixProduct.h"
#include "platform/ui/RectMask.h"

#include <algorithm>
#include <cstring>

namespace pf {
namespace {
// One counter serves all rects, so a child moved to another parent cannot find the same number
// there by chance, as it could with a counter per rect.
uint64_t g_version = 0;
uint64_t NextVersion() { return ++g_version; }

Vec4 Intersect(Vec4 a, Vec4 b) { return Vec4(glm::max(Vec2(a), Vec2(b)), glm::min(Vec2(a.z, a.w), Vec2(b.z, b.w))); }

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

glm::mat3 LocalMatrix(Vec2 position, const Quat& rotation, const Vec3& scale) {
    // The 3D rotation seen from the front: a turn about Y narrows the rect like a card flip.
    const glm::mat3 r = glm::mat3_cast(rotation);
    // Only x and y of the turned axes are kept, with no perspective: 60 degrees about Y at scale 1
    // leaves ax.x = 0.5, half the width.
    const Vec3 ax = r * Vec3(scale.x, 0.f, 0.f);
    const Vec3 ay = r * Vec3(0.f, scale.y, 0.f);
    return glm::mat3(Vec3(ax.x, ax.y, 0.f), Vec3(ay.x, ay.y, 0.f), Vec3(position, 1.f));
}
}  // namespace

void UiPass::Run(Mode mode) {
    // The last pass left every shown canvas settled, and since then no rect was touched, nothing
    // was switched on or off, the UI structure stayed and the screen kept its size: this pass
    // would find nothing to do. Most passes are such; they return before the work's set-up.
    if (mode == Mode::kLayout && settled_ && RectTransform::touches_ == settledTouches_ &&
        ActivityVersion() == settledActivity_ && UiBehaviour::StructureVersion() == seenParts_ && App::SkipsUnseenWork() &&
        Vec2{float(App::ScreenWidth()), float(App::ScreenHeight())} == settledScreen_) {
        draw_ = false;
        everything_ = false;
        return;
    }
    RunPass(mode);
}

void UiPass::RunPass(Mode mode) {
    draw_ = mode == Mode::kDraw;
    const uint64_t parts = UiBehaviour::StructureVersion();
    const bool restructured = parts != seenParts_;
    everything_ = !App::SkipsUnseenWork() || restructured;
    seenParts_ = parts;
    const Vec2 screen{float(App::ScreenWidth()), float(App::ScreenHeight())};
    ran_ = false;
    settled_ = false;
    if (restructured) RectTransform::WatchNewcomers();  // every rect made moves the structure
    // Parked rects switched back on are reached again through their parents (nothing switched:
    // none was).
    if (ActivityVersion() != parkedActivity_) {
        parkedActivity_ = ActivityVersion();
        std::erase_if(parked_, [](const Ref<RectTransform>& ref) {
            RectTransform* r = ref.Get();
            if (!r) return true;
            if (!r->Owner()->ActiveSelf()) return false;
            r->parked_ = false;
            r->TouchParents();
            return true;
        });
    }
    if (screen.x <= 0.f || screen.y <= 0.f) return;
    ran_ = true;
    SortCanvases();
    for (Canvas* c : order_)
        if (Shown(*c)) LayOutCanvas(*c, screen);
    // Settled: what is left touched is hidden (a layout group keeps its canvas touched).
    settled_ = true;
    for (Canvas* c : order_)
        if (Shown(*c))  // its root was just looked up
            if (const RectTransform* rt = c->root_; rt && (rt->touched_ || !rt->laidOut_)) settled_ = false;
    settledScreen_ = screen;
    settledTouches_ = RectTransform::touches_;
    settledActivity_ = ActivityVersion();
    if (!draw_) return;
    // Layouts never read what is drawn, so the second walk sees the final rects.
    for (Canvas* c : order_) {
        if (!Shown(*c)) continue;
        if (RectTransform* rt = RootOf(*c)) {
            canvas_ = c;
            scale_ = c->scale_;
            Gather(*rt, State{});
        }
    }
}

void UiPass::SortCanvases() {
    const uint64_t parts = UiBehaviour::StructureVersion(), orders = Canvas::OrderVersion();
    if (sortedParts_ == parts && sortedOrders_ == orders) return;
    sortedParts_ = parts;
    sortedOrders_ = orders;
    const auto& all = Canvas::All();
    order_.assign(all.begin(), all.end());
    // Stable insertion sort: few canvases, and no allocation.
    for (size_t i = 1; i < order_.size(); ++i) {
        Canvas* c = order_[i];
        size_t j = i;
        for (; j > 0 && order_[j - 1]->SortOrder() > c->SortOrder(); --j) order_[j] = order_[j - 1];
        order_[j] = c;
    }
}

bool UiPass::Pick(Vec2 pixel, Target& out) {
    if (!ran_) return false;
    SortCanvases();  // orders may have changed since the last pass that did anything
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Canvas* c = *it;
        if (!Shown(*c)) continue;
        if (RectTransform* rt = RootOf(*c)) {
            canvas_ = c;
            scale_ = c->scale_;
            if (PickIn(*rt, State{}, pixel, out)) return true;
        }
    }
    return false;
}

bool UiPass::Shown(const Canvas& c) { return c.Enabled() && !c.IsDestroyPending() && c.Owner()->ActiveInHierarchy(); }

RectTransform* UiPass::RootOf(Canvas& canvas) {
    if (canvas.rootVersion_ != UiBehaviour::StructureVersion() || (canvas.root_ && canvas.root_->IsDestroyPending())) {
        canvas.root_ = canvas.Rect();
        canvas.rootVersion_ = UiBehaviour::StructureVersion();
    }
    if (!canvas.root_) {
        static bool warned = false;
        if (!warned) Log::Error("ui: canvas '" + canvas.Owner()->Name() + "' has no RectTransform");
        warned = true;
    }
    return canvas.root_;
}

void UiPass::LayOutCanvas(Canvas& canvas, Vec2 screen) {
    RectTransform* rt = RootOf(canvas);
    if (!rt) return;
    // Nothing in it or on its screen changed: there is nothing to do here.
    if (!everything_ && !rt->touched_ && rt->laidOut_ && screen == canvas.screen_) return;
    const float s = Canvas::ScaleFor(screen);
    const Vec2 size = screen / s;
    canvas_ = &canvas;
    scale_ = s;
    canvas.scale_ = s;
    canvas.size_ = size;
    rt->canvas_ = &canvas;
    rt->canvasScale_ = s;
    if (screen != canvas.screen_ || !rt->laidOut_) {
        canvas.screen_ = screen;
        rt->rect_ = UiRect{-size * 0.5f, size * 0.5f};
        rt->parentSize_ = size;
        rt->localPivot_ = screen * 0.5f;
        rt->world_ = glm::mat3(Vec3(s, 0.f, 0.f), Vec3(0.f, s, 0.f), Vec3(screen * 0.5f, 1.f));
        rt->rectVersion_ = NextVersion();
        rt->worldVersion_ = NextVersion();
        ++layouts_;
    }
    rt->layoutDirty_ = false;
    rt->laidOut_ = true;
    // The canvas's Transform mirrors its place on screen, so Transform positions below it are
    // screen pixels too (for code that moves UI objects through their Transform).
    Transform* tf = rt->GetTransform();
    const Vec3 place(screen * 0.5f, tf->LocalPosition().z);
    if (tf->LocalPosition() != place) tf->SetLocalPosition(place);
    if (tf->LocalScale() != Vec3(s, s, 1.f)) tf->SetLocalScale(Vec3(s, s, 1.f));
    if (tf->LocalRotation() != Quat(1.f, 0.f, 0.f, 0.f)) tf->SetLocalRotation(Quat(1.f, 0.f, 0.f, 0.f));
    rt->writtenLocal_ = Vec2(place);
    Finish(*rt);
}

void UiPass::Layout(RectTransform& rt, const RectTransform& parent, bool adopt, bool& moved) {
    const UiRect& pr = parent.rect_;
    const Vec2 ps = pr.Size();
    const Vec2 aMin = pr.min + rt.anchorMin_ * ps;
    const Vec2 aMax = pr.min + rt.anchorMax_ * ps;
    const Vec2 anchorPoint = aMin + (aMax - aMin) * rt.pivot_;
    Transform* tf = rt.GetTransform();
    const Vec3 lp = tf->LocalPosition();
    // Solves for the anchored position that makes `at` below equal to the Transform's place, so a
    // move from outside is kept rather than overwritten.
    if (adopt) rt.anchoredPosition_ = Vec2(lp) - anchorPoint;
    const Vec2 size = aMax - aMin + rt.sizeDelta_;
    const Vec2 at = anchorPoint + rt.anchoredPosition_;
    // The rect is stored relative to the pivot. For a parent from -200 to 200, anchors 0.25 and
    // 0.75, sizeDelta 20 and pivot 0.5, the anchors span -100 to 100, the size is 220 and the rect
    // runs from -110 to 110.
    const UiRect r{-rt.pivot_ * size, (Vec2(1.f) - rt.pivot_) * size};
    if (r != rt.rect_ || !rt.laidOut_) {
        rt.rect_ = r;
        rt.rectVersion_ = NextVersion();
    }
    if (at != rt.localPivot_) {
        rt.localPivot_ = at;
        moved = true;
    }
    rt.parentSize_ = ps;
    rt.seenParentRect_ = parent.rectVersion_;
    rt.layoutDirty_ = false;
    if (lp.x != at.x || lp.y != at.y) tf->SetLocalPosition(Vec3(at, lp.z));
    // Visit compares the Transform with this on the next pass; any difference means other code
    // moved it.
    rt.writtenLocal_ = at;
    ++layouts_;
}

void UiPass::Visit(RectTransform& rt, const RectTransform& parent) {
    rt.canvas_ = canvas_;
    rt.canvasScale_ = scale_;
    Transform* tf = rt.GetTransform();
    const Vec3 lp = tf->LocalPosition();
    const bool adopt = rt.laidOut_ && (lp.x != rt.writtenLocal_.x || lp.y != rt.writtenLocal_.y);
    bool moved = false;
    if (adopt || rt.layoutDirty_ || rt.seenParentRect_ != parent.rectVersion_ || !rt.laidOut_)
        Layout(rt, parent, adopt, moved);

    // A fitting layout sizes its own rect before it places the children.
    const auto& parts = rt.GetParts();
    if (LayoutGroup* lg = parts.layout; lg && lg->Enabled() && (lg->fitWidth || lg->fitHeight)) {
        const Vec2 want = lg->PreferredSize(rt);
        const Vec2 span = (rt.anchorMax_ - rt.anchorMin_) * rt.parentSize_;
        Vec2 sd = rt.sizeDelta_;
        if (lg->fitWidth) sd.x = want.x - span.x;
        if (lg->fitHeight) sd.y = want.y - span.y;
        rt.SetSizeDelta(sd);
        if (rt.layoutDirty_) Layout(rt, parent, false, moved);
    }

    const Quat& q = tf->LocalRotation();
    const Vec3& s = tf->LocalScale();
    const bool posed = q != rt.seenRotation_ || s != rt.seenScale_;
    if (moved || posed || rt.seenParentWorld_ != parent.worldVersion_ || !rt.laidOut_) {
        // A rect whose place and pose are as they were, to the bit, only follows its parent.
        if (!rt.localKept_ || !SameBits(rt.localAt_, rt.localPivot_) || !SameBits(rt.localRotation_, q) ||
            !SameBits(rt.localScale_, s)) {
            rt.local_ = LocalMatrix(rt.localPivot_, q, s);
            rt.localAt_ = rt.localPivot_;
            rt.localRotation_ = q;
            rt.localScale_ = s;
            rt.localKept_ = true;
        }
        rt.seenRotation_ = q;
        rt.seenScale_ = s;
        rt.world_ = MatrixProduct(parent.world_, rt.local_);
        rt.worldVersion_ = NextVersion();
        rt.seenParentWorld_ = parent.worldVersion_;
    }
    rt.laidOut_ = true;
    Finish(rt);
}

void UiPass::SyncKids(RectTransform& rt) {
    const auto& children = rt.GetTransform()->Children();
    const uint64_t version = UiBehaviour::StructureVersion();
    const bool fresh = rt.kidsVersion_ == version;
    rt.kidsVersion_ = version;
    if (rt.kids_.size() != children.size()) rt.kids_.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform::Kid& kid = rt.kids_[i];
        Transform* t = children[i];
        if (!fresh || kid.transform != t) {
            kid.transform = t;
            kid.rect = t->Owner()->GetComponent<RectTransform>();
        }
    }
}

void UiPass::Finish(RectTransform& rt) {
    const auto& parts = rt.GetParts();
    const bool arranges = parts.layout != nullptr;
    if (LayoutGroup* lg = parts.layout; lg && lg->Enabled()) lg->Arrange(rt);
    SyncKids(rt);
    bool below = false;
    for (const RectTransform::Kid& kid : rt.kids_) {
        if (!kid.rect) continue;
        RectTransform& k = *kid.rect;
        // Untouched, with its parent's rect and place as it saw them: nothing below changed.
        const bool stale = k.touched_ || !k.laidOut_ || k.seenParentRect_ != rt.rectVersion_ ||
                           k.seenParentWorld_ != rt.worldVersion_;
        if (!stale && !everything_) continue;
        const GameObject* go = kid.transform->Owner();
        if (go->IsDestroyPending() || k.IsDestroyPending()) continue;
        if (!go->ActiveSelf()) {
            if (stale && !k.parked_) {
                k.parked_ = true;
                parked_.emplace_back(&k);
            }
            continue;
        }
        if (k.GetParts().canvas) continue;  // a canvas is a root of its own
        Visit(k, rt);
        below = below || k.touched_;
    }
    // Its own writes (and those below) touched it on the way; what stays touched is a layout
    // group, which reads its children's state each pass, and the paths down to one.
    rt.touched_ = below || arranges;
}

Vec2 UiPass::Enter(RectTransform& rt, State& st) const {
    const auto& parts = rt.GetParts();
    if (CanvasGroup* g = parts.group; g && g->Enabled()) {
        st.alpha *= std::clamp(g->alpha, 0.f, 1.f);
        st.interactable = st.interactable && g->interactable;
        st.blocks = st.blocks && g->blocksRaycasts;
    }
    Vec2 face(0.f);
    if (Button* b = parts.button; b && b->Enabled()) {
        if (!b->Interactable()) {
            st.tint *= b->disabledShade;
        } else if (b->IsPressed() && st.interactable) {
            face = Vec2(0.f, -b->pressDepth * scale_);
            st.tint *= b->pressedShade;
        }
    }
    return face;
}

void UiPass::Below(RectTransform& rt, State& st, Vec2 face) {
    st.offset += face;
    if (RectMask* m = rt.GetParts().mask; m && m->Enabled()) {
        const Vec2 pad(m->padding);
        const Vec2 local[4] = {rt.rect_.min - pad, Vec2(rt.rect_.min.x - pad.x, rt.rect_.max.y + pad.y),
                               rt.rect_.max + pad, Vec2(rt.rect_.max.x + pad.x, rt.rect_.min.y - pad.y)};
        Vec2 lo(1e9f), hi(-1e9f);
        for (const Vec2& c : local) {
            const Vec2 p = Vec2(rt.world_ * Vec3(c, 1.f)) + st.offset;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        st.clip = Intersect(st.clip, Vec4(lo, hi));
    }
}

bool UiPass::Walked(const RectTransform::Kid& kid) {
    const GameObject* go = kid.transform->Owner();
    if (!kid.rect || !go->ActiveSelf() || go->IsDestroyPending() || kid.rect->IsDestroyPending()) return false;
    return !kid.rect->GetParts().canvas;  // a canvas is a root of its own
}

void UiPass::Gather(RectTransform& rt, State st) {
    const Vec2 face = Enter(rt, st);
    if (Graphic* g = rt.GetParts().graphic; g && g->Enabled() && !g->IsDestroyPending() && st.alpha > 0.f) {
        UiDrawContext ctx;
        ctx.rect = &rt;
        ctx.world = rt.world_;
        ctx.offset = st.offset;
        ctx.faceOffset = face;
        ctx.alpha = st.alpha;
        ctx.tint = st.tint;
        ctx.clip = st.clip;
        ctx.sortOrder = canvas_->SortOrder();
        ctx.canvasScale = scale_;
        g->Draw(ctx);
    }
    Below(rt, st, face);
    SyncKids(rt);
    for (const RectTransform::Kid& kid : rt.kids_)
        if (Walked(kid)) Gather(*kid.rect, st);
}

bool UiPass::PickIn(RectTransform& rt, State st, Vec2 pixel, Target& out) {
    const Vec2 face = Enter(rt, st);
    const Graphic* g = rt.GetParts().graphic;
    const bool target = g && g->Enabled() && !g->IsDestroyPending() && g->raycastTarget && st.blocks;
    const Vec4 clip = st.clip;
    const bool interactable = st.interactable;
    Below(rt, st, face);
    SyncKids(rt);
    for (auto it = rt.kids_.rbegin(); it != rt.kids_.rend(); ++it)
        if (Walked(*it) && PickIn(*it->rect, st, pixel, out)) return true;
    if (!target) return false;
    if (pixel.x < clip.x || pixel.y < clip.y || pixel.x > clip.z || pixel.y > clip.w) return false;
    if (!rt.ContainsScreenPoint(pixel)) return false;
    out = Target{&rt, canvas_, clip, interactable};
    return true;
}

}  // namespace pf
