#pragma once
// The Bullet side of the physics world; included by this module's .cpp files only.
//
// Two Bullet worlds share the work. The dynamics world holds bodies (a compound of their solid
// colliders) and static solid colliders: it simulates. The contact world holds one object per
// collider, triggers included, and serves the event pairs and every query. Its broad phase never
// pairs two static colliders, and it is driven by hand (never updateAabbs, which visits every
// object), so a step costs what moved plus what touches, however many static triggers wait.
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace pf {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
inline Quat FromBt(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A shape and whatever it reads from (a triangle mesh's arrays and tree).
struct ShapeBuild {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keepAlive;
};

// Tags in btCollisionObject::getUserIndex, so a user pointer is only read as what it is.
enum BulletTag : int { kTagNone = 0, kTagContact = 0x50430001, kTagSolid = 0x50430002, kTagBody = 0x50430003 };

// Contact-world filter groups: static colliders only ever pair with body colliders.
constexpr int kGroupBody = 1;
constexpr int kGroupStatic = 2;

struct BodyEntry;

// Entries watch their own transform: a move lists just them.
struct ColliderEntry final : TransformWatcher {
    void OnTransformChanged(Transform& transform) override;
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;
    Ref<Collider> ref;
    size_t index = 0;                  // slot in WorldState::colliders
    ShapeBuild shape;
    Vec3 scale{0.f};                   // lossy scale the shape was built for
    btCollisionObject contact;         // in the contact world while `placed`
    std::unique_ptr<btCollisionObject> solid;  // static solid colliders, in the dynamics world
    BodyEntry* body = nullptr;
    btTransform localToBody = btTransform::getIdentity();
    // A trigger's offset is only read when its body is moved by the simulation: until then it
    // waits as the body's pose it is to be measured against (and `contact`'s pose).
    bool localToBodyDue = false;
    // A sphere trigger's turn in `contact` may be stale (then it waits in WorldState::turnsDue).
    bool turnDue = false;
    bool turnListed = false;
    btTransform bodyPoseAtSync;
    int childIndex = -1;               // in the body's compound, -1 when not a child
    // FindHome's last answer and the transforms above the collider it was found through (up to
    // the home, or to the root when there is none); valid while homeEpoch is the bodies' epoch.
    uint64_t homeEpoch = 0;
    BodyEntry* home = nullptr;
    int homeDepth = 0;
    std::array<const Transform*, 8> homeChain{};
    // Bumped whenever `contact` would get a new broad-phase proxy (placed, or resized in place):
    // the same order as Bullet's proxy ids, which decides the sides of a pair's tests.
    uint64_t placing = 0;
    bool placed = false;               // in the worlds (false while parked: degenerate, refused)
    bool listed = false;               // in WorldState::dirtyColliders
    bool shapeDirty = true;
    bool staticRefused = false;        // the static-only error was logged for this placement
};

struct BodyEntry final : TransformWatcher {
    void OnTransformChanged(Transform& transform) override;
    PhysicsWorld* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    Ref<Rigidbody> ref;
    size_t index = 0;                  // slot in WorldState::bodies
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> colliders;
    bool listed = false;               // in WorldState::dirtyBodies
    bool poseDirty = false;
    uint64_t poseSyncPass = 0;         // the SyncTransforms pass that last set its pose from the transform
    bool compoundDirty = false;        // listed in WorldState::compoundsToRebuild
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation = btQuaternion::getIdentity();
    Vec3 stepVelocity{0.f};            // linear velocity as the step's contacts met
    // A kinematic body's turn rate from a step without dynamic bodies is worked out when someone
    // asks for it (few do): until then it waits as the move it comes from, `spinFrom` to `spinTo`
    // over `spinStep`, and the body's angular velocities are stale.
    bool spinDue = false;
    btScalar spinStep = 0;
    btTransform spinFrom, spinTo;
};

// A pair of touching colliders; `lo` has the smaller registration order.
struct TouchPair {
    uint64_t loOrder = 0, hiOrder = 0;
    bool trigger = false;
    ColliderEntry* lo = nullptr;
    ColliderEntry* hi = nullptr;
    std::array<ContactPoint, 4> contacts{};  // seen from `lo`
    int contactCount = 0;
    Vec3 relativeVelocity{0.f};              // hi's velocity minus lo's
};

inline bool PairLess(const TouchPair& a, const TouchPair& b) {
    if (a.loOrder != b.loOrder) return a.loOrder < b.loOrder;
    if (a.hiOrder != b.hiOrder) return a.hiOrder < b.hiOrder;
    return a.trigger < b.trigger;
}

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct PendingEvent {
    EventKind kind = EventKind::TriggerEnter;
    Ref<Collider> a, b;
    std::array<ContactPoint, 4> contacts{};  // seen from `a`
    int contactCount = 0;
    Vec3 relativeVelocity{0.f};              // b's velocity minus a's
};

// Bullet's default pools hold 4,096 contact manifolds and 4,096 pair algorithms per world,
// about 4.4 MB each, all touched when built. A level keeps a few dozen pairs touching: small
// pools do, and Bullet takes more from the heap when a pool runs out.
inline btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct WorldState {
    WorldState();
    ~WorldState();

    // Dynamics.
    btDefaultCollisionConfiguration dynamicsConfig{SmallPools()};
    btCollisionDispatcher dynamicsDispatcher{&dynamicsConfig};
    btDbvtBroadphase dynamicsBroadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dynamicsDispatcher, &dynamicsBroadphase, &solver, &dynamicsConfig};

    // Contacts and queries.
    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    } pairFilter;
    btDefaultCollisionConfiguration contactConfig{SmallPools()};
    btCollisionDispatcher contactDispatcher{&contactConfig};
    btDbvtBroadphase contactBroadphase;
    btCollisionWorld contacts{&contactDispatcher, &contactBroadphase, &contactConfig};
    btEmptyShape emptyShape;  // a body with no solid collider
    // Works out a kinematic body's velocities from a saved move with Bullet's own code.
    btRigidBody spinScratch{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &emptyShape)};

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<const GameObject*> bodyOwners;  // bodies[i]'s object, for finding a collider's body
    uint64_t bodiesEpoch = 1;                   // bumped whenever a body joins or leaves
    std::vector<ColliderEntry*> dirtyColliders;
    std::vector<BodyEntry*> dirtyBodies;
    std::vector<BodyEntry*> compoundsToRebuild;
    std::vector<ColliderEntry*> turnsDue;
    uint64_t nextOrder = 0;
    uint64_t nextPlacing = 0;
    uint64_t syncPass = 0;     // SyncTransforms calls so far
    int balancedLeaves = 0;    // size of the contact broad phase's fixed tree when last rebuilt
    bool writingBack = false;  // our own pose write-back: not a move by the game

    std::vector<TouchPair> touching;      // as of the last step, sorted
    std::vector<TouchPair> found;         // this step's, being built
    std::vector<PendingEvent> events;
    std::vector<PendingEvent> enters;     // a step's enters wait behind its exits
    size_t nextEvent = 0;
    bool delivering = false;
    btManifoldArray manifolds;
    std::vector<Ref<Behaviour>> receivers;
};

}  // namespace pf
