#include "platform/render/TrailRenderer.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pf {

TrailRenderer::TrailRenderer() { RenderList<TrailRenderer>::Add(this, renderListSlot_); }
TrailRenderer::~TrailRenderer() { RenderList<TrailRenderer>::Remove(renderListSlot_); }

bool TrailRenderer::IsVisible() const { return !IsDestroyPending() && Owner() && IsActiveAndEnabled(); }

// A trail that comes back (re-enabled, respawned object) starts afresh instead of streaking
// from where it was.
void TrailRenderer::OnEnable() { Clear(); }

// An unwatched headless run draws no trails, so it records no points.
void TrailRenderer::OnLateUpdate() {
    if (App::SkipsUnseenWork()) points_.clear();
    else Sample(Time().time);
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::Sample(double now) {
    // Points are stored oldest first, so the expired ones form a prefix: with time 0.5 and now
    // 2.0, of births at 1.4 and 1.6 just the first goes.
    size_t dead = 0;
    while (dead < points_.size() && now - points_[dead].born > double(time)) ++dead;
    if (dead) points_.erase(points_.begin(), points_.begin() + std::ptrdiff_t(dead));
    // Expiry has already run by here, so a trail that stops emitting still shrinks away.
    if (!emitting || !Owner()) return;
    const Vec3 p = GetTransform()->Position();
    if (!points_.empty() && glm::distance(points_.back().position, p) < minVertexDistance) return;
    if (points_.capacity() < size_t(maxPoints)) points_.reserve(size_t(maxPoints));
    if (int(points_.size()) >= maxPoints && !points_.empty()) points_.erase(points_.begin());
    points_.push_back({p, now});
}

}  // namespace pf
