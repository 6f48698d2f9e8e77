/*
 * Builds a Bullet sphere from a radius and the object's scale, and reports a change of radius
 * through ShapeChanged.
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

ShapeBuild SphereCollider::BuildShape(const Vec3& lossyScale) const {
    const Vec3 s = glm::abs(lossyScale);
    ShapeBuild build;
    // A Bullet sphere has one radius, so the largest axis decides: radius 0.5 at scale (1, -3, 2)
    // gives 1.5.
    build.shape = std::make_unique<btSphereShape>(std::abs(radius_) * std::max({s.x, s.y, s.z}));
    return build;
}

}  // namespace pf
