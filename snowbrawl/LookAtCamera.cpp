/*
 * Looks at the camera's mirror point: with the label at z 0 and the camera at −10, the target is
 * 10.
 */
#include "snowbrawl/LookAtCamera.h"

#include "platform/render/Camera.h"

void LookAtCamera::OnLateUpdate() {
    const pf::Camera* camera = pf::Camera::Main();
    if (!camera) return;
    pf::Transform* t = GetTransform();
    const pf::Vec3 toCamera = camera->GetTransform()->Position() - t->Position();
    t->LookAt(t->Position() - toCamera);
}
