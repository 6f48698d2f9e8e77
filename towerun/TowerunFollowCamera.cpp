/*
 * Snaps camera and aim into place at start, then in late update moves both part of the way by
 * time-based shares; aim_ carries the lagging aim between frames.
 */
#include "towerun/TowerunFollowCamera.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace {

// The share of the gap a damped value closes in `dt`.
float Catch(float damping, float dt) { return damping <= 1e-4f ? 1.f : 1.f - std::exp(-dt / damping); }

}  // namespace

pf::Vec3 TowerunFollowCamera::Desired() const { return follow->Position() + follow->Rotation() * followOffset; }

void TowerunFollowCamera::OnStart() { Snap(); }

void TowerunFollowCamera::Snap() {
    if (!follow) return;
    GetTransform()->SetPosition(Desired());
    aim_ = follow->Position();
    GetTransform()->LookAt(aim_);
    if (camera) camera->fieldOfView = fieldOfView;
}

void TowerunFollowCamera::OnLateUpdate() {
    if (!follow) return;
    const float dt = pf::Time().deltaTime;
    pf::Transform* t = GetTransform();
    const pf::Vec3 at = t->Position();
    // With bodyDamping 0.25, a frame of 0.25 s closes 1 - e^-1, about 63% of the gap; a damping
    // near 0 closes it all.
    t->SetPosition(at + (Desired() - at) * Catch(bodyDamping, dt));
    const pf::Vec3 target = follow->Position();
    const float side = Catch(horizontalDamping, dt);
    // Height follows at once; only x and z lag.
    aim_ = {aim_.x + (target.x - aim_.x) * side, target.y, aim_.z + (target.z - aim_.z) * side};
    t->LookAt(aim_);
    if (camera) camera->fieldOfView = fieldOfView;
}
