#pragma once
// A capsule along one local axis; `height` is the full length including both caps (never less
// than the diameter). The radius scales with the larger of the two other axes' scale.
#include "platform/physics/Collider.h"

namespace pf {

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.f, CapsuleAxis direction = CapsuleAxis::Y)
        : radius_(radius), height_(height), direction_(direction) {}

    float Radius() const { return radius_; }
    float Height() const { return height_; }
    CapsuleAxis Direction() const { return direction_; }
    // Negative or non-finite values are refused with an error; the old value stays.
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(CapsuleAxis direction);

private:
    ShapeBuild BuildShape(const Vec3& lossyScale) const override;
    float radius_;
    float height_;
    CapsuleAxis direction_;
};

}  // namespace pf
