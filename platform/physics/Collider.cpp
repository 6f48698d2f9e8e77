/*
 * Links a collision shape to the physics world: enabling asks the current world to add the
 * collider, disabling asks it to take the collider out, and the setters report changes for the
 * world's next sync. The link is entry_, which the world sets when it takes the collider in and
 * clears when it lets go, so the setters only store their value while it is null. A missing world
 * is tolerated throughout.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/WorldState.h"

namespace pf {

Collider::~Collider() {
    // Normally gone already (OnDisable runs before deletion); this covers the rest.
    if (entry_)
        if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) world->RemoveCollider(*this, PhysicsWorld::Leave::Dying);
    // The world owns the entry, so only the pointer is cleared here, which matters when no world
    // is left to do it.
    entry_ = nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (entry_)
        if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) world->RemoveCollider(*this, PhysicsWorld::Leave::Announce);
}

void Collider::LeaveWorld() {
    if (entry_)
        if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) world->RemoveCollider(*this, PhysicsWorld::Leave::Dying);
    entry_ = nullptr;
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    ShapeChanged();  // a trigger leaves its body's shape and the simulation
}

void Collider::SetCenter(const Vec3& center) {
    if (!IsFinite(center)) {
        Log::Error(Describe("Collider") + ": center must be finite; keeping the old one");
        return;
    }
    center_ = center;
    if (entry_)
        if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) world->ColliderChanged(*this, false);
}

void Collider::ShapeChanged() {
    if (entry_)
        if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) world->ColliderChanged(*this, true);
}

Rigidbody* Collider::AttachedBody() const {
    // entry_->body is only filled in once the collider is placed; until then the hierarchy is
    // searched instead.
    if (entry_ && entry_->placed) return entry_->body ? entry_->body->rigidbody : nullptr;
    return GetComponentInParent<Rigidbody>();
}

std::string Collider::Describe(const char* kind) const {
    return std::string(kind) + " on \"" + (Owner() ? Owner()->Name() : std::string("?")) + "\"";
}

}  // namespace pf
