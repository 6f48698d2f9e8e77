#pragma once
// The arena's camera: the home and the match virtual cameras, the brain blending between them,
// one-shot callbacks for the start and end of a blend, shakes through the match camera's noise,
// and the two real cameras (the world camera and the one that draws models on screens).
#include "platform/core/Component.h"

#include <functional>

namespace pf {
class Camera;
class CameraBrain;
class VirtualCamera;
}  // namespace pf

class ArenaCameraManager : public pf::Behaviour {
public:
    static inline pf::Ref<ArenaCameraManager> Instance;

    pf::VirtualCamera* homeVC = nullptr;
    pf::VirtualCamera* followVC = nullptr;
    pf::CameraBrain* brain = nullptr;
    pf::Camera* mainCam = nullptr;
    pf::Camera* modelCam = nullptr;
    std::function<void()> OnBlendStarted;
    std::function<void()> OnBlendCompleted;
    bool wasBlendingLastFrame = false;

    // Blends to the match camera; `OnComplete` runs once the blend has finished.
    void SwitchToFollowVC(std::function<void()> OnComplete);
    void ShakeCamera(float intensity, float time);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    pf::RoutineHandle shakeTask_;
};
