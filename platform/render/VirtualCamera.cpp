/*
 * Drives a real camera from whichever live virtual camera has the highest priority. Enabling and
 * disabling virtual cameras edits one shared list, which the brain reads in its late update.
 * Refresh advances the whole list, picks the winner, mixes its pose with the one captured at the
 * last switch, and hands the result to Apply, which adds the shake.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace pf {

void VirtualCamera::Advance(float dt) {
    if (!follow) return;
    const Vec3 goal = follow->Position() + followOffset;
    if (damping <= 0.f) {
        GetTransform()->SetPosition(goal);
        return;
    }
    // Exponential decay gives the same path at different frame rates, because two half steps
    // multiply to one whole step. With damping 5 and dt 0.1, keep is about 0.61, so a gap of 10
    // units shrinks to about 6.1.
    const float keep = std::exp(-damping * dt);
    GetTransform()->SetPosition(goal + (GetTransform()->Position() - goal) * keep);
}

void VirtualCamera::Snap() {
    if (follow) GetTransform()->SetPosition(follow->Position() + followOffset);
}

namespace {

std::vector<VirtualCamera*>& LiveList() {
    static std::vector<VirtualCamera*> live;
    return live;
}

}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::Live() { return LiveList(); }

void VirtualCamera::OnEnable() {
    auto& live = LiveList();
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& live = LiveList();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void CameraBrain::OnCreate() {
    if (!camera) camera = GetComponent<Camera>();
}

void CameraBrain::OnLateUpdate() { Refresh(Time().deltaTime); }

VirtualCamera* CameraBrain::Choose() const {
    VirtualCamera* best = nullptr;
    // The strict comparison leaves a tie with the camera that went live first.
    for (VirtualCamera* v : VirtualCamera::Live())
        if (!best || v->priority > best->priority) best = v;
    return best;
}

void CameraBrain::Refresh(float dt) {
    if (!camera) return;
    VirtualCamera* next = Choose();
    if (!next) return;
    // Cameras that lost the choice move too, so a later switch finds them already near their
    // targets.
    for (VirtualCamera* v : VirtualCamera::Live()) v->Advance(dt);
    if (next != active_.Get()) {
        // The first choice is taken at once; a change blends from wherever the camera is.
        if (active_.Get() && blendSeconds > 0.f) {
            fromPosition_ = camera->GetTransform()->Position();
            fromRotation_ = camera->GetTransform()->Rotation();
            fromFov_ = camera->fieldOfView;
            blendLeft_ = blendSeconds;
        }
        active_ = next;
    } else if (blendLeft_ > 0.f) {
        // Skipped on the frame of a switch, so a blend starts exactly at the captured pose.
        blendLeft_ = std::max(0.f, blendLeft_ - dt);
    }
    Vec3 position = next->StatePosition();
    Quat rotation = next->StateRotation();
    float fov = next->fieldOfView;
    if (blendLeft_ > 0.f) {
        // With blendSeconds 1 and 0.75 left, t is 0.25 and the eased weight s about 0.16.
        const float t = 1.f - blendLeft_ / blendSeconds;
        const float s = t * t * (3.f - 2.f * t);
        position = fromPosition_ + (position - fromPosition_) * s;
        rotation = glm::slerp(fromRotation_, rotation, s);
        fov = fromFov_ + (fov - fromFov_) * s;
    }
    noiseTime_ += dt;
    Apply(position, rotation, fov, next->noiseAmplitude, next->noiseFrequency);
}

void CameraBrain::Apply(const Vec3& position, const Quat& rotation, float fov, float noise, float frequency) {
    Vec3 shake(0.f);
    if (noise > 0.f) {
        // Two incommensurate waves per axis: a shake that never repeats visibly and needs no random.
        const float w = 6.2831853f * frequency * noiseTime_;
        shake = Vec3(std::sin(w) + 0.5f * std::sin(2.3f * w + 1.f), std::sin(1.3f * w + 2.f) + 0.5f * std::sin(2.9f * w),
                     0.f) *
                (noise * 0.1f);
    }
    // The offset is rotated into camera space, so the shake moves the view sideways and up or
    // down, not along its forward axis.
    camera->GetTransform()->SetPositionAndRotation(position + rotation * shake, rotation);
    camera->fieldOfView = fov;
}

}  // namespace pf
