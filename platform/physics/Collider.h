#pragma once
// Base of every collision shape. A collider takes part while it is enabled and its object is
// active in the hierarchy. It moves with the nearest Rigidbody on its object or an ancestor
// (its attached body) or, with none, is static and follows its transform. Shapes are sized by
// the transform's lossy scale; the center is a point in the object's local space.
// Colliders are behaviours so the engine's enable/disable hooks tell them when to join and leave
// the world; their own event hooks are never used.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <string>

class btCollisionShape;

namespace pf {

class Rigidbody;
struct ColliderEntry;
struct ShapeBuild;

class Collider : public Behaviour {
public:
    Collider() { SetNoFrameSteps(); }
    ~Collider() override;

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);
    // A collider told to meet only objects tagged `tag` (empty: every object, the default) is not
    // tested against the others, and neither side hears of them; a pair whose tags stop matching
    // ends as if the two parted.
    const std::string& MeetsOnlyTag() const { return meetsOnlyTag_; }
    void SetMeetsOnlyTag(const std::string& tag) { meetsOnlyTag_ = tag; }

    // The body this collider moves with, or null for a static collider.
    Rigidbody* AttachedBody() const;
    // True while the physics world holds this collider (enabled, active, a world exists).
    bool IsInWorld() const { return entry_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Derived setters call this when the shape's size or data changed.
    void ShapeChanged();
    // Leaves the world at once; derived destructors whose data the shape reads call it first.
    void LeaveWorld();
    // Error text prefix naming the collider and its object.
    std::string Describe(const char* kind) const;

private:
    friend class PhysicsWorld;
    // The Bullet shape for the current parameters at this lossy scale (empty when degenerate).
    virtual ShapeBuild BuildShape(const Vec3& lossyScale) const = 0;
    // Gives `shape` (one BuildShape made) what BuildShape would make at this scale, in place;
    // false when it cannot, and a new shape is built.
    virtual bool ResizeShape(btCollisionShape&, const Vec3& /*lossyScale*/) const { return false; }
    // Mesh colliders are static only; the world refuses to hang them on a body.
    virtual bool StaticOnly() const { return false; }

    ColliderEntry* entry_ = nullptr;
    uint64_t order_ = 0;  // registration order: pairs and results sort by it so runs repeat
    bool trigger_ = false;
    Vec3 center_{0.f};
    std::string meetsOnlyTag_;
};

}  // namespace pf
