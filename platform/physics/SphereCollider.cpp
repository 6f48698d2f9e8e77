/*
 * Turns a collider's radius into a Bullet sphere sized for the object's lossy scale. BuildShape
 * makes a new sphere and ResizeShape adjusts an existing one; both take the size from
 * ScaledRadius, so they agree.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/WorldState.h"

namespace pf {

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.f) {
        Log::Error(Describe("SphereCollider") + ": radius must be finite and not negative; keeping the old radius");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

float SphereCollider::ScaledRadius(const Vec3& lossyScale) const {
    const Vec3 s = glm::abs(lossyScale);
    // Radius 0.5 under scale (1, -3, 2) gives 1.5: a mirrored axis counts by its size.
    return std::abs(radius_) * std::max({s.x, s.y, s.z});
}

ShapeBuild SphereCollider::BuildShape(const Vec3& lossyScale) const {
    ShapeBuild build;
    build.shape = std::make_unique<btSphereShape>(ScaledRadius(lossyScale));
    return build;
}

bool SphereCollider::ResizeShape(btCollisionShape& shape, const Vec3& lossyScale) const {
    // Any other shape type stays untouched, and false reports that nothing was resized.
    if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    // The radius and margin a new btSphereShape would start with; nothing else of it changes.
    static_cast<btSphereShape&>(shape).setUnscaledRadius(ScaledRadius(lossyScale));
    return true;
}

}  // namespace pf
