#pragma once
// An oriented box: `size` is the full edge length along each local axis, before scale.
#include "platform/physics/Collider.h"

namespace pf {

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(const Vec3& size = Vec3(1.f)) : size_(size) {}

    const Vec3& Size() const { return size_; }
    // Negative or non-finite sizes are refused with an error; the old size stays.
    void SetSize(const Vec3& size);

private:
    ShapeBuild BuildShape(const Vec3& lossyScale) const override;
    Vec3 size_;
};

}  // namespace pf
