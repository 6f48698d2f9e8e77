#include "platform/physics/BoxCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/WorldState.h"

namespace pf {

void BoxCollider::SetSize(const Vec3& size) {
    if (!IsFinite(size) || size.x < 0.f || size.y < 0.f || size.z < 0.f) {
        Log::Error(Describe("BoxCollider") + ": size must be finite and not negative; keeping the old size");
        return;
    }
    size_ = size;
    ShapeChanged();
}

ShapeBuild BoxCollider::BuildShape(const Vec3& lossyScale) const {
    ShapeBuild build;
    // btBoxShape keeps its margin inside the half extents, so the box is exact.
    build.shape = std::make_unique<btBoxShape>(ToBt(0.5f * glm::abs(size_ * lossyScale)));
    return build;
}

}  // namespace pf
