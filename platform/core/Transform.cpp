#include "platform/core/Transform.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/QuatProduct.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pf {
namespace {
// Moves whenever a watcher is added or removed or a parent or sibling order changes anywhere:
// a transform's list of the watched transforms below it is gathered again once it has moved.
std::atomic<uint64_t> g_watchLayout{1};
void WatchLayoutChanged() { g_watchLayout.fetch_add(1, std::memory_order_relaxed); }

float Wrap360(float degrees) {
    // fmod leaves anything within a turn as it is; angles from atan2 and asin always are.
    float d = degrees > -360.f && degrees < 360.f ? degrees : std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 359.9995f) d = 0.f;
    return d;
}
}  // namespace

Quat QuatProduct(const Quat& a, const Quat& b) {
#if defined(__SSE2__)
    static_assert(sizeof(Quat) == 4 * sizeof(float));
    const __m128 p = _mm_loadu_ps(&a.x);  // lanes x, y, z, w, as glm keeps them
    const __m128 q = _mm_loadu_ps(&b.x);
    // x = a.w b.x + a.x b.w + a.y b.z - a.z b.y     y = a.w b.y + a.y b.w + a.z b.x - a.x b.z
    // z = a.w b.z + a.z b.w + a.x b.y - a.y b.x     w = a.w b.w - a.x b.x - a.y b.y - a.z b.z
    const __m128 t1 = _mm_mul_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 3, 3)), q);
    const __m128 t2 =
        _mm_mul_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 2, 1, 0)), _mm_shuffle_ps(q, q, _MM_SHUFFLE(0, 3, 3, 3)));
    const __m128 t3 =
        _mm_mul_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 0, 2, 1)), _mm_shuffle_ps(q, q, _MM_SHUFFLE(1, 1, 0, 2)));
    const __m128 t4 =
        _mm_mul_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 1, 0, 2)), _mm_shuffle_ps(q, q, _MM_SHUFFLE(2, 0, 2, 1)));
    const __m128 negW = _mm_set_ps(-0.f, 0.f, 0.f, 0.f);  // flips the sign of lane w only
    const __m128 negAll = _mm_set1_ps(-0.f);
    __m128 r = _mm_add_ps(t1, _mm_xor_ps(t2, negW));
    r = _mm_add_ps(r, _mm_xor_ps(t3, negW));
    r = _mm_add_ps(r, _mm_xor_ps(t4, negAll));
    Quat out;
    _mm_storeu_ps(&out.x, r);
    return out;
#else
    return a * b;
#endif
}

namespace {
// a · b for matrices whose last rows are (0, 0, 0, 1), as the full product sums it; b is given
// as its rotation-and-scale columns and its place.
Mat4 AffineProduct(const Mat4& a, const glm::mat3& b, const Vec3& place) {
    const Vec4 a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
    Mat4 out;
    for (int j = 0; j < 3; ++j) out[j] = a0 * b[j].x + a1 * b[j].y + a2 * b[j].z;
    out[3] = a0 * place.x + a1 * place.y + a2 * place.z + a3;
    return out;
}
}  // namespace

Quat EulerToQuat(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    // Z first, then X, then Y; a turn of 0 about an axis is the identity and is left out (most
    // turns in the game are about one axis).
    Quat q(1.f, 0.f, 0.f, 0.f);
    bool any = false;
    const auto turn = [&](float angle, const Vec3& axis) {  // multiplied in as qy * qx * qz
        if (angle == 0.f) return;
        const Quat a = glm::angleAxis(angle, axis);
        q = any ? QuatProduct(q, a) : a;
        any = true;
    };
    turn(r.y, Vec3(0, 1, 0));
    turn(r.x, Vec3(1, 0, 0));
    turn(r.z, Vec3(0, 0, 1));
    return q;
}

namespace {
// Recent conversions, each in the slot its input's bits pick: the same rotation is read back as
// angles more than once a frame (the player's carrier by its rig and by the camera).
struct EulerMemo {
    static constexpr int kSlots = 8;
    uint32_t in[kSlots][4] = {};
    Vec3 out[kSlots];
    bool used[kSlots] = {};
};
thread_local EulerMemo t_eulerMemo;

Vec3 ComputeEuler(const Quat& qIn);
}  // namespace

Vec3 QuatToEuler(const Quat& qIn) {
    uint32_t bits[4];
    std::memcpy(bits, &qIn, sizeof bits);
    const uint32_t mix = (bits[0] ^ bits[1] * 3u ^ bits[2] * 5u ^ bits[3] * 7u) * 0x9E3779B1u;
    const int slot = int(mix >> 29);
    EulerMemo& memo = t_eulerMemo;
    if (memo.used[slot] && std::memcmp(memo.in[slot], bits, sizeof bits) == 0) return memo.out[slot];
    const Vec3 e = ComputeEuler(qIn);
    std::memcpy(memo.in[slot], bits, sizeof bits);
    memo.out[slot] = e;
    memo.used[slot] = true;
    return e;
}

namespace {
// Rotation matrix R = Ry * Rx * Rz; the angles are read back from its entries.
glm::mat3 EulerMatrix(const Quat& qIn) { return glm::mat3_cast(glm::normalize(qIn)); }

// glm is column-major: m[col][row].
float SinPitch(const glm::mat3& m) { return std::clamp(-m[2][1], -1.f, 1.f); }
bool GimbalLocked(float sinX) { return !(std::abs(sinX) < 0.99999f); }
float Yaw(const glm::mat3& m, bool locked) {
    // In gimbal lock the roll is folded into the yaw.
    return locked ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2]);
}

Vec3 ComputeEuler(const Quat& qIn) {
    const glm::mat3 m = EulerMatrix(qIn);
    const float sinX = SinPitch(m);
    const bool locked = GimbalLocked(sinX);
    const float x = std::asin(sinX);
    const float y = Yaw(m, locked);
    const float z = locked ? 0.f : std::atan2(m[0][1], m[1][1]);
    return Vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}
}  // namespace

float QuatToYaw(const Quat& q) {
    const glm::mat3 m = EulerMatrix(q);
    return Wrap360(glm::degrees(Yaw(m, GimbalLocked(SinPitch(m)))));
}

Vec2 QuatToPitchYaw(const Quat& q) {
    const glm::mat3 m = EulerMatrix(q);
    const float sinX = SinPitch(m);
    const float x = std::asin(sinX);
    const float y = Yaw(m, GimbalLocked(sinX));
    return Vec2(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)));
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = direction / len;
    Vec3 r = glm::cross(up, f);
    // With `up` parallel to the direction the cross product vanishes, so another axis stands in: Y
    // normally, X when the direction itself is nearly vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    // The columns are where local X, Y and Z end up; right, up, forward in this order form a
    // proper rotation, which quat_cast needs.
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

// For "a/b" each child named "a" is searched for "b" in turn, so when siblings share a name, a
// first "a" without a "b" does not end the search.
Transform* Transform::Find(const std::string& name) const {
    const size_t slash = name.find('/');
    const std::string head = name.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->Name() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* deeper = c->Find(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// A transform counts as a child of itself; SetParent relies on this to refuse parenting to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
    WatchLayoutChanged();
}

void Transform::CountWatchersAbove(int delta) {
    if (delta == 0) return;
    for (Transform* t = parent_; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    CountWatchersAbove(-(int(watchers_.size()) + watchedBelow_));
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
    WatchLayoutChanged();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    GameObject::BumpStructure();
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a loop
    const bool wasActive = owner_->ActiveInHierarchy();
    const Vec3 p = Position();
    const Quat q = Rotation();
    const Vec3 s = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    CountWatchersAbove(int(watchers_.size()) + watchedBelow_);
    WatchLayoutChanged();
    if (keepWorld) {
        basisKept_ = false;
        if (parent) {
            const Quat pq = parent->Rotation();
            localRotation_ = glm::normalize(QuatProduct(glm::inverse(pq), q));
            localPosition_ = parent->InverseTransformPoint(p);
            const Vec3 ps = parent->LossyScale();
            localScale_ = Vec3(ps.x != 0 ? s.x / ps.x : 0, ps.y != 0 ? s.y / ps.y : 0, ps.z != 0 ? s.z / ps.z : 0);
        } else {
            localPosition_ = p;
            localRotation_ = q;
            localScale_ = s;
        }
    }
    MarkDirty();
    Engine::Current().OnParentChanged(owner_);
    owner_->OnParentActivityChanged(wasActive);
}

// Setting the value a transform already holds changes nothing, so it tells no one: rigs re-set
// their frames every frame, and each change walks the whole subtree below.
void Transform::SetLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    basisKept_ = false;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    const Quat n = glm::normalize(q);
    if (p == localPosition_ && n == localRotation_) return;
    localPosition_ = p;
    localRotation_ = n;  // may differ in a zero's sign even when equal
    basisKept_ = false;
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    basisKept_ = false;
    MarkDirty();
}

void Transform::AddWatcher(TransformWatcher* watcher) {
    if (std::find(watchers_.begin(), watchers_.end(), watcher) != watchers_.end()) return;
    watchers_.push_back(watcher);
    CountWatchersAbove(1);
    WatchLayoutChanged();
}

void Transform::RemoveWatcher(TransformWatcher* watcher) {
    const auto at = std::find(watchers_.begin(), watchers_.end(), watcher);
    if (at == watchers_.end()) return;
    watchers_.erase(at);
    CountWatchersAbove(-1);
    WatchLayoutChanged();
}

void Transform::MarkDirty() {
    ++version_;
    for (size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->OnTransformChanged(*this);
    // Below a dirty transform every one is dirty already (a clean one has cleaned its parents
    // first), so the walk goes on only for the watchers further down. A dirty child with no
    // watcher at or below it has nothing left to hear (its Version() moves with this one's).
    // Those watchers are told straight away, in tree order, without walking the transforms between.
    if (dirty_) {
        if (watchedBelow_ == 0) return;
        if (heardBelowLayout_ != g_watchLayout.load(std::memory_order_relaxed)) GatherHeardBelow();
        for (size_t i = 0; i < heardBelow_.size(); ++i) {
            Transform* t = heardBelow_[i];
            ++t->version_;
            for (size_t w = 0; w < t->watchers_.size(); ++w) t->watchers_[w]->OnTransformChanged(*t);
        }
        return;
    }
    dirty_ = true;
    for (Transform* c : children_)
        if (!c->dirty_ || c->watchedBelow_ > 0 || !c->watchers_.empty()) c->MarkDirty();
}

void Transform::GatherHeardBelow() {
    heardBelow_.clear();
    const auto gather = [this](const auto& self, const Transform* t) -> void {
        for (Transform* c : t->children_) {
            if (!c->Watched()) continue;
            if (!c->watchers_.empty()) heardBelow_.push_back(c);
            self(self, c);
        }
    };
    gather(gather, this);
    heardBelowLayout_ = g_watchLayout.load(std::memory_order_relaxed);
}

uint64_t Transform::Version() const {
    uint64_t v = 0;
    // Summed over the chain because MarkDirty can stop before it reaches the transforms below,
    // leaving their own counters as they were.
    for (const Transform* t = this; t; t = t->parent_) v += t->version_;
    return v;
}

const Mat4& Transform::WorkOutWorld() const {
    // translate · rotate · scale, written out: the rotation's columns scaled, then the place.
    // Most frames on a moving chain change the place or a parent, not this rotation and scale.
    if (!basisKept_) {
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        basis_ = glm::mat3(r[0] * localScale_.x, r[1] * localScale_.y, r[2] * localScale_.z);
        basisKept_ = true;
    }
    world_ = parent_ ? AffineProduct(parent_->LocalToWorld(), basis_, localPosition_)
                     : Mat4(Vec4(basis_[0], 0.f), Vec4(basis_[1], 0.f), Vec4(basis_[2], 0.f), Vec4(localPosition_, 1.f));
    dirty_ = false;
    inverseDirty_ = true;
    rotationKept_ = false;
    return world_;
}

const Mat4& Transform::WorldToLocal() const {
    const Mat4& world = LocalToWorld();
    if (inverseDirty_ || !inverse_) {
        if (!inverse_) inverse_ = std::make_unique<Mat4>();
        *inverse_ = glm::inverse(world);
        inverseDirty_ = false;
    }
    return *inverse_;
}

// Kept only while clean: a clean transform's ancestors are clean, and any change above marks it.
// Worked out from this transform up, as ever (a product through the parent's kept rotation would
// round differently).
Quat Transform::WorkOutRotation() const {
    Quat q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = QuatProduct(t->localRotation_, q);
    q = glm::normalize(q);
    if (!dirty_) {
        rotation_ = q;
        rotationKept_ = true;
    }
    return q;
}

// Multiplies axis by axis and ignores rotations between levels. A child turned 90 degrees about Z
// under a parent scaled (2, 1, 1) reports 2 on X, though its X axis lies along the parent's
// unscaled Y.
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? QuatProduct(glm::inverse(parent_->Rotation()), q) : q);
}

// Both parts from the parent's frame, then one change: the subtree and its watchers hear once.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (!parent_) {
        SetLocalPositionAndRotation(p, q);
        return;
    }
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), QuatProduct(glm::inverse(parent_->Rotation()), q));
}

Vec3 Transform::Forward() const { return Rotation() * Vec3(0, 0, 1); }
Vec3 Transform::Right() const { return Rotation() * Vec3(1, 0, 0); }
Vec3 Transform::Up() const { return Rotation() * Vec3(0, 1, 0); }

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.f));
}
Vec3 Transform::TransformDirection(const Vec3& local) const { return Rotation() * local; }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }
Vec3 Transform::TransformVector(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 0.f)); }

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // A local delta is only rotated, so (0, 0, 1) moves one world unit forward whatever the scale.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    const Quat r = EulerToQuat(eulerDegrees);
    if (worldSpace) SetRotation(QuatProduct(r, Rotation()));
    else SetLocalRotation(QuatProduct(localRotation_, r));
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    // A target at the transform's own position gives the identity, which resets the world
    // rotation.
    SetRotation(LookRotation(worldTarget - Position(), worldUp));
}

}  // namespace pf
