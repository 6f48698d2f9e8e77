/*
 * Keeps a body's settings and velocities in the component and passes them on to a Bullet body
 * while entry_ is set. Without an entry, setters only store their values, getters answer from the
 * stored fields or the transform, and moves go straight to the transform. With one, settings go
 * through the world's BodySettingsChanged, while velocities, forces and wake-ups act on the Bullet
 * body directly. Enabling adds the body to the current world; disabling or destruction removes it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/WorldState.h"

namespace pf {
namespace {

PhysicsWorld* World() { return PhysicsWorld::CurrentOrNull(); }

// Runs before a caller stores anything, so a NaN or infinity leaves both the field and the Bullet
// body as they were.
bool CheckFinite(const Rigidbody& rb, const Vec3& v, const char* what) {
    if (IsFinite(v)) return true;
    Log::Error(std::string("Rigidbody on \"") + rb.Owner()->Name() + "\": " + what + " must be finite; ignored");
    return false;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // An entry still set here means the body was never taken out by disabling, hence Dying: the
    // owner's lists can't be walked to announce exits.
    if (entry_)
        if (PhysicsWorld* world = World()) world->RemoveBody(*this, PhysicsWorld::Leave::Dying);
    entry_ = nullptr;
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = World()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (entry_)
        if (PhysicsWorld* world = World()) world->RemoveBody(*this, PhysicsWorld::Leave::Announce);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (entry_) World()->BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (entry_) World()->BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // Zero is refused because AddForce divides by the mass and Bullet treats a zero mass as
    // static.
    if (!std::isfinite(mass) || mass <= 0.f) {
        Log::Error("Rigidbody on \"" + Owner()->Name() + "\": mass must be above zero; keeping " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    if (entry_) World()->BodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(drag) || drag < 0.f) {
        Log::Error("Rigidbody on \"" + Owner()->Name() + "\": drag must not be negative; keeping the old drag");
        return;
    }
    drag_ = drag;
    if (entry_) World()->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.f) {
        Log::Error("Rigidbody on \"" + Owner()->Name() + "\": angular drag must not be negative; keeping the old one");
        return;
    }
    angularDrag_ = drag;
    if (entry_) World()->BodySettingsChanged(*this);
}

void Rigidbody::SetConstraints(BodyConstraints constraints) {
    constraints_ = constraints;
    if (entry_) World()->BodySettingsChanged(*this);
}

// The stored velocity_ can lag while an entry exists, since forces and the simulation change only
// Bullet's copy.
Vec3 Rigidbody::Velocity() const { return entry_ ? FromBt(entry_->body->getLinearVelocity()) : velocity_; }

Vec3 Rigidbody::AngularVelocity() const {
    if (!entry_) return angularVelocity_;
    PhysicsWorld::ResolveSpin(*entry_->world->state_, *entry_);
    return FromBt(entry_->body->getAngularVelocity());
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (!CheckFinite(*this, velocity, "velocity")) return;
    velocity_ = velocity;
    if (!entry_) return;
    entry_->body->setLinearVelocity(ToBt(velocity));
    // Setting a velocity does not wake a Bullet body, and a sleeping one would not move.
    entry_->body->activate(true);
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    if (!CheckFinite(*this, velocity, "angular velocity")) return;
    angularVelocity_ = velocity;
    if (!entry_) return;
    PhysicsWorld::ResolveSpin(*entry_->world->state_, *entry_);  // the move's own stays the interpolated one
    entry_->body->setAngularVelocity(ToBt(velocity));
    entry_->body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!CheckFinite(*this, force, "force") || kinematic_) return;
    if (!entry_) {
        // With no step to act over, Force and Acceleration are dropped here. An impulse of 10 on a
        // mass of 2 adds 5 to the velocity.
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    btRigidBody& body = *entry_->body;
    body.activate(true);
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); break;
        // Bullet divides by the mass again, so an acceleration of 3 on a mass of 2 is passed as a
        // force of 6.
        case ForceMode::Acceleration: body.applyCentralForce(f * btScalar(mass_)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        // The setter does not apply the linear factor as Bullet's force and impulse calls do, so
        // it is multiplied in here to keep locked axes still.
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor()); break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!CheckFinite(*this, torque, "torque") || kinematic_) return;
    if (!entry_) {
        // Only a direct velocity change can be kept without an entry; the other modes need the
        // inertia held by the Bullet body.
        if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
        return;
    }
    btRigidBody& body = *entry_->body;
    body.activate(true);
    const btVector3 t = ToBt(torque);
    const btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        // Multiplying by the world-space inertia cancels the inverse inertia Bullet applies later,
        // leaving the requested angular acceleration.
        case ForceMode::Acceleration: body.applyTorque(inertia * t); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor()); break;
    }
}

void Rigidbody::MovePosition(const Vec3& position) {
    if (!CheckFinite(*this, position, "position")) return;
    if (!entry_) {
        GetTransform()->SetPosition(position);
        return;
    }
    // Only records a target, so Position() does not change with this call, and a second call
    // before the target is used replaces the first.
    entry_->hasMovePosition = true;
    entry_->movePosition = ToBt(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    // Normalizing first means the check below also catches infinite input, which turns into NaN. A
    // zero quaternion becomes the identity and is accepted.
    const Quat q = glm::normalize(rotation);
    if (!std::isfinite(q.w) || !IsFinite(Vec3(q.x, q.y, q.z))) {
        Log::Error("Rigidbody on \"" + Owner()->Name() + "\": rotation must be finite; ignored");
        return;
    }
    if (!entry_) {
        GetTransform()->SetRotation(q);
        return;
    }
    entry_->hasMoveRotation = true;
    entry_->moveRotation = ToBt(q);
}

Vec3 Rigidbody::Position() const {
    // This is the simulation's pose, so a transform change that has not been pushed yet does not
    // show here.
    return entry_ ? FromBt(entry_->body->getWorldTransform().getOrigin()) : GetTransform()->Position();
}

Quat Rigidbody::Rotation() const {
    return entry_ ? FromBt(entry_->body->getWorldTransform().getRotation()) : GetTransform()->Rotation();
}

// A body that Bullet merely wants to deactivate still counts as awake, as does one without an
// entry.
bool Rigidbody::IsSleeping() const { return entry_ && entry_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (entry_) entry_->body->activate(true);
}

}  // namespace pf
