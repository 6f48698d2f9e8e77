#pragma once
// The Towerun follow camera (the scene's follow virtual camera): it sits at `followOffset` in the
// frame of the point it follows (so it turns with the road, and circles the rider when that point
// turns), catches up with its body damping and aims at the point, the aim's sideways lag set by
// `horizontalDamping` (0 aims dead on).
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace pf {
class Camera;
}

class TowerunFollowCamera : public pf::Behaviour {
public:
    pf::Transform* follow = nullptr;
    pf::Camera* camera = nullptr;
    pf::Vec3 followOffset{0.f, 8.f, -12.5f};
    float bodyDamping = 0.25f;        // seconds to close most of the distance
    float horizontalDamping = 0.5f;   // seconds of sideways aim lag
    float fieldOfView = 60.f;

    // Straight to the place and aim, no damping (scene start).
    void Snap();

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    pf::Vec3 Desired() const;
    pf::Vec3 aim_{0.f};
};
