#pragma once
// A sphere; the radius scales with the largest axis of the lossy scale.
#include "platform/physics/Collider.h"

namespace pf {

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : radius_(radius) {}

    float Radius() const { return radius_; }
    // Negative or non-finite radii are refused with an error; the old radius stays.
    void SetRadius(float radius);

private:
    ShapeBuild BuildShape(const Vec3& lossyScale) const override;
    bool ResizeShape(btCollisionShape& shape, const Vec3& lossyScale) const override;
    float ScaledRadius(const Vec3& lossyScale) const;
    float radius_;
};

}  // namespace pf
