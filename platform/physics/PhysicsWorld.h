#pragma once
// The physics system over Bullet: colliders, bodies, trigger and collision events, and queries.
//
// Each physics step: push the poses of colliders and bodies whose transforms changed (a transform
// watcher lists them, so unmoving static colliders cost nothing), step the simulation by exactly
// dt, write dynamic bodies' poses back to their transforms, then find the touching collider pairs
// and turn the difference from the last step into enter/exit events.
//
// Events. A pair of touching colliders raises events only when at least one of them has a body
// (kinematic counts): trigger events when either is a trigger, collision events when both are
// solid. Each event goes to every behaviour on the collider's object and, when the collider sits
// on a child of its body, on the body's object too; both sides hear it. Exits of a step come
// before its enters, each in a fixed order, so runs repeat. Colliders count as touching when they
// overlap (triggers) or come within kContactOffset (solids, so resting contacts do not flicker).
// A collider that leaves (disabled, its object deactivated or destroyed) ends its contacts at
// once: the other side hears the exits then, while the leaving collider is still readable. The
// leaving side hears them only where its behaviours are still active and enabled (a disabled
// collider on an active object); deactivated and destroyed objects hear nothing. Handlers may
// destroy, deactivate or create objects: events they cause are queued behind the running one.
// A collider marked for destruction stops counting at once: queries skip it and its contacts end
// at the next step or at the end of the frame, whichever comes first. Events are per collider
// pair, so a body with two colliders in one trigger hears two enters.
//
// Queries see every change made before the call (they push pending poses first).
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;
class btTransform;

namespace pf {

class Collider;
class Rigidbody;
struct ColliderEntry;
struct BodyEntry;
struct WorldState;
struct PendingEvent;
struct ShapeBuild;

// Queries take a mask with one bit per object layer (0–31).
constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr uint32_t LayerBit(int layer) { return 1u << uint32_t(layer); }

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;  // how far the ray (or the cast shape) travelled
    Collider* collider = nullptr;
};

class PhysicsWorld final : public EngineSystem {
public:
    static constexpr float kContactOffset = 0.01f;
    static constexpr float kMaxQueryDistance = 100000.f;  // an infinite ray stops here

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current();
    static PhysicsWorld* CurrentOrNull();

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);

    void PhysicsStep(float dt) override;
    // Pushes every pending pose and shape change to the simulation now.
    void SyncTransforms();

    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider on the ray once (its nearest hit), nearest first; returns the count.
    int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                   uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // Shape casts report the nearest collider the moving shape meets.
    std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = std::numeric_limits<float>::infinity(),
                                         uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    std::optional<RaycastHit> BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                      const Quat& orientation = Quat(1.f, 0.f, 0.f, 0.f),
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    // The capsule runs between the centres of its two end spheres.
    std::optional<RaycastHit> CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                                          float maxDistance = std::numeric_limits<float>::infinity(),
                                          uint32_t layerMask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider overlapping the shape, in a fixed order; returns the count.
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                      uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, std::vector<Collider*>& results,
                   const Quat& orientation = Quat(1.f, 0.f, 0.f, 0.f), uint32_t layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Collide);

    // From a Bullet object back to ours (null for anything else or anything gone).
    static Collider* ColliderFromBullet(const btCollisionObject* object);
    static Rigidbody* BodyFromBullet(const btCollisionObject* object);

    size_t ColliderCount() const;
    size_t BodyCount() const;
    size_t TouchingPairCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend struct ColliderEntry;
    friend struct BodyEntry;

    // Announce: deliver the exits of its contacts. Quiet: the world is closing. Dying: the
    // collider is being deleted without having been disabled (its object's lists are unsafe).
    enum class Leave { Announce, Quiet, Dying };

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, Leave how);
    void ColliderChanged(Collider& collider, bool shape);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body, Leave how);
    void BodySettingsChanged(Rigidbody& body);
    void ColliderMoved(ColliderEntry& entry);
    void BodyMoved(BodyEntry& entry);

    void ListCollider(ColliderEntry& entry);
    void ListBody(BodyEntry& entry);
    void SyncCollider(ColliderEntry& entry);
    void SyncBody(BodyEntry& entry);
    // The pose of the body's transform, in Bullet's terms.
    btTransform TransformPose(const BodyEntry& body) const;
    void Detach(ColliderEntry& entry);
    void Attach(ColliderEntry& entry, BodyEntry* body);
    static bool InPlaceResizable(const ColliderEntry& entry);
    // Resizes a placed convex trigger under its proxy, to `shape` (or, null, its own shape as
    // already resized); false when it is not such a collider.
    bool ResizeInPlace(ColliderEntry& entry, ShapeBuild* shape);
    void RebuildCompound(BodyEntry& body);
    void ApplyBodySettings(BodyEntry& body);
    void UpdateContactBox(ColliderEntry& entry);
    void SyncSphereTrigger(ColliderEntry& entry);
    void ResolveTurn(ColliderEntry& entry);
    void ResolveTurns();
    // Queries see every change: pending poses pushed, and every turn in place.
    void PrepareQuery();
    void WakeBodiesTouching(const ColliderEntry& entry);
    bool Owns(const ColliderEntry* entry) const;
    bool Owns(const BodyEntry* entry) const;
    void SaveKinematicState(BodyEntry& body, float dt);
    static void ResolveSpin(WorldState& state, BodyEntry& body);
    void WriteBack(bool mayWrite);  // false: no body moved by MovePosition and none dynamic
    void FindTouchingPairs();
    void BalanceFixedTree();
    void RebalanceFixedTree();
    static constexpr int kBalanceSlack = 64;  // trees this much larger than when balanced are left alone
    static constexpr int kBalanceGroup = 16;  // leaves the rebuilt tree pairs bottom up
    void QueueContactChanges();
    void DeliverEvents();
    void Deliver(const PendingEvent& event, bool sideA);
    BodyEntry* FindHome(const Collider& collider) const;
    void ListCollidersBelow(GameObject& object);
    static int SortByOrder(std::vector<Collider*>& colliders);

    Vec3 gravity_{0.f, -9.81f, 0.f};
    std::unique_ptr<WorldState> state_;
};

}  // namespace pf
