/*
 * Converts rects from local reference units to screen pixels, as quads for Draw2D or as bounds for
 * clipping.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pf {

void Graphic::Submit(const UiDrawContext& ctx, const UiRect& local, Vec2 offset, Quad2D& quad) {
    const glm::mat3& m = ctx.world;
    // The matrix columns are the local axes in pixels, so their lengths give the scale on each
    // axis.
    const Vec2 ax(m[0]), ay(m[1]);
    const float sx = glm::length(ax), sy = glm::length(ay);
    const Vec2 size = local.Size() * Vec2(sx, sy);
    // Written as a negated test so that NaN sizes are dropped as well.
    if (!(size.x > 0.01f && size.y > 0.01f) || quad.color.a <= 0.f) return;
    const Vec2 centre = Vec2(m * glm::vec3(local.Center(), 1.f)) + offset;
    // Quads wholly outside the clip (list items scrolled away) are not sent at all.
    const float reach = glm::length(size) * 0.5f;
    // reach is half the diagonal, which covers the quad at any rotation: 30 by 40 pixels gives 25.
    const Vec4& clip = ctx.clip;
    if (centre.x + reach < clip.x || centre.y + reach < clip.y || centre.x - reach > clip.z || centre.y - reach > clip.w)
        return;
    quad.min = centre - size * 0.5f;
    quad.max = centre + size * 0.5f;
    quad.rotationDegrees = glm::degrees(std::atan2(ax.y, ax.x));
    // A negative determinant means one axis is flipped. The angle follows the x axis, so swapping
    // v completes the mirror: x scale -1 becomes a 180 degree turn plus a vertical flip.
    if (ax.x * ay.y - ax.y * ay.x < 0.f) std::swap(quad.uv.y, quad.uv.w);  // mirrored
    const float s = std::min(sx, sy);
    // The quad is changed in place, so a caller that submits it twice must set radius, thickness
    // and uv again.
    quad.radius *= s;
    quad.thickness *= s;
    quad.clip = ctx.clip;
    Draw2D::Submit(ctx.sortOrder, quad);
}

Vec4 Graphic::ScreenBounds(const UiDrawContext& ctx, const UiRect& local, Vec2 offset) {
    const Vec2 corners[4] = {local.min, Vec2(local.min.x, local.max.y), local.max, Vec2(local.max.x, local.min.y)};
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec2& c : corners) {
        const Vec2 p = Vec2(ctx.world * glm::vec3(c, 1.f)) + offset;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Vec4(lo, hi);
}

}  // namespace pf
