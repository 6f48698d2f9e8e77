/*
 * Describes a capsule by unscaled radius, height and axis, and builds the matching Bullet shape
 * for a given world scale. The setters refuse bad values and report accepted ones through
 * ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/WorldState.h"

#include <algorithm>

namespace pf {

void CapsuleCollider::SetRadius(float radius) {
    // The finite test is needed for NaN, which would pass the comparison with zero.
    if (!std::isfinite(radius) || radius < 0.f) {
        Log::Error(Describe("CapsuleCollider") + ": radius must be finite and not negative; keeping the old radius");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.f) {
        Log::Error(Describe("CapsuleCollider") + ": height must be finite and not negative; keeping the old height");
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    ShapeChanged();
}

ShapeBuild CapsuleCollider::BuildShape(const Vec3& lossyScale) const {
    const Vec3 s = glm::abs(lossyScale);
    const int axis = int(direction_);
    // Picks the two other axes by wrapping round: for Y (1) they are Z (2) and X (0). This relies
    // on the enum order X, Y, Z.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = std::abs(radius_) * across;
    const float length = std::abs(height_) * s[axis];
    // Bullet measures the straight part between the caps.
    const float straight = std::max(0.f, length - 2.f * radius);
    // At scale (1, 3, 2) along Y, radius 0.5 and height 2 become radius 1 and length 6, so
    // straight is 4. A height below the diameter gives 0, a sphere.
    ShapeBuild build;
    switch (direction_) {
        case CapsuleAxis::X: build.shape = std::make_unique<btCapsuleShapeX>(radius, straight); break;
        case CapsuleAxis::Y: build.shape = std::make_unique<btCapsuleShape>(radius, straight); break;
        case CapsuleAxis::Z: build.shape = std::make_unique<btCapsuleShapeZ>(radius, straight); break;
    }
    return build;
}

}  // namespace pf
