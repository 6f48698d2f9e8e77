#pragma once
// A body moved by the simulation (dynamic) or by the game (kinematic: its transform, or
// MovePosition/MoveRotation). Every enabled collider on its object and on descendants without a
// nearer body belongs to it; its solid colliders make up its shape and its mass properties.
// Disabling or removing the component takes the body out: its colliders turn static.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <cstdint>

namespace pf {

struct BodyEntry;

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // metres per second², over the next step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

enum class BodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = 0x07,
    FreezeRotation = 0x38,
    FreezeAll = 0x3f,
};
constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return BodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr bool HasConstraint(BodyConstraints set, BodyConstraints flag) {
    return (uint32_t(set) & uint32_t(flag)) == uint32_t(flag);
}

class Rigidbody final : public Behaviour {
public:
    ~Rigidbody() override;

    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    float Mass() const { return mass_; }
    void SetMass(float mass);  // > 0; anything else is refused with an error
    // Drag: share of the speed lost per second at small speeds (1 / (1 + drag·dt) per step).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    BodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(BodyConstraints constraints);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& velocity);
    // Ignored by kinematic bodies and by bodies not in the world (Impulse and VelocityChange
    // still add to the velocity they will start with).
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // The body reaches this pose at the next physics step (kinematic bodies sweep there, dynamic
    // ones are placed); the transform follows after that step.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    // The simulated pose (the transform's while not in the world).
    Vec3 Position() const;
    Quat Rotation() const;

    bool IsSleeping() const;
    void WakeUp();
    bool IsInWorld() const { return entry_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    BodyEntry* entry_ = nullptr;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    BodyConstraints constraints_ = BodyConstraints::None;
    Vec3 velocity_{0.f};         // kept while not in the world
    Vec3 angularVelocity_{0.f};
};

}  // namespace pf
