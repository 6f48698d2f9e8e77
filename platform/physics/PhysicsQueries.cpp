// Ray, shape-cast and overlap queries of PhysicsWorld, answered by the contact world.
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldState.h"

#include <algorithm>

namespace pf {
namespace {

// One filter shared by the callbacks below, so rays, sweeps and overlaps all agree on which
// colliders a query may see.
struct QueryFilter {
    uint32_t layerMask;
    QueryTriggers triggers;

    // Returns the collider's entry, or null when the query must skip it. The tag is tested before
    // the cast because only a contact object's user pointer is known to be a ColliderEntry. A
    // layerMask of 0 accepts nothing.
    const ColliderEntry* Accept(const btCollisionObject* object) const {
        if (!object || object->getUserIndex() != kTagContact) return nullptr;
        const auto* e = static_cast<const ColliderEntry*>(object->getUserPointer());
        const Collider& c = *e->collider;
        // A collider waiting to be destroyed can still sit in the contact world; leaving it out
        // keeps it from reaching the caller as a hit.
        if (c.IsDestroyPending()) return nullptr;
        if (triggers == QueryTriggers::Ignore && c.IsTrigger()) return nullptr;
        return (layerMask & LayerBit(c.Owner()->Layer())) ? e : nullptr;
    }
    // Form for the broad phase. The needsCollision overrides call this in place of Bullet's own
    // group and mask test, so the groups that stop two static colliders from pairing do not limit
    // queries.
    bool Accept(const btBroadphaseProxy* proxy) const {
        return Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
};

// Bullet's base class keeps the nearest hit and shortens the ray to it; this adds the filter
// alone.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    QueryFilter filter;
};

// Appends each reported hit to the caller's vector, which must be empty beforehand and outlive the
// test. Hits arrive in no useful order and can repeat a collider; RaycastAll tidies them
// afterwards.
struct EveryRayHit final : btCollisionWorld::RayResultCallback {
    EveryRayHit(const btVector3& from, const btVector3& to, float length, QueryFilter f, std::vector<RaycastHit>& out)
        : from(from), to(to), length(length), filter(f), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        // Some shapes report the normal in their own space; turning it by the object's basis
        // brings it to world space.
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = glm::normalize(FromBt(normal));
        // The fraction runs from 0 at the start to 1 at the end: 0.25 on a ray of length 8 is a
        // distance of 2.
        hit.distance = float(r.m_hitFraction) * length;
        // Accept cannot return null here, as needsCollision already passed this object through the
        // same filter.
        hit.collider = filter.Accept(r.m_collisionObject)->collider;
        hits.push_back(hit);
        return m_closestHitFraction;  // stays 1: keep collecting
    }
    btVector3 from, to;
    float length;
    QueryFilter filter;
    std::vector<RaycastHit>& hits;
};

struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    QueryFilter filter;
};

// Gathers the colliders that overlap a probe shape. It is called per contact point, so one
// collider may be pushed several times; SortByOrder removes the repeats.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject& probe, QueryFilter f, std::vector<Collider*>& out)
        : probe(probe), filter(f), found(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points a small gap apart. A distance of exactly 0 still counts as
        // overlapping.
        if (point.getDistance() > 0) return 0;  // near, not overlapping
        // The probe may come as either side of the pair, so its address tells which one is the
        // collider found.
        const btCollisionObject* other = a->getCollisionObject() == &probe ? b->getCollisionObject() : a->getCollisionObject();
        if (const ColliderEntry* e = filter.Accept(other)) found.push_back(e->collider);
        return 0;
    }
    const btCollisionObject& probe;
    QueryFilter filter;
    std::vector<Collider*>& found;
};

// Checks a query's direction and distance; on success `unit` and `length` are ready to use.
bool CheckCast(const char* query, const Vec3& direction, float maxDistance, Vec3& unit, float& length) {
    const float d = glm::length(direction);
    // Written as !(d > ...) so that a NaN length is refused too.
    if (!IsFinite(direction) || !(d > 1e-6f)) {
        Log::Error(std::string(query) + ": direction must be a finite, non-zero vector");
        return false;
    }
    // Zero and infinity both pass: callers answer zero with no hit and no error, and infinity is
    // cut to kMaxQueryDistance below.
    if (std::isnan(maxDistance) || maxDistance < 0.f) {
        Log::Error(std::string(query) + ": maxDistance must not be negative");
        return false;
    }
    // Dividing by the length makes distances world units whatever the caller's scale: (0, 0, 4)
    // becomes (0, 0, 1).
    unit = direction / d;
    length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    return true;
}

// Zero is allowed, so a sphere of radius 0 acts as a point.
bool CheckSize(const char* query, float value, const char* what) {
    if (std::isfinite(value) && value >= 0.f) return true;
    Log::Error(std::string(query) + ": " + what + " must be finite and not negative");
    return false;
}

bool CheckPoint(const char* query, const Vec3& p) {
    if (IsFinite(p)) return true;
    Log::Error(std::string(query) + ": positions must be finite");
    return false;
}

// A zero or non-finite quaternion silently becomes no rotation, unlike other bad input, which is
// logged and refused. Others are normalized, since Bullet expects unit quaternions.
btQuaternion Orientation(const Quat& q) {
    const float len = glm::length(glm::vec4(q.x, q.y, q.z, q.w));
    return len > 1e-6f && std::isfinite(len) ? ToBt(glm::normalize(q)) : btQuaternion::getIdentity();
}

}  // namespace

// An empty result means a miss, a zero distance or refused input; only the last is logged.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggers triggers) {
    Vec3 unit;
    float length;
    if (!CheckPoint("Raycast", origin) || !CheckCast("Raycast", direction, maxDistance, unit, length)) return {};
    if (length <= 0.f) return {};
    // Brings moved transforms, changed shapes and the postponed turns of sphere triggers into the
    // contact world. Without it the ray would test the poses of the last sync.
    PrepareQuery();
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    ClosestRay cb(from, to, {layerMask, triggers});
    // The contact world is asked because it holds triggers and each collider of a body separately;
    // the dynamics world has no triggers and sees a body as one compound.
    state_->contacts.rayTest(from, to, cb);
    if (!cb.hasHit()) return {};
    RaycastHit hit;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    hit.distance = float(cb.m_closestHitFraction) * length;
    // Safe to cast without looking at the tag: the filter let through nothing but contact objects.
    hit.collider = static_cast<const ColliderEntry*>(cb.m_collisionObject->getUserPointer())->collider;
    return hit;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                             std::vector<RaycastHit>& hits, uint32_t layerMask, QueryTriggers triggers) {
    // Cleared before the checks, so a refused query leaves no hits from an earlier call.
    hits.clear();
    Vec3 unit;
    float length;
    if (!CheckPoint("RaycastAll", origin) || !CheckCast("RaycastAll", direction, maxDistance, unit, length)) return 0;
    if (length <= 0.f) return 0;
    PrepareQuery();
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    EveryRayHit cb(from, to, length, {layerMask, triggers}, hits);
    state_->contacts.rayTest(from, to, cb);
    // A mesh can report several triangles: keep each collider's nearest, then nearest first.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Groups hits by collider, nearest first in each group, because std::unique drops only
        // neighbours and keeps the first. With A hit at 5 and 6 and B at 4, the list goes A5 A6
        // B4, then A5 B4, and the last sort gives B4 A5.
        const uint64_t oa = a.collider->order_, ob = b.collider->order_;
        return oa != ob ? oa < ob : a.distance < b.distance;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit& a, const RaycastHit& b) { return a.collider == b.collider; }),
               hits.end());
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances fall back to registration order, so the result does not depend on how
        // Bullet walked its tree.
        return a.distance != b.distance ? a.distance < b.distance : a.collider->order_ < b.collider->order_;
    });
    return int(hits.size());
}

namespace {

// Common end of the three shape casts. The shape slides from start along unit without turning, as
// both poses share one rotation. The caller must have run PrepareQuery.
std::optional<RaycastHit> Sweep(btCollisionWorld& world, const btConvexShape& shape, const btVector3& start,
                                const btQuaternion& rotation, const Vec3& unit, float length, QueryFilter filter) {
    const btTransform from(rotation, start);
    const btTransform to(rotation, start + ToBt(unit * length));
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), filter);
    world.convexSweepTest(&shape, from, to, cb);
    if (!cb.hasHit()) return {};
    RaycastHit hit;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    // This is how far the shape travels, not how far away the hit point is: a sphere of radius 0.5
    // sent at a wall 4 units ahead stops at about 3.5.
    hit.distance = float(cb.m_closestHitFraction) * length;
    hit.collider = static_cast<const ColliderEntry*>(cb.m_hitCollisionObject->getUserPointer())->collider;
    return hit;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    Vec3 unit;
    float length;
    // CheckCast comes last and fills unit and length only when it succeeds, so neither is read
    // after a refusal.
    if (!CheckPoint("SphereCast", origin) || !CheckSize("SphereCast", radius, "radius") ||
        !CheckCast("SphereCast", direction, maxDistance, unit, length))
        return {};
    if (length <= 0.f) return {};
    PrepareQuery();
    const btSphereShape sphere(radius);
    return Sweep(state_->contacts, sphere, ToBt(origin), btQuaternion::getIdentity(), unit, length, {layerMask, triggers});
}

std::optional<RaycastHit> PhysicsWorld::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                                const Quat& orientation, float maxDistance, uint32_t layerMask,
                                                QueryTriggers triggers) {
    Vec3 unit;
    float length;
    if (!CheckPoint("BoxCast", center) || !CheckCast("BoxCast", direction, maxDistance, unit, length)) return {};
    // Checked before the zero-length return, so bad extents are reported even when the box would
    // not move.
    if (!IsFinite(halfExtents) || halfExtents.x < 0.f || halfExtents.y < 0.f || halfExtents.z < 0.f) {
        Log::Error("BoxCast: halfExtents must be finite and not negative");
        return {};
    }
    if (length <= 0.f) return {};
    PrepareQuery();
    // Bullet takes half extents as they are: 0.5 on each axis matches a BoxCollider of size 1.
    const btBoxShape box(ToBt(halfExtents));
    return Sweep(state_->contacts, box, ToBt(center), Orientation(orientation), unit, length, {layerMask, triggers});
}

// The two points are the centres of the end caps, not the tips of the capsule.
std::optional<RaycastHit> PhysicsWorld::CapsuleCast(const Vec3& point1, const Vec3& point2, float radius,
                                                    const Vec3& direction, float maxDistance, uint32_t layerMask,
                                                    QueryTriggers triggers) {
    Vec3 unit;
    float length;
    if (!CheckPoint("CapsuleCast", point1) || !CheckPoint("CapsuleCast", point2) ||
        !CheckSize("CapsuleCast", radius, "radius") || !CheckCast("CapsuleCast", direction, maxDistance, unit, length))
        return {};
    if (length <= 0.f) return {};
    PrepareQuery();
    const Vec3 axis = point2 - point1;
    const float straight = glm::length(axis);
    // Bullet's capsule runs along its local Y: turn Y onto the axis.
    const btQuaternion rotation =
        straight > 1e-6f ? shortestArcQuat(btVector3(0, 1, 0), ToBt(axis / straight)) : btQuaternion::getIdentity();
    // Bullet wants the length between the cap centres, without the caps: points 2 apart with
    // radius 0.5 make a capsule 3 long. CapsuleCollider's height, in contrast, includes the caps.
    // Coinciding points give a sphere.
    const btCapsuleShape capsule(radius, straight);
    // Bullet's capsule is centred on its origin, so the sweep starts at the midpoint of the two
    // points.
    return Sweep(state_->contacts, capsule, ToBt(0.5f * (point1 + point2)), rotation, unit, length,
                 {layerMask, triggers});
}

namespace {

void Overlap(btCollisionWorld& world, const btCollisionShape& shape, const btTransform& pose, QueryFilter filter,
             std::vector<Collider*>& results) {
    // The probe is never added to the world, so it needs no removal and other queries cannot find
    // it.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapCollector cb(probe, filter, results);
    world.contactTest(&probe, cb);
}

}  // namespace

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                                QueryTriggers triggers) {
    results.clear();
    if (!CheckPoint("OverlapSphere", center) || !CheckSize("OverlapSphere", radius, "radius")) return 0;
    PrepareQuery();
    const btSphereShape sphere(radius);
    Overlap(state_->contacts, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), {layerMask, triggers},
            results);
    // Removes repeats, so the returned count equals results.size().
    return SortByOrder(results);
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, std::vector<Collider*>& results,
                             const Quat& orientation, uint32_t layerMask, QueryTriggers triggers) {
    results.clear();
    if (!CheckPoint("OverlapBox", center)) return 0;
    if (!IsFinite(halfExtents) || halfExtents.x < 0.f || halfExtents.y < 0.f || halfExtents.z < 0.f) {
        Log::Error("OverlapBox: halfExtents must be finite and not negative");
        return 0;
    }
    // Reached only with valid input; a refused query returns before any syncing is done.
    PrepareQuery();
    const btBoxShape box(ToBt(halfExtents));
    Overlap(state_->contacts, box, btTransform(Orientation(orientation), ToBt(center)), {layerMask, triggers}, results);
    return SortByOrder(results);
}

// A member rather than a local helper because order_ is private to Collider, which makes
// PhysicsWorld its friend.
int PhysicsWorld::SortByOrder(std::vector<Collider*>& colliders) {
    // A mesh reports each triangle: one entry per collider, in registration order.
    std::sort(colliders.begin(), colliders.end(), [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
    colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
    return int(colliders.size());
}

}  // namespace pf
