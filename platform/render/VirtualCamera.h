#pragma once
// Virtual cameras and the brain that drives a real camera from them. Each virtual camera is a
// pose the camera may take (fixed, or following a target at an offset with damping) with a
// priority, a field of view and a noise amplitude for shakes. The brain puts its camera at the
// live virtual camera of highest priority; when that choice changes it blends from where the
// camera was to the new one over `blendSeconds` (smoothstep), and reports the blend's start and
// end so callers can wait for it.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <vector>

namespace pf {

class Camera;

class VirtualCamera final : public Behaviour {
public:
    int priority = 10;
    Transform* follow = nullptr;  // none: the virtual camera's own pose
    Vec3 followOffset{0.f};       // world offset from the target
    float damping = 0.f;          // catch-up rate per second; 0 = at once
    float fieldOfView = 60.f;
    float noiseAmplitude = 0.f;   // world units of shake; 0 = still
    float noiseFrequency = 15.f;  // shake cycles per second

    // The pose the camera takes from this virtual camera now (noise excluded).
    Vec3 StatePosition() const { return GetTransform()->Position(); }
    Quat StateRotation() const { return GetTransform()->Rotation(); }
    // Moves towards the followed target (called by the brain once a frame).
    void Advance(float dt);
    // Places it at the target's offset at once.
    void Snap();

    // The live (active and enabled) virtual cameras, in the order they went live.
    static const std::vector<VirtualCamera*>& Live();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
};

class CameraBrain final : public Behaviour {
public:
    Camera* camera = nullptr;  // on this object when unset
    float blendSeconds = 1.f;

    bool IsBlending() const { return blendLeft_ > 0.f; }
    VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
    // Applies the pose now (tests, and the frame a scene is built).
    void Refresh(float dt);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    VirtualCamera* Choose() const;
    void Apply(const Vec3& position, const Quat& rotation, float fov, float noise, float frequency);

    Ref<VirtualCamera> active_;
    Vec3 fromPosition_{0.f};
    Quat fromRotation_{1.f, 0.f, 0.f, 0.f};
    float fromFov_ = 60.f;
    float blendLeft_ = 0.f;
    float noiseTime_ = 0.f;
};

}  // namespace pf
