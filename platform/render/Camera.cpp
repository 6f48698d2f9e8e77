/*
 * Works out where a camera draws and converts between world and screen points. The conversions
 * build on PixelRect, ViewMatrix and ProjectionMatrix, which are computed afresh at each call, so
 * they follow the transform, viewport and target texture without any cache to refresh. A camera is
 * in the shared render list from construction to destruction, and Main searches that list.
 */
#include "platform/render/Camera.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderTexture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace pf {

Camera::Camera() { RenderList<Camera>::Add(this, renderListSlot_); }
Camera::~Camera() { RenderList<Camera>::Remove(renderListSlot_); }

bool Camera::IsActive() const { return enabled && Owner() && !IsDestroyPending() && Owner()->ActiveInHierarchy(); }

Vec4 Camera::PixelRect() const {
    const float w = float(targetTexture ? targetTexture->Width() : App::ScreenWidth());
    const float h = float(targetTexture ? targetTexture->Height() : App::ScreenHeight());
    return Vec4(viewport.x * w, viewport.y * h, viewport.z * w, viewport.w * h);
}

float Camera::Aspect() const {
    const Vec4 r = PixelRect();
    // A rect without height has no ratio; 1 avoids the division by zero.
    return r.w > 0.f ? r.z / r.w : 1.f;
}

Mat4 Camera::ViewMatrix() const {
    // The world-to-camera matrix without scale: the camera looks along +Z, y up.
    const Transform* t = GetTransform();
    const Mat4 pose = glm::translate(Mat4(1.f), t->Position()) * glm::mat4_cast(t->Rotation());
    return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.f);
    const Vec4 clip = ProjectionMatrix() * view;
    const Vec4 r = PixelRect();
    // In perspective w is the depth along the view axis. It stays negative behind the camera, so x
    // and y come out mirrored there; the negative z of the result tells such points apart.
    const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return Vec3(r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, view.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Ray ray = ScreenPointToRay(Vec2(screen));
    // The ray leaves the near plane; the point sits `screen.z` along the forward axis.
    const Vec3 forward = GetTransform()->Forward();
    const float along = glm::dot(ray.direction, forward);
    const float toPlane = screen.z - glm::dot(ray.origin - GetTransform()->Position(), forward);
    // With `along` 0.5, a plane 10 units ahead is 20 units along the ray.
    return ray.origin + ray.direction * (along > 1e-6f ? toPlane / along : 0.f);
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
    const Vec4 r = PixelRect();
    const Vec2 ndc((pixel.x - r.x) / r.z * 2.f - 1.f, (pixel.y - r.y) / r.w * 2.f - 1.f);
    const Mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Depths -1 and 1 are the near and far planes of the _NO projections.
    Vec4 nearP = inv * Vec4(ndc, -1.f, 1.f);
    Vec4 farP = inv * Vec4(ndc, 1.f, 1.f);
    nearP /= nearP.w;
    farP /= farP.w;
    Ray ray;
    ray.origin = Vec3(nearP);
    ray.direction = glm::normalize(Vec3(farP) - Vec3(nearP));
    return ray;
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : All()) {
        if (!c->IsActive() || c->overlay || c->targetTexture) continue;
        if (c->CompareTag("MainCamera")) return c;
        // The strict comparison keeps the earlier camera in the list when depths are equal.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

}  // namespace pf
