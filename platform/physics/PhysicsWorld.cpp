#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/WorldState.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace pf {
namespace {

PhysicsWorld* g_world = nullptr;

// Below this a body counts as resting and may fall asleep (Bullet's defaults keep slow rolls).
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;
// How far a moving leaf of the contact broad phase reaches ahead, in its own half sizes.
constexpr btScalar kLeafLookAhead = 3.f;

ColliderEntry* ContactEntry(const btCollisionObject* object) {
    if (!object || object->getUserIndex() != kTagContact) return nullptr;
    return static_cast<ColliderEntry*>(object->getUserPointer());
}

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.Rotation()), ToBt(t.Position())); }

// The center goes through the whole transform, so the object placed in Bullet has its origin at
// the collider's center and not at the position of its GameObject.
btTransform ColliderPose(const Collider& c) {
    const Transform& t = *c.GetTransform();
    return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(c.Center())));
}

bool Meet(const Collider& a, const Collider& b) {
    return (a.MeetsOnlyTag().empty() || b.Owner()->CompareTag(a.MeetsOnlyTag())) &&
           (b.MeetsOnlyTag().empty() || a.Owner()->CompareTag(b.MeetsOnlyTag()));
}

// stepVelocity is noted before the solver changes a dynamic body, so events report how the two
// sides met and not how they parted. A static collider counts as standing still.
Vec3 VelocityOf(const ColliderEntry& e) { return e.body ? e.body->stepVelocity : Vec3(0.f); }

// Drag as a per-step 1 / (1 + drag·dt) becomes Bullet's per-second damping.
btScalar BulletDamping(float drag) {
    if (drag <= 0.f) return 0;
    const float dt = Engine::Exists() ? Time().fixedDeltaTime : 0.02f;
    // Bullet multiplies velocity by (1 - damping)^dt each step, so this value makes that factor
    // equal 1 / (1 + drag * dt). For a drag of 1 and a dt of 0.02, damping is 1 - 1.02^-50, about
    // 0.63, and each step keeps 1 / 1.02, about 98 % of the speed.
    const float damping = 1.f - std::pow(1.f + drag * dt, -1.f / dt);
    return btScalar(std::clamp(damping, 0.f, 1.f));
}

// Finds the point of the box nearest to the sphere's center, in the box's own space, and compares
// squared distances. With half sizes of 1, a center at (2, 0, 0) has its nearest point at (1, 0,
// 0), so a radius of 1.5 overlaps. A radius of exactly 1 only touches and does not count.
bool SphereBoxOverlap(const btCollisionObject& sphere, const btCollisionObject& box) {
    const btScalar radius = static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    const btVector3 local = box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
    const btVector3 nearest(btClamped(local.x(), -half.x(), half.x()), btClamped(local.y(), -half.y(), half.y()),
                            btClamped(local.z(), -half.z(), half.z()));
    return local.distance2(nearest) < radius * radius;
}

enum class BoxAnswer { Apart, Touching, Unsure };

// One separating axis: `d` the distance of the centres along it, the radii of the full boxes and
// of their cores on it, its length. Whether the boxes are surely apart on it; clears `coresOverlap`
// when their cores do not surely overlap on it.
constexpr double kSureGap = 1e-3;
[[gnu::always_inline]] inline bool ApartOn(double d, double fa, double fb, double ca, double cb, double len,
                                           bool& coresOverlap) {
    if (d - (fa + fb) > kSureGap * len) return true;
    if ((ca + cb) - d <= kSureGap * len) coresOverlap = false;
    return false;
}

struct BoxPair {
    double r[3][3], ar[3][3], t[3];
    btVector3 fullA, coreA, fullB, coreB;
    bool coresOverlap = true;

    // The axis A_i × B_j; (i1, i2) and (j1, j2) are the other two axes of each box in turn.
    [[gnu::always_inline]] bool EdgeApart(int i, int i1, int i2, int j, int j1, int j2) {
        const double len = std::sqrt(std::max(0.0, 1.0 - r[i][j] * r[i][j]));
        if (len < 1e-6) return false;  // parallel edges: the face axes decide
        const double d = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
        const double fa = fullA[i1] * ar[i2][j] + fullA[i2] * ar[i1][j];
        const double fb = fullB[j1] * ar[i][j2] + fullB[j2] * ar[i][j1];
        const double ca = coreA[i1] * ar[i2][j] + coreA[i2] * ar[i1][j];
        const double cb = coreB[j1] * ar[i][j2] + coreB[j2] * ar[i][j1];
        return ApartOn(d, fa, fb, ca, cb, len, coresOverlap);
    }
    [[gnu::always_inline]] bool EdgesApart(int i, int i1, int i2) {
        return EdgeApart(i, i1, i2, 0, 1, 2) || EdgeApart(i, i1, i2, 1, 2, 0) || EdgeApart(i, i1, i2, 2, 0, 1);
    }
};

// Two boxes measured on the separating axes (their six face normals and nine edge crossings): the
// answer when it is plain, without GJK. Far apart (the whole boxes, margins and corners included,
// are kSureGap apart on an axis) they do not touch; cores overlapping by kSureGap on every axis
// they do. Only pairs near the border are left to GJK, which is also more often right: it has
// been seen to find a zone and a trigger half a unit inside each other 10 cm apart. The axes are
// written out one by one: this runs for every box pair near a moving box each step.
BoxAnswer BoxBoxPlain(const btCollisionObject& a, const btCollisionObject& b) {
    const auto* boxA = static_cast<const btBoxShape*>(a.getCollisionShape());
    const auto* boxB = static_cast<const btBoxShape*>(b.getCollisionShape());
    const btMatrix3x3& ma = a.getWorldTransform().getBasis();
    const btMatrix3x3& mb = b.getWorldTransform().getBasis();
    BoxPair p;
    p.fullA = boxA->getHalfExtentsWithMargin(), p.coreA = boxA->getHalfExtentsWithoutMargin();
    p.fullB = boxB->getHalfExtentsWithMargin(), p.coreB = boxB->getHalfExtentsWithoutMargin();
    const btVector3 between = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    // B's axes and the offset in A's frame: r[i][j] = A_i · B_j, t[i] = A_i · offset.
    auto& r = p.r;
    auto& ar = p.ar;
    auto& t = p.t;
    for (int i = 0; i < 3; ++i) {
        t[i] = double(ma[0][i]) * between.x() + double(ma[1][i]) * between.y() + double(ma[2][i]) * between.z();
        for (int j = 0; j < 3; ++j) {
            r[i][j] = double(ma[0][i]) * mb[0][j] + double(ma[1][i]) * mb[1][j] + double(ma[2][i]) * mb[2][j];
            ar[i][j] = std::abs(r[i][j]);
        }
    }
    const btVector3 &fullA = p.fullA, &coreA = p.coreA, &fullB = p.fullB, &coreB = p.coreB;
    for (int i = 0; i < 3; ++i) {  // A's faces
        const double fb = fullB[0] * ar[i][0] + fullB[1] * ar[i][1] + fullB[2] * ar[i][2];
        const double cb = coreB[0] * ar[i][0] + coreB[1] * ar[i][1] + coreB[2] * ar[i][2];
        if (ApartOn(std::abs(t[i]), fullA[i], fb, coreA[i], cb, 1.0, p.coresOverlap)) return BoxAnswer::Apart;
    }
    for (int j = 0; j < 3; ++j) {  // B's faces
        const double fa = fullA[0] * ar[0][j] + fullA[1] * ar[1][j] + fullA[2] * ar[2][j];
        const double ca = coreA[0] * ar[0][j] + coreA[1] * ar[1][j] + coreA[2] * ar[2][j];
        const double d = std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (ApartOn(d, fa, fullB[j], ca, coreB[j], 1.0, p.coresOverlap)) return BoxAnswer::Apart;
    }
    if (p.EdgesApart(0, 1, 2) || p.EdgesApart(1, 2, 0) || p.EdgesApart(2, 0, 1)) return BoxAnswer::Apart;
    return p.coresOverlap ? BoxAnswer::Touching : BoxAnswer::Unsure;
}

// Whether ConvexOverlap reads a sphere of the pair by its centre only (it reads boxes whole).
bool CentresDecide(const btCollisionShape& a, const btCollisionShape& b) {
    const int ta = a.getShapeType(), tb = b.getShapeType();
    return (ta == SPHERE_SHAPE_PROXYTYPE && (tb == SPHERE_SHAPE_PROXYTYPE || tb == BOX_SHAPE_PROXYTYPE)) ||
           (tb == SPHERE_SHAPE_PROXYTYPE && ta == BOX_SHAPE_PROXYTYPE);
}

// Whether two convex objects overlap: GJK between their cores against the sum of their margins.
// Triggers only need this answer, not Bullet's contact points (whose penetration depth costs an
// EPA run per pair and step). Outside the exact sphere cases, box edges count as rounded by the
// shape margin (4 cm at most).
bool ConvexOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const int typeA = a.getCollisionShape()->getShapeType();
    const int typeB = b.getCollisionShape()->getShapeType();
    // The ball-through-gate pairs of a run are worth an exact shortcut.
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE) return SphereBoxOverlap(a, b);
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE) return SphereBoxOverlap(b, a);
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar reach = static_cast<const btSphereShape*>(a.getCollisionShape())->getRadius() +
                               static_cast<const btSphereShape*>(b.getCollisionShape())->getRadius();
        return a.getWorldTransform().getOrigin().distance2(b.getWorldTransform().getOrigin()) < reach * reach;
    }
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE) {
        const BoxAnswer plain = BoxBoxPlain(a, b);
        if (plain != BoxAnswer::Unsure) return plain == BoxAnswer::Touching;
    }
    const auto* shapeA = static_cast<const btConvexShape*>(a.getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b.getCollisionShape());
    btVector3 guess = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(shapeA, a.getWorldTransform(), shapeB, b.getWorldTransform(), guess, result))
        return result.distance < shapeA->getMargin() + shapeB->getMargin();
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

// Whether a convex trigger meets a triangle mesh: GJK against the mesh's triangles near it, stopping
// at the first one it touches. Like the convex case, the answer without the contact points that
// Bullet's own mesh collision works out (an EPA run per triangle and step).
struct TriangleOverlap final : btTriangleCallback {
    const btConvexShape* convex = nullptr;
    btTransform convexInMesh;
    bool hit = false;
    void processTriangle(btVector3* triangle, int, int) override {
        // Bullet goes on calling for the remaining triangles in range, so after a hit they are
        // skipped here.
        if (hit) return;
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        // The triangle gets no thickness of its own, so only the margin of the convex shape counts
        // in the test below.
        shape.setMargin(0);
        btVector3 guess = (triangle[0] + triangle[1] + triangle[2]) / 3 - convexInMesh.getOrigin();
        if (guess.fuzzyZero()) guess.setValue(0, 1, 0);
        btGjkEpaSolver2::sResults result;
        if (btGjkEpaSolver2::Distance(convex, convexInMesh, &shape, btTransform::getIdentity(), guess, result))
            hit = result.distance < convex->getMargin();
        else
            hit = result.status == btGjkEpaSolver2::sResults::Penetrating;
    }
};

// Works in the mesh's space, so its triangles need no transforming. The bounding box of the convex
// shape in that space limits which triangles are visited at all.
bool ConvexMeshOverlap(const btCollisionObject& convexObject, const btCollisionObject& meshObject) {
    TriangleOverlap overlap;
    overlap.convex = static_cast<const btConvexShape*>(convexObject.getCollisionShape());
    overlap.convexInMesh = meshObject.getWorldTransform().inverse() * convexObject.getWorldTransform();
    btVector3 lo, hi;
    overlap.convex->getAabb(overlap.convexInMesh, lo, hi);
    static_cast<const btConcaveShape*>(meshObject.getCollisionShape())->processAllTriangles(&overlap, lo, hi);
    return overlap.hit;
}

// Events carry handles instead of entries, because an entry can be destroyed before its event is
// delivered. Side a is the collider registered first, and the velocity is b's minus a's; Deliver
// flips the sign for b.
PendingEvent ExitOf(const TouchPair& pair) {
    PendingEvent e;
    e.kind = pair.trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
    e.a = pair.lo->ref;
    e.b = pair.hi->ref;
    e.relativeVelocity = VelocityOf(*pair.hi) - VelocityOf(*pair.lo);
    return e;
}

PendingEvent EnterOf(const TouchPair& pair) {
    PendingEvent e;
    e.kind = pair.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
    e.a = pair.lo->ref;
    e.b = pair.hi->ref;
    e.contacts = pair.contacts;
    e.contactCount = pair.trigger ? 0 : pair.contactCount;
    e.relativeVelocity = pair.relativeVelocity;
    return e;
}

// Removes an entry in constant time by moving the last one into its place and correcting that
// one's index. Taking index 0 out of A, B, C leaves C, B, with C now at 0. The removed entry is
// destroyed, so it must already be off every list and out of both Bullet worlds.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, size_t index) {
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

template <class T>
void Unlist(std::vector<T*>& list, T* entry) {
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

}  // namespace

// --- Bullet side -------------------------------------------------------------------------------

bool WorldState::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    if ((a->m_collisionFilterGroup | b->m_collisionFilterGroup) & kGroupStatic) return true;  // one side has no body
    const ColliderEntry* ea = ContactEntry(static_cast<const btCollisionObject*>(a->m_clientObject));
    const ColliderEntry* eb = ContactEntry(static_cast<const btCollisionObject*>(b->m_clientObject));
    // The parts of one body never touch each other.
    return !(ea && eb && ea->body && ea->body == eb->body);
}

WorldState::WorldState() {
    // Bullet now refreshes the bounding boxes of active objects only, so code here that moves
    // another object has to call updateSingleAabb itself.
    dynamics.setForceUpdateAllAabbs(false);
    contacts.setForceUpdateAllAabbs(false);
    // A moving collider's tree leaf reaches ahead of it, so it is re-collided against the
    // static tree every few steps rather than every step.
    contactBroadphase.setVelocityPrediction(kLeafLookAhead);
    // Bullet re-sorts a share of the unmoving tree every step (1 % of it by default, whatever moved):
    // a cost that grows with the level. BalanceFixedTree rebuilds it when it has grown instead.
    contactBroadphase.m_fupdates = 0;
    contactBroadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static and kinematic objects meet on purpose here; Bullet would print a warning once.
    contactDispatcher.setDispatcherFlags(contactDispatcher.getDispatcherFlags() |
                                         btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    dynamicsDispatcher.setDispatcherFlags(dynamicsDispatcher.getDispatcherFlags() |
                                          btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
}

WorldState::~WorldState() {
    // The worlds must let go of the objects before the entries holding them go away.
    for (int i = dynamics.getNumCollisionObjects() - 1; i >= 0; --i)
        dynamics.removeCollisionObject(dynamics.getCollisionObjectArray()[i]);
    for (int i = contacts.getNumCollisionObjects() - 1; i >= 0; --i)
        contacts.removeCollisionObject(contacts.getCollisionObjectArray()[i]);
}

// --- life of the world -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<WorldState>()) {
    // The newer world takes over as the current one, while the older object stays alive and is no
    // longer reached through Current.
    if (g_world) Log::Error("a second PhysicsWorld replaces the first");
    g_world = this;
    state_->dynamics.setGravity(ToBt(gravity_));
    if (!Engine::Exists()) return;
    // Bodies and colliders made before the world existed join it now (bodies first, so the
    // colliders find them).
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<Collider>> colliders;
    for (GameObject* go : Engine::Current().Objects()) {
        if (!go || go->IsDestroyPending() || !go->ActiveInHierarchy()) continue;
        for (const auto& c : go->Components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsActiveAndEnabled()) bodies.emplace_back(rb);
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->IsActiveAndEnabled()) colliders.emplace_back(col);
        }
    }
    for (auto& rb : bodies) AddBody(*rb);
    for (auto& col : colliders) AddCollider(*col);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders go before bodies, so each body is already empty when its turn comes. Taking
    // entries from the back turns each removal into a plain pop. The components outlive the world
    // with a null entry_, and Quiet keeps handlers from running during teardown.
    if (Engine::Exists()) Engine::Current().RemoveSystem(this);
    while (!state_->colliders.empty()) RemoveCollider(*state_->colliders.back()->collider, Leave::Quiet);
    while (!state_->bodies.empty()) RemoveBody(*state_->bodies.back()->rigidbody, Leave::Quiet);
    // A world that has been replaced must not clear the pointer to its successor.
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
    if (!g_world) {
        Log::Error("no PhysicsWorld exists");
        std::abort();
    }
    return *g_world;
}

PhysicsWorld* PhysicsWorld::CurrentOrNull() { return g_world; }

// Checks in constant time that this world holds the entry and not another one. The entry's own
// index is read to do so, which means a non-null pointer must refer to a living entry.
bool PhysicsWorld::Owns(const ColliderEntry* e) const {
    return e && e->index < state_->colliders.size() && state_->colliders[e->index].get() == e;
}

bool PhysicsWorld::Owns(const BodyEntry* e) const {
    return e && e->index < state_->bodies.size() && state_->bodies[e->index].get() == e;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    if (!IsFinite(gravity)) {
        Log::Error("PhysicsWorld: gravity must be finite; keeping the old one");
        return;
    }
    gravity_ = gravity;
    state_->dynamics.setGravity(ToBt(gravity));
    // Bullet only hands the new gravity to awake bodies; sleeping ones would keep the old.
    for (auto& b : state_->bodies) {
        const Rigidbody& rb = *b->rigidbody;
        // Gravity does not accelerate either kind, so there is no reason to wake them.
        if (rb.kinematic_ || !rb.useGravity_) continue;
        b->body->setGravity(ToBt(gravity));
        b->body->activate(true);
    }
}

size_t PhysicsWorld::ColliderCount() const { return state_->colliders.size(); }
size_t PhysicsWorld::BodyCount() const { return state_->bodies.size(); }
size_t PhysicsWorld::TouchingPairCount() const { return state_->touching.size(); }

// Contact objects and static solids both carry a ColliderEntry, so either leads back to the
// collider. Going through the handle gives null once the collider has been destroyed.
Collider* PhysicsWorld::ColliderFromBullet(const btCollisionObject* object) {
    if (!object) return nullptr;
    const int tag = object->getUserIndex();
    if (tag != kTagContact && tag != kTagSolid) return nullptr;
    return static_cast<ColliderEntry*>(object->getUserPointer())->ref.Get();
}

Rigidbody* PhysicsWorld::BodyFromBullet(const btCollisionObject* object) {
    if (!object) return nullptr;
    const int tag = object->getUserIndex();
    if (tag == kTagBody) return static_cast<BodyEntry*>(object->getUserPointer())->ref.Get();
    if (tag == kTagContact || tag == kTagSolid) {
        const BodyEntry* body = static_cast<ColliderEntry*>(object->getUserPointer())->body;
        return body ? body->ref.Get() : nullptr;
    }
    return nullptr;
}

// --- colliders ---------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->ref = Ref<Collider>(&c);
    e->index = state_->colliders.size();
    e->world = this;
    // Bullet and the watcher list keep this raw address. It stays valid when the vector grows,
    // because the vector moves only the owning pointers and not the entry itself.
    e->contact.setUserPointer(e.get());
    e->contact.setUserIndex(kTagContact);
    // The number is given once and survives removal, so a collider that is disabled and enabled
    // again keeps its place in sorted pairs and query results.
    if (!c.order_) c.order_ = ++state_->nextOrder;
    c.entry_ = e.get();
    c.GetTransform()->AddWatcher(e.get());
    // It is placed at the next sync, after the code that added it has set its fields.
    ListCollider(*e);
    state_->colliders.push_back(std::move(e));
}

void PhysicsWorld::RemoveCollider(Collider& c, Leave how) {
    ColliderEntry* e = c.entry_;
    if (!Owns(e)) return;
    // End its contacts; bodies resting on a vanishing solid must notice.
    auto& touching = state_->touching;
    size_t kept = 0;
    for (size_t i = 0; i < touching.size(); ++i) {
        TouchPair& pair = touching[i];
        if (pair.lo != e && pair.hi != e) {
            touching[kept++] = pair;
            continue;
        }
        if (how == Leave::Announce) state_->events.push_back(ExitOf(pair));
        const ColliderEntry* other = pair.lo == e ? pair.hi : pair.lo;
        if (!pair.trigger && other->body) other->body->body->activate(true);
    }
    touching.resize(kept);

    Detach(*e);
    if (e->listed) Unlist(state_->dirtyColliders, e);
    if (e->turnListed) Unlist(state_->turnsDue, e);
    c.entry_ = nullptr;
    c.GetTransform()->RemoveWatcher(e);
    SwapRemove(state_->colliders, e->index);
    if (how == Leave::Announce) DeliverEvents();
}

void PhysicsWorld::ColliderChanged(Collider& c, bool shape) {
    ColliderEntry* e = c.entry_;
    if (!Owns(e)) return;
    // Without this flag, as after a change of center, the next sync only updates the pose and
    // keeps the shape.
    if (shape) e->shapeDirty = true;
    ListCollider(*e);
}

void PhysicsWorld::ListCollider(ColliderEntry& e) {
    // The flag keeps each entry on the list at most once, however often it changes between syncs.
    if (e.listed) return;
    e.listed = true;
    state_->dirtyColliders.push_back(&e);
}

namespace {

// Bodies are few: compare owners instead of searching every component up the chain. Notes the
// chain it went through in the entry. Out of line: the check in front of it is most calls.
[[gnu::noinline]] BodyEntry* SearchHome(const WorldState& s, ColliderEntry& e, const Transform* self) {
    const auto& owners = s.bodyOwners;
    BodyEntry* home = nullptr;
    int depth = 0;
    bool fits = true;
    for (const Transform* t = self; t; t = t->Parent()) {
        if (t != self) {
            if (depth == int(e.homeChain.size())) fits = false;
            else e.homeChain[size_t(depth++)] = t;
        }
        const auto at = std::find(owners.begin(), owners.end(), t->Owner());
        if (at != owners.end()) {
            home = s.bodies[size_t(at - owners.begin())].get();
            break;
        }
    }
    e.homeEpoch = fits ? s.bodiesEpoch : 0;
    e.homeDepth = depth;
    e.home = home;
    return home;
}

}  // namespace

BodyEntry* PhysicsWorld::FindHome(const Collider& c) const {
    const WorldState& s = *state_;
    ColliderEntry& e = *c.entry_;
    const Transform* const self = c.GetTransform();
    // The answer depends on the chain of transforms up to the home (or the root) and on the set of
    // bodies alone: while neither changed, it is the one found last time.
    if (e.homeEpoch == s.bodiesEpoch) {
        const Transform* t = self;
        int i = 0;
        while (i < e.homeDepth && (t = t->Parent()) == e.homeChain[size_t(i)]) ++i;
        if (i == e.homeDepth && (e.home || !t->Parent())) return e.home;
    }
    return SearchHome(s, e, self);
}

// Undoes Attach but leaves e.shape alone, so that it can be used again. It has to run before the
// shape is replaced or destroyed, because the Bullet worlds and the compound hold plain pointers
// to it.
void PhysicsWorld::Detach(ColliderEntry& e) {
    if (!e.placed) return;
    if (BodyEntry* b = e.body) {
        b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), &e), b->colliders.end());
        if (e.childIndex >= 0) {
            // The child comes out at once and does not wait for the rebuild, because the caller
            // may destroy its shape right after this.
            b->compound->removeChildShape(e.shape.shape.get());
            if (btBroadphaseProxy* proxy = b->body->getBroadphaseHandle())
                state_->dynamicsBroadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &state_->dynamicsDispatcher);
            if (b->compound->getNumChildShapes() == 0) b->body->setCollisionShape(&state_->emptyShape);
        }
        e.childIndex = -1;
        // Removing a child lets Bullet move another one into its slot, so the siblings' childIndex
        // values cannot be trusted now. While the flag is set SyncCollider leaves them alone, and
        // RebuildCompound assigns new ones.
        if (!b->compoundDirty) {
            b->compoundDirty = true;
            state_->compoundsToRebuild.push_back(b);
        }
        e.body = nullptr;
    }
    if (e.solid) {
        state_->dynamics.removeCollisionObject(e.solid.get());
        e.solid.reset();
    }
    state_->contacts.removeCollisionObject(&e.contact);
    e.placed = false;
}

void PhysicsWorld::Attach(ColliderEntry& e, BodyEntry* body) {
    Collider& c = *e.collider;
    btCollisionShape* shape = e.shape.shape.get();
    if (!shape) return;  // nothing to collide with (an empty mesh): parked until it changes
    if (body && c.StaticOnly()) {
        if (!e.staticRefused)
            Log::Error(c.Describe("MeshCollider") + " is under Rigidbody \"" + body->rigidbody->Owner()->Name() +
                       "\": mesh colliders are static only, so it takes no part");
        e.staticRefused = true;
        return;
    }
    e.staticRefused = false;
    const btTransform world = ColliderPose(c);
    e.contact.setCollisionShape(shape);
    e.contact.setWorldTransform(world);
    e.turnDue = false;
    if (body) {
        e.body = body;
        e.localToBody = TransformPose(*body).inverse() * world;
        e.localToBodyDue = false;
        e.contact.setCollisionFlags(0);
        auto at = std::lower_bound(body->colliders.begin(), body->colliders.end(), &e,
                                   [](const ColliderEntry* a, const ColliderEntry* b) {
                                       return a->collider->order_ < b->collider->order_;
                                   });
        body->colliders.insert(at, &e);
        if (!body->compoundDirty) {
            body->compoundDirty = true;
            state_->compoundsToRebuild.push_back(body);
        }
        state_->contacts.addCollisionObject(&e.contact, kGroupBody, kGroupBody | kGroupStatic);
    } else {
        e.contact.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        state_->contacts.addCollisionObject(&e.contact, kGroupStatic, kGroupBody);
        if (!c.IsTrigger()) {
            e.solid = std::make_unique<btCollisionObject>();
            e.solid->setCollisionShape(shape);
            e.solid->setWorldTransform(world);
            e.solid->setUserPointer(&e);
            e.solid->setUserIndex(kTagSolid);
            e.solid->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            state_->dynamics.addCollisionObject(e.solid.get(), btBroadphaseProxy::StaticFilter,
                                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            state_->dynamics.updateSingleAabb(e.solid.get());
        }
    }
    e.placing = ++state_->nextPlacing;
    // addCollisionObject leaves out the contact margin the broad phase needs.
    state_->contacts.updateSingleAabb(&e.contact);
    e.placed = true;
}

bool PhysicsWorld::InPlaceResizable(const ColliderEntry& e) {
    return e.placed && e.collider->IsTrigger() && e.shape.shape && e.shape.shape->isConvex();
}

bool PhysicsWorld::ResizeInPlace(ColliderEntry& e, ShapeBuild* shape) {
    // A convex trigger's pairs are all judged by FindTouchingPairs' own overlap tests, whose sides
    // follow `placing`, not Bullet's proxies; nothing else reads its proxy. So swapping its shape
    // under the same proxy meets what taking it out and placing it anew would (the broad phase's
    // pair set follows the boxes alone), without rebuilding the proxy every step of a size tween.
    Collider& c = *e.collider;
    if (shape) {  // else the entry's own shape was resized already
        if (!shape->shape || !InPlaceResizable(e) || !shape->shape->isConvex()) return false;
        e.contact.setCollisionShape(shape->shape.get());
        std::swap(e.shape, *shape);  // the old one goes with `shape`, out of every world now
    }
    e.placing = ++state_->nextPlacing;
    BodyEntry* b = e.body;
    // Its body is rebuilt as after taking the collider out and back: same Bullet calls.
    if (b && !b->compoundDirty) {
        b->compoundDirty = true;
        state_->compoundsToRebuild.push_back(b);
    }
    if (e.shape.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        SyncSphereTrigger(e);  // its offset from the body then waits too, as at any sync
        return true;
    }
    const btTransform world = ColliderPose(c);
    e.contact.setWorldTransform(world);
    e.turnDue = false;
    if (b) {
        e.localToBody = TransformPose(*b).inverse() * world;
        e.localToBodyDue = false;
    }
    UpdateContactBox(e);
    return true;
}

// Sleeping bodies do not notice when something they rest on moves or changes, so they are woken
// here, going by the pairs found in the last step. Triggers hold nothing up and are skipped.
void PhysicsWorld::WakeBodiesTouching(const ColliderEntry& e) {
    if (e.collider->IsTrigger()) return;
    for (const TouchPair& pair : state_->touching) {
        if (pair.trigger || (pair.lo != &e && pair.hi != &e)) continue;
        const ColliderEntry* other = pair.lo == &e ? pair.hi : pair.lo;
        if (other->body) other->body->body->activate(true);
    }
}

namespace {

// A turning node's lossy scale carries rounding noise (1 becomes 0.99999994): that is no change of
// size, and rebuilding the shape for it would take the collider out of the world and back.
bool SameScale(const Vec3& a, const Vec3& b) {
    // The tolerance is relative to the larger value: 1 against 0.99999994 is the same, 1 against
    // 1.001 is not. Two zeros compare as equal.
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 1e-5f * std::max(std::abs(a[i]), std::abs(b[i]))) return false;
    return true;
}

}  // namespace

void PhysicsWorld::SyncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    const Vec3 scale = c.GetTransform()->LossyScale();
    if (!SameScale(scale, e.scale)) e.shapeDirty = true;
    BodyEntry* home = FindHome(c);
    if (e.shapeDirty || home != e.body || !e.placed) {
        ShapeBuild shape;
        const bool rebuild = e.shapeDirty;
        if (rebuild) {
            e.scale = scale;
            e.shapeDirty = false;
            if (home == e.body && InPlaceResizable(e) && c.ResizeShape(*e.shape.shape, scale)) {
                ResizeInPlace(e, nullptr);
                return;
            }
            shape = c.BuildShape(scale);
            if (home == e.body && ResizeInPlace(e, &shape)) return;
        }
        if (e.placed) WakeBodiesTouching(e);
        Detach(e);
        if (rebuild) e.shape = std::move(shape);  // the old shape is out of every world by now
        Attach(e, home);
        return;
    }
    if (c.IsTrigger() && e.contact.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        SyncSphereTrigger(e);
        return;
    }
    const btTransform world = ColliderPose(c);
    e.turnDue = false;
    if (BodyEntry* b = e.body) {
        if (c.IsTrigger()) {  // never part of the body's shape
            e.bodyPoseAtSync = TransformPose(*b);
            e.localToBodyDue = true;
        } else {
            e.localToBody = TransformPose(*b).inverse() * world;
            if (!b->compoundDirty && e.childIndex >= 0) b->compound->updateChildTransform(e.childIndex, e.localToBody, true);
        }
    } else {
        WakeBodiesTouching(e);
        if (e.solid) {
            e.solid->setWorldTransform(world);
            state_->dynamics.updateSingleAabb(e.solid.get());
        }
    }
    e.contact.setWorldTransform(world);
    UpdateContactBox(e);
}

// A sphere trigger's box and its tests against boxes and spheres read only its centre, and most
// steps have no other kind of test: its turn waits until one needs it (ResolveTurn), as it stands
// then (a move lists the collider for the next sync, which comes first).
void PhysicsWorld::SyncSphereTrigger(ColliderEntry& e) {
    const Collider& c = *e.collider;
    btTransform& world = e.contact.getWorldTransform();
    world.setOrigin(ToBt(c.GetTransform()->TransformPoint(c.Center())));
    e.turnDue = true;
    if (!e.turnListed) {
        e.turnListed = true;
        state_->turnsDue.push_back(&e);
    }
    if (BodyEntry* b = e.body) {
        e.bodyPoseAtSync = TransformPose(*b);
        e.localToBodyDue = true;
    } else {
        WakeBodiesTouching(e);
    }
    UpdateContactBox(e);
}

void PhysicsWorld::ResolveTurn(ColliderEntry& e) {
    if (!e.turnDue) return;
    e.turnDue = false;
    // What btTransform(rotation, origin) makes of the rotation.
    e.contact.getWorldTransform().setBasis(btMatrix3x3(ToBt(e.collider->GetTransform()->Rotation())));
}

void PhysicsWorld::ResolveTurns() {
    WorldState& s = *state_;
    for (ColliderEntry* e : s.turnsDue) {
        ResolveTurn(*e);
        e->turnListed = false;
    }
    s.turnsDue.clear();
}

void PhysicsWorld::PrepareQuery() {
    SyncTransforms();
    ResolveTurns();
}

// Bullet files a moving proxy anew (and looks for new pairs) only when its box leaves the leaf it
// sits in, which reaches ahead of it; inside the leaf its update only stores the box and keeps the
// proxy among the moving ones. That case is done here, without the call. The contact world's tree
// and stage lists are read by nothing but its own pair search, whose pairs follow the boxes.
void PhysicsWorld::UpdateContactBox(ColliderEntry& e) {
    btCollisionObject& o = e.contact;
    btDbvtBroadphase& bp = state_->contactBroadphase;
    auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
    if (proxy && proxy->stage != btDbvtBroadphase::STAGECOUNT) {
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        lo -= reach;  // as btCollisionWorld::updateSingleAabb widens it
        hi += reach;
        if (proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
            proxy->m_aabbMin = lo;
            proxy->m_aabbMax = hi;
            if (proxy->stage != bp.m_stageCurrent) {  // to the front of the current stage, as Bullet does
                btDbvtProxy*& from = bp.m_stageRoots[proxy->stage];
                if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
                else from = proxy->links[1];
                if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
                btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
                proxy->links[0] = nullptr;
                proxy->links[1] = to;
                if (to) to->links[0] = proxy;
                to = proxy;
                proxy->stage = bp.m_stageCurrent;
            }
            return;
        }
    }
    state_->contacts.updateSingleAabb(&o);
}

// A transform moves many times a frame and every move reaches its watchers: once listed, an
// entry has nothing left to note until the next sync.
void ColliderEntry::OnTransformChanged(Transform&) {
    if (!listed) world->ColliderMoved(*this);
}
void BodyEntry::OnTransformChanged(Transform&) {
    if (!listed || !poseDirty) world->BodyMoved(*this);
}

void PhysicsWorld::ColliderMoved(ColliderEntry& e) {
    // WriteBack moves transforms itself and updates the contact poses as it goes. Listing those
    // moves would feed the result of each step back in as if the game had made it.
    if (!state_->writingBack) ListCollider(e);
}

void PhysicsWorld::BodyMoved(BodyEntry& b) {
    if (state_->writingBack) return;
    b.poseDirty = true;
    ListBody(b);
}

// --- bodies ------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.entry_) return;
    auto b = std::make_unique<BodyEntry>();
    b->rigidbody = &rb;
    b->world = this;
    b->ref = Ref<Rigidbody>(&rb);
    b->index = state_->bodies.size();
    b->compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(btScalar(rb.mass_), nullptr, &state_->emptyShape);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    b->body->setUserIndex(kTagBody);
    const btTransform pose = PoseOf(*rb.GetTransform());
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    rb.entry_ = b.get();
    BodyEntry& entry = *b;
    state_->bodies.push_back(std::move(b));
    state_->bodyOwners.push_back(rb.Owner());
    ++state_->bodiesEpoch;
    ApplyBodySettings(entry);
    entry.body->setLinearVelocity(ToBt(rb.velocity_));
    entry.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    rb.GetTransform()->AddWatcher(&entry);
    ListCollidersBelow(*rb.Owner());  // they may belong to it from now on
}

void PhysicsWorld::ListCollidersBelow(GameObject& go) {
    std::vector<Collider*> below;
    go.GetComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (Owns(c->entry_)) ListCollider(*c->entry_);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, Leave how) {
    BodyEntry* b = rb.entry_;
    if (!Owns(b)) return;
    ResolveSpin(*state_, *b);
    rb.velocity_ = FromBt(b->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    // Its colliders turn static or move to a body further up, at the next sync.
    const std::vector<ColliderEntry*> colliders = b->colliders;
    for (ColliderEntry* e : colliders) {
        WakeBodiesTouching(*e);
        Detach(*e);
        ListCollider(*e);
    }
    state_->dynamics.removeRigidBody(b->body.get());
    if (b->listed) Unlist(state_->dirtyBodies, b);
    if (b->compoundDirty) Unlist(state_->compoundsToRebuild, b);
    rb.entry_ = nullptr;
    rb.GetTransform()->RemoveWatcher(b);
    state_->bodyOwners[b->index] = state_->bodyOwners.back();
    state_->bodyOwners.pop_back();
    ++state_->bodiesEpoch;
    SwapRemove(state_->bodies, b->index);
    // Colliders it refused (static-only ones) may take part now.
    if (how != Leave::Dying) ListCollidersBelow(*rb.Owner());
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
    if (Owns(rb.entry_)) ApplyBodySettings(*rb.entry_);
}

void PhysicsWorld::ListBody(BodyEntry& b) {
    if (b.listed) return;
    b.listed = true;
    state_->dirtyBodies.push_back(&b);
}

namespace {

// btCollisionWorld::updateSingleAabb for a kinematic body without a solid collider (the ball, a
// trigger's carrier), most of a run's body moves: the same box from the same operations, handed
// to the same broad phase call, without the two virtual calls around it.
void UpdateBodyBox(WorldState& s, btRigidBody& body) {
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (proxy && body.getCollisionShape() == &s.emptyShape && body.isStaticOrKinematicObject()) {
        btVector3 lo, hi;
        s.emptyShape.btEmptyShape::getAabb(body.getWorldTransform(), lo, hi);
        const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        lo -= reach;
        hi += reach;
        if (body.isStaticObject() || (hi - lo).length2() < btScalar(1e12)) {
            s.dynamicsBroadphase.btDbvtBroadphase::setAabb(proxy, lo, hi, &s.dynamicsDispatcher);
            return;
        }
    }
    s.dynamics.updateSingleAabb(&body);
}

}  // namespace

void PhysicsWorld::SyncBody(BodyEntry& b) {
    b.listed = false;
    if (!b.poseDirty) return;
    b.poseDirty = false;
    const btTransform pose = PoseOf(*b.rigidbody->GetTransform());
    btRigidBody& body = *b.body;
    body.setWorldTransform(pose);
    b.poseSyncPass = state_->syncPass;
    // A kinematic body keeps its last pose as the interpolation start: Bullet derives its
    // velocity from the move. A dynamic one is placed.
    if (!b.rigidbody->kinematic_) {
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    }
    UpdateBodyBox(*state_, body);
}

btTransform PhysicsWorld::TransformPose(const BodyEntry& b) const {
    // Synced in this pass, the body holds just that pose: the transform has not moved since.
    if (b.poseSyncPass == state_->syncPass) return b.body->getWorldTransform();
    return PoseOf(*b.rigidbody->GetTransform());
}

// Builds the compound anew from the body's colliders instead of patching it, so that each
// childIndex matches its slot again. It uses the offsets and shapes of the collider sync, and so
// runs after it.
void PhysicsWorld::RebuildCompound(BodyEntry& b) {
    b.compoundDirty = false;
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (ColliderEntry* e : b.colliders) {
        e->childIndex = -1;
        if (e->collider->IsTrigger() || !e->shape.shape) continue;  // triggers never push anything
        // The count before adding is the index the new child will get. For a solid, a trigger and
        // another solid the values are 0, -1 and 1.
        e->childIndex = compound.getNumChildShapes();
        compound.addChildShape(e->localToBody, e->shape.shape.get());
    }
    b.body->setCollisionShape(compound.getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(&compound)
                                                               : &state_->emptyShape);
    if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
        state_->dynamicsBroadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &state_->dynamicsDispatcher);
    ApplyBodySettings(b);  // mass properties follow the shape
}

void PhysicsWorld::ApplyBodySettings(BodyEntry& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (!rb.kinematic_) ResolveSpin(*state_, b);  // a body turned dynamic starts with its velocities
    // Bullet sorts bodies into static/kinematic/dynamic lists and filter groups on insertion.
    if (body.isInWorld()) state_->dynamics.removeRigidBody(&body);
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.kinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const btScalar mass = btScalar(rb.mass_);
        btVector3 inertia(0, 0, 0);
        const btCompoundShape& compound = *b.compound;
        if (compound.getNumChildShapes() == 0) {
            const btScalar i = 0.1f * mass;  // a ball of 0.5 m, so a shapeless body still turns
            inertia.setValue(i, i, i);
        } else if (compound.getNumChildShapes() == 1) {
            compound.getChildShape(0)->calculateLocalInertia(mass, inertia);
        } else {
            compound.calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(BulletDamping(rb.drag_), BulletDamping(rb.angularDrag_));
    const BodyConstraints k = rb.constraints_;
    body.setLinearFactor(btVector3(HasConstraint(k, BodyConstraints::FreezePositionX) ? 0 : 1,
                                   HasConstraint(k, BodyConstraints::FreezePositionY) ? 0 : 1,
                                   HasConstraint(k, BodyConstraints::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasConstraint(k, BodyConstraints::FreezeRotationX) ? 0 : 1,
                                    HasConstraint(k, BodyConstraints::FreezeRotationY) ? 0 : 1,
                                    HasConstraint(k, BodyConstraints::FreezeRotationZ) ? 0 : 1));
    int bodyFlags = body.getFlags();
    if (rb.useGravity_) bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
    state_->dynamics.addRigidBody(&body);
    body.setGravity(rb.useGravity_ && !rb.kinematic_ ? ToBt(gravity_) : btVector3(0, 0, 0));
}

// --- the step ----------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    WorldState& s = *state_;
    ++s.syncPass;
    // Bodies first: colliders measure their offsets against their body's pose.
    for (size_t i = 0; i < s.dirtyBodies.size(); ++i) SyncBody(*s.dirtyBodies[i]);
    s.dirtyBodies.clear();
    for (size_t i = 0; i < s.dirtyColliders.size(); ++i) {
        ColliderEntry& e = *s.dirtyColliders[i];
        e.listed = false;
        SyncCollider(e);
    }
    s.dirtyColliders.clear();
    for (size_t i = 0; i < s.compoundsToRebuild.size(); ++i) RebuildCompound(*s.compoundsToRebuild[i]);
    s.compoundsToRebuild.clear();
}

void PhysicsWorld::PhysicsStep(float dt) {
    if (!(dt > 0.f)) return;
    SyncTransforms();
    bool moves = false;
    for (auto& b : state_->bodies) {
        btRigidBody& body = *b->body;
        if (b->hasMovePosition || b->hasMoveRotation) {
            moves = true;
            btTransform pose = body.getWorldTransform();
            if (b->hasMovePosition) pose.setOrigin(b->movePosition);
            if (b->hasMoveRotation) pose.setRotation(b->moveRotation);
            body.setWorldTransform(pose);
            if (!b->rigidbody->kinematic_) {
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
            }
        }
        if (!b->rigidbody->kinematic_) b->stepVelocity = FromBt(body.getLinearVelocity());
    }
    // One step of exactly dt: the engine already runs a fixed step. Most steps of a run have no
    // dynamic body: then Bullet's step would move nothing, and only what it does for kinematic
    // bodies (their velocities from the last two poses) is done, by the same call.
    bool dynamic = false;
    for (const auto& b : state_->bodies) dynamic = dynamic || (!b->rigidbody->kinematic_ && b->body->isInWorld());
    if (dynamic) {
        for (const auto& b : state_->bodies) ResolveSpin(*state_, *b);  // before Bullet saves them anew
        state_->dynamics.stepSimulation(btScalar(dt), 0);
    } else {
        for (const auto& b : state_->bodies) {
            btRigidBody& body = *b->body;
            if (body.isInWorld() && body.isKinematicObject() && body.getActivationState() != ISLAND_SLEEPING)
                SaveKinematicState(*b, btScalar(dt));
        }
    }
    WriteBack(moves || dynamic);
    FindTouchingPairs();
    QueueContactChanges();
    DeliverEvents();
}

void PhysicsWorld::SaveKinematicState(BodyEntry& b, btScalar dt) {
    // What btRigidBody::saveKinematicState does, with its angular half left for ResolveSpin: the
    // linear velocity (read every step) is its own expression, (to - from) / dt, term for term.
    btRigidBody& body = *b.body;
    const btTransform& to = body.getWorldTransform();
    b.spinFrom = body.getInterpolationWorldTransform();
    b.spinTo = to;
    b.spinStep = dt;
    b.spinDue = true;
    const btVector3 linear = (to.getOrigin() - b.spinFrom.getOrigin()) / dt;
    body.setLinearVelocity(linear);
    body.setInterpolationLinearVelocity(linear);
    body.setInterpolationWorldTransform(to);
}

void PhysicsWorld::ResolveSpin(WorldState& s, BodyEntry& b) {
    if (!b.spinDue) return;
    b.spinDue = false;
    btRigidBody& scratch = s.spinScratch;
    scratch.setInterpolationWorldTransform(b.spinFrom);
    scratch.setWorldTransform(b.spinTo);
    scratch.saveKinematicState(b.spinStep);
    b.body->setAngularVelocity(scratch.getAngularVelocity());
    b.body->setInterpolationAngularVelocity(scratch.getInterpolationAngularVelocity());
}

void PhysicsWorld::WriteBack(bool mayWrite) {
    WorldState& s = *state_;
    // Turns as the colliders stood at the sync, before any body written back moves them.
    if (mayWrite) ResolveTurns();
    s.writingBack = true;
    for (auto& b : s.bodies) {
        const bool moved = b->hasMovePosition || b->hasMoveRotation;
        b->hasMovePosition = b->hasMoveRotation = false;
        const btRigidBody& body = *b->body;
        if (b->rigidbody->kinematic_) {
            b->stepVelocity = FromBt(body.getLinearVelocity());
            if (!moved) continue;  // it follows its transform, which the game already set
        } else if (!moved && !body.isActive()) {
            continue;  // asleep: nothing changed
        }
        const btTransform& pose = body.getWorldTransform();
        b->rigidbody->GetTransform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        for (ColliderEntry* e : b->colliders) {
            if (e->localToBodyDue) {
                e->localToBody = e->bodyPoseAtSync.inverse() * e->contact.getWorldTransform();
                e->localToBodyDue = false;
            }
            e->contact.setWorldTransform(pose * e->localToBody);
            e->turnDue = false;
            UpdateContactBox(*e);
        }
    }
    s.writingBack = false;
}

void PhysicsWorld::BalanceFixedTree() {
    // Static colliders laid out along a track join the broad phase's tree of unmoving proxies one by
    // one in track order, which grows it into a chain as deep as it is long: every moving collider's
    // query then walks all of it. Rebuilt balanced whenever it has grown by a quarter.
    WorldState& s = *state_;
    btDbvt& fixed = s.contactBroadphase.m_sets[1];
    if (fixed.m_leaves < s.balancedLeaves) s.balancedLeaves = fixed.m_leaves;
    if (fixed.m_leaves <= s.balancedLeaves + s.balancedLeaves / 4 + kBalanceSlack) return;
    RebalanceFixedTree();
}

void PhysicsWorld::RebalanceFixedTree() {
    WorldState& s = *state_;
    btDbvt& fixed = s.contactBroadphase.m_sets[1];
    // Split top down to small groups: Bullet's default pairs up to 128 leaves bottom up, which
    // costs the cube of the group per group.
    fixed.optimizeTopDown(kBalanceGroup);
    s.balancedLeaves = fixed.m_leaves;
}

namespace {

// The stage lists of a Dbvt broad phase, as Bullet links them.
void StageRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void StageAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

// btDbvtBroadphase::calculateOverlappingPairs for the contact world, less the incremental
// re-sorting of both trees Bullet does at its start (a re-filed leaf or two per tree and step,
// rotations picked by node address): that tree's shape is read by nothing but its own pair
// search, whose pairs follow the leaves' boxes, and BalanceFixedTree keeps the fixed tree
// balanced. The rest is Bullet's step: proxies unmoved for a round of stages go to the fixed tree,
// and a share of the pairs whose leaves drifted apart is dropped. (Its pair cache, a hashed one,
// defers no removals.)
void CollideContacts(WorldState& s) {
    btDbvtBroadphase& bp = s.contactBroadphase;
    bp.m_stageCurrent = (bp.m_stageCurrent + 1) % btDbvtBroadphase::STAGECOUNT;
    btDbvtProxy* current = bp.m_stageRoots[bp.m_stageCurrent];
    if (current) {
        do {
            btDbvtProxy* next = current->links[1];
            StageRemove(current, bp.m_stageRoots[current->stage]);
            StageAppend(current, bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT]);
            bp.m_sets[0].remove(current->leaf);
            ATTRIBUTE_ALIGNED16(btDbvtVolume) box = btDbvtVolume::FromMM(current->m_aabbMin, current->m_aabbMax);
            current->leaf = bp.m_sets[1].insert(box, current);
            current->stage = btDbvtBroadphase::STAGECOUNT;
            current = next;
        } while (current);
        bp.m_fixedleft = bp.m_sets[1].m_leaves;
        bp.m_needcleanup = true;
    }
    if (bp.m_needcleanup) {
        btBroadphasePairArray& pairs = bp.m_paircache->getOverlappingPairArray();
        if (pairs.size() > 0) {
            int ni = btMin(pairs.size(), btMax<int>(bp.m_newpairs, (pairs.size() * bp.m_cupdates) / 100));
            for (int i = 0; i < ni; ++i) {
                btBroadphasePair& p = pairs[(bp.m_cid + i) % pairs.size()];
                auto* pa = static_cast<btDbvtProxy*>(p.m_pProxy0);
                auto* pb = static_cast<btDbvtProxy*>(p.m_pProxy1);
                if (!Intersect(pa->leaf->volume, pb->leaf->volume)) {
                    bp.m_paircache->removeOverlappingPair(pa, pb, &s.contactDispatcher);
                    --ni;
                    --i;
                }
            }
            bp.m_cid = pairs.size() > 0 ? (bp.m_cid + ni) % pairs.size() : 0;
        }
    }
    ++bp.m_pid;
    bp.m_newpairs = 1;
    bp.m_needcleanup = false;
    bp.m_updates_ratio = bp.m_updates_call > 0 ? bp.m_updates_done / btScalar(bp.m_updates_call) : 0;
    bp.m_updates_done /= 2;
    bp.m_updates_call /= 2;
}

}  // namespace

void PhysicsWorld::FindTouchingPairs() {
    WorldState& s = *state_;
    // Only this step's points count: stale manifold points would outlive a separation.
    for (int i = 0; i < s.contactDispatcher.getNumManifolds(); ++i)
        s.contactDispatcher.getManifoldByIndexInternal(i)->clearManifold();
    CollideContacts(s);
    BalanceFixedTree();
    btOverlappingPairCache* cache = s.contactBroadphase.getOverlappingPairCache();
    const btNearCallback narrowPhase = s.contactDispatcher.getNearCallback();
    const btDispatcherInfo& info = s.contacts.getDispatchInfo();

    s.found.clear();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        const btBroadphaseProxy& p0 = *pair.m_pProxy0;
        const btBroadphaseProxy& p1 = *pair.m_pProxy1;
        // The broad phase drops pairs that drifted apart lazily; skip them here.
        if (!TestAabbAgainstAabb2(p0.m_aabbMin, p0.m_aabbMax, p1.m_aabbMin, p1.m_aabbMax)) continue;
        ColliderEntry* ea = ContactEntry(static_cast<const btCollisionObject*>(p0.m_clientObject));
        ColliderEntry* eb = ContactEntry(static_cast<const btCollisionObject*>(p1.m_clientObject));
        if (!ea || !eb || ea->collider->IsDestroyPending() || eb->collider->IsDestroyPending()) continue;
        if (!Meet(*ea->collider, *eb->collider)) continue;
        TouchPair tp;
        const bool aFirst = ea->collider->order_ < eb->collider->order_;
        tp.lo = aFirst ? ea : eb;
        tp.hi = aFirst ? eb : ea;
        tp.loOrder = tp.lo->collider->order_;
        tp.hiOrder = tp.hi->collider->order_;
        tp.trigger = ea->collider->IsTrigger() || eb->collider->IsTrigger();
        const btCollisionShape* shapeA = ea->contact.getCollisionShape();
        const btCollisionShape* shapeB = eb->contact.getCollisionShape();
        if (tp.trigger && (shapeA->isConvex() || shapeA->isConcave()) && (shapeB->isConvex() || shapeB->isConcave()) &&
            (shapeA->isConvex() || shapeB->isConvex())) {
            if (!CentresDecide(*shapeA, *shapeB)) {
                ResolveTurn(*ea);
                ResolveTurn(*eb);
            }
            // The sides as Bullet would order the proxies had every resize placed the collider anew.
            const btCollisionObject& first = ea->placing < eb->placing ? ea->contact : eb->contact;
            const btCollisionObject& second = ea->placing < eb->placing ? eb->contact : ea->contact;
            const bool touching = shapeA->isConvex() && shapeB->isConvex() ? ConvexOverlap(first, second)
                                  : shapeA->isConvex()                    ? ConvexMeshOverlap(ea->contact, eb->contact)
                                                                          : ConvexMeshOverlap(eb->contact, ea->contact);
            if (!touching) continue;
            tp.relativeVelocity = VelocityOf(*tp.hi) - VelocityOf(*tp.lo);
            s.found.push_back(tp);
            continue;
        }
        ResolveTurn(*ea);
        ResolveTurn(*eb);
        narrowPhase(pair, s.contactDispatcher, info);
        if (!pair.m_algorithm) continue;
        const btScalar limit = tp.trigger ? 0 : btScalar(kContactOffset);
        bool touches = false;
        s.manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(s.manifolds);
        for (int m = 0; m < s.manifolds.size(); ++m) {
            const btPersistentManifold& manifold = *s.manifolds[m];
            const bool loIsA = manifold.getBody0() == &tp.lo->contact;
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (point.getDistance() >= limit) continue;
                touches = true;
                if (tp.contactCount == int(tp.contacts.size())) continue;
                ContactPoint& cp = tp.contacts[size_t(tp.contactCount++)];
                // Bullet's normal points from B towards A; ours from the other side to `lo`.
                const Vec3 normal = FromBt(point.m_normalWorldOnB);
                cp.normal = loIsA ? normal : -normal;
                cp.point = 0.5f * (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB()));
                cp.separation = float(point.getDistance());
            }
        }
        if (!touches) continue;
        tp.relativeVelocity = VelocityOf(*tp.hi) - VelocityOf(*tp.lo);
        s.found.push_back(tp);
    }
    std::sort(s.found.begin(), s.found.end(), PairLess);
}

// Merges the sorted pairs of the last step with those of this one. A pair found only in the old
// list has ended, one found only in the new list has begun, and one in both raises no event. With
// 1-2 and 1-3 before and 1-3 and 2-4 now, the result is an exit for 1-2 and an enter for 2-4.
void PhysicsWorld::QueueContactChanges() {
    WorldState& s = *state_;
    const auto& before = s.touching;
    const auto& now = s.found;
    s.enters.clear();
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && PairLess(before[i], now[j]))) {
            s.events.push_back(ExitOf(before[i++]));
        } else if (i == before.size() || PairLess(now[j], before[i])) {
            s.enters.push_back(EnterOf(now[j++]));
        } else {
            ++i;
            ++j;
        }
    }
    // Enters are gathered separately so that all exits of a step are heard before its first enter.
    s.events.insert(s.events.end(), s.enters.begin(), s.enters.end());
    // Must happen before events are delivered: a handler that disables a collider makes
    // RemoveCollider edit touching, which by then has to describe this step.
    s.touching.swap(s.found);
}

// Works through the queue by index until it is empty, including events added by handlers on the
// way. A nested call returns at once, so those new events wait their turn behind the ones already
// queued.
void PhysicsWorld::DeliverEvents() {
    WorldState& s = *state_;
    if (s.delivering) return;  // the running delivery picks up what handlers queue
    s.delivering = true;
    while (s.nextEvent < s.events.size()) {
        const PendingEvent event = s.events[s.nextEvent++];  // a copy: handlers may queue more
        Deliver(event, true);
        Deliver(event, false);
    }
    s.events.clear();
    s.nextEvent = 0;
    s.delivering = false;
}

void PhysicsWorld::Deliver(const PendingEvent& event, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? event.a : event.b;
    const Ref<Collider>& otherRef = sideA ? event.b : event.a;
    Collider* self = selfRef.Get();
    if (!self || !otherRef) return;
    // Handles, not pointers: a handler may destroy either side, or their bodies, outright.
    Rigidbody* selfBody = self->AttachedBody();
    const Ref<GameObject> receivers[2] = {self->Owner(),
                                          selfBody && selfBody->Owner() != self->Owner() ? selfBody->Owner() : nullptr};

    Collision collision;
    const bool isCollision = event.kind == EventKind::CollisionEnter || event.kind == EventKind::CollisionExit;
    if (isCollision) {
        collision.collider = otherRef.Get();
        collision.rigidbody = collision.collider->AttachedBody();
        collision.thisCollider = self;
        collision.relativeVelocity = sideA ? event.relativeVelocity : -event.relativeVelocity;
        collision.contactCount = event.contactCount;
        for (int k = 0; k < event.contactCount; ++k) {
            collision.contacts[size_t(k)] = event.contacts[size_t(k)];
            if (!sideA) collision.contacts[size_t(k)].normal = -collision.contacts[size_t(k)].normal;
        }
    }

    auto& list = state_->receivers;
    for (const Ref<GameObject>& receiver : receivers) {
        GameObject* go = receiver.Get();
        if (!go || go->IsDestroyPending()) continue;
        list.clear();
        for (const auto& comp : go->Components())
            if (Behaviour* b = comp->AsBehaviour()) list.emplace_back(b);
        for (const Ref<Behaviour>& ref : list) {
            Behaviour* b = ref.Get();
            Collider* other = otherRef.Get();
            Collider* me = selfRef.Get();
            if (!me || !other) return;  // a handler destroyed one side outright
            if (!b || !b->IsActiveAndEnabled()) continue;
            if (isCollision) {  // trigger handlers hear only the other collider
                collision.collider = other;
                collision.rigidbody = other->AttachedBody();
                collision.thisCollider = me;
            }
            switch (event.kind) {
                case EventKind::TriggerEnter: b->OnTriggerEnter(other); break;
                case EventKind::TriggerExit: b->OnTriggerExit(other); break;
                case EventKind::CollisionEnter: b->OnCollisionEnter(collision); break;
                case EventKind::CollisionExit: b->OnCollisionExit(collision); break;
            }
        }
    }
}

}  // namespace pf
