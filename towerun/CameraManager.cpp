/*
 * Publishes the scene's camera manager and eases the follow camera's damping and field of view.
 * Both tweens start from the camera's current value, and without a follow camera the calls do
 * nothing.
 */
#include "towerun/CameraManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "towerun/TowerunFollowCamera.h"

// A second instance is logged but still replaces the first in Instance.
void CameraManager::OnCreate() {
    if (CameraManager* other = Instance.Get(); other && other != this)
        pf::Log::Error("Error: There are 2 instances of CameraManager !!?");
    Instance = this;
    if (followVC) baseFollowOffset = followVC->followOffset;
}

// One ball gives 60 degrees, five give 68.
float CameraManager::FieldOfViewFor(int amount) { return kBaseFieldOfView + float(amount - 1) * kFieldOfViewPerBall; }

void CameraManager::DecreaseFollowVCHorizontalDamping() {
    TowerunFollowCamera* vc = followVC;
    if (!vc) return;
    pf::Tween::To([vc] { return vc->horizontalDamping; }, [vc](float v) { vc->horizontalDamping = v; }, 0.f, 1.f)
        .SetTarget(vc->Owner());
}

void CameraManager::ChangeFieldOfView(int amount, int /*height*/) {
    // Stops the earlier widening first, or two tweens would write fieldOfView at once.
    fieldOfViewTween.Kill();
    TowerunFollowCamera* vc = followVC;
    if (!vc) return;
    fieldOfViewTween = pf::Tween::To([vc] { return vc->fieldOfView; }, [vc](float v) { vc->fieldOfView = v; },
                                     FieldOfViewFor(amount), kTweenSeconds)
                           .SetTarget(vc->Owner());
}
