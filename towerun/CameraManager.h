#pragma once
// The Towerun scene's camera manager: widens the follow camera's view as the stack grows, lets it
// aim dead on the rider at the finish, and keeps the world and model cameras the end screen swaps.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"

namespace pf {
class Camera;
}
class TowerunFollowCamera;

class CameraManager : public pf::Behaviour {
public:
    static constexpr float kBaseFieldOfView = 60.f;
    static constexpr float kFieldOfViewPerBall = 2.f;
    static constexpr float kTweenSeconds = 1.f;

    static inline pf::Ref<CameraManager> Instance;

    TowerunFollowCamera* followVC = nullptr;
    pf::Vec3 baseFollowOffset{0.f};
    pf::TweenHandle fieldOfViewTween;
    pf::Camera* modelCam = nullptr;
    pf::Camera* mainCam = nullptr;

    // The aim's horizontal damping down to 0 in 1 s.
    void DecreaseFollowVCHorizontalDamping();
    // The field of view towards 60 + (amount − 1) × 2 degrees in 1 s; `height` is not used.
    void ChangeFieldOfView(int amount, int height);
    static float FieldOfViewFor(int amount);

protected:
    void OnCreate() override;
};
