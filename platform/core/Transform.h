#pragma once
// Position, rotation and scale of a scene object, local to its parent. Left-handed frame with
// y up: forward = +Z, right = +X, up = +Y. Euler angles are degrees applied Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class GameObject;
class Transform;

// Hears every change of a watched transform or of its ancestors, so a system can keep thousands
// of unmoving objects out of its per-step work instead of polling them (physics does this: each
// collider and body watches its own transform, so a move reaches just the parts it concerns).
class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    virtual void OnTransformChanged(Transform& transform) = 0;
};

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Euler (degrees, Z→X→Y) to rotation and back; the inverse returns angles in [0, 360).
Quat EulerToQuat(const Vec3& degrees);
Vec3 QuatToEuler(const Quat& q);
// QuatToEuler(q).y bit for bit, without working out the other two angles.
float QuatToYaw(const Quat& q);
// QuatToEuler(q).x and .y bit for bit, without working out the roll.
Vec2 QuatToPitchYaw(const Quat& q);
// Rotation whose forward looks along `direction` with its up as close to `up` as possible.
Quat LookRotation(const Vec3& direction, const Vec3& up = Vec3(0, 1, 0));

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* Owner() const { return owner_; }
    Transform* Parent() const { return parent_; }
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return int(children_.size()); }
    Transform* Child(int index) const { return children_[size_t(index)]; }
    Transform* Find(const std::string& name) const;  // direct children first, then "a/b" paths
    bool IsChildOf(const Transform* ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // Re-parent; keepWorld keeps the world pose (the local one is recomputed), else the local pose.
    void SetParent(Transform* parent, bool keepWorld = true);

    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    Vec3 LocalEuler() const { return QuatToEuler(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEuler(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);  // one change, not two

    Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
    Quat Rotation() const { return !dirty_ && rotationKept_ ? rotation_ : WorkOutRotation(); }
    Vec3 Euler() const { return QuatToEuler(Rotation()); }
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEuler(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);  // one change, not two

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    void SetForward(const Vec3& direction) { SetRotation(LookRotation(direction, Vec3(0, 1, 0))); }

    const Mat4& LocalToWorld() const { return dirty_ ? WorkOutWorld() : world_; }
    const Mat4& WorldToLocal() const;  // kept until the transform changes
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;          // rotation only
    Vec3 InverseTransformDirection(const Vec3& world) const;   // rotation only
    Vec3 TransformVector(const Vec3& local) const;             // rotation and scale

    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    // Bumped on every change of this transform or an ancestor; lets systems skip unmoved objects.
    uint64_t Version() const;
    // Watchers hear in the order they were added; adding one twice is a no-op.
    void AddWatcher(TransformWatcher* watcher);
    void RemoveWatcher(TransformWatcher* watcher);
    const std::vector<TransformWatcher*>& Watchers() const { return watchers_; }
    // Whether any watcher hears this transform's moves (its own or those below it).
    bool Watched() const { return !watchers_.empty() || watchedBelow_ > 0; }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    const Mat4& WorkOutWorld() const;
    Quat WorkOutRotation() const;
    void GatherHeardBelow();
    void DetachFromParent();
    void CountWatchersAbove(int delta);  // adds `delta` to every ancestor's watchedBelow_

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    // The local rotation's columns scaled, kept until the local rotation or scale changes.
    mutable glm::mat3 basis_{1.f};
    mutable bool basisKept_ = false;
    mutable Mat4 world_{1.f};
    mutable std::unique_ptr<Mat4> inverse_;  // of world_, made on first use
    mutable Quat rotation_{1.f, 0.f, 0.f, 0.f};  // world rotation, kept while the transform is clean
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool rotationKept_ = false;
    mutable uint64_t version_ = 1;
    std::vector<TransformWatcher*> watchers_;
    int watchedBelow_ = 0;  // watchers on the transforms below this one
    // The transforms below this one that have watchers, in tree order; gathered again once any
    // watcher, parent or sibling order anywhere has changed since (heardBelowLayout_ tells).
    std::vector<Transform*> heardBelow_;
    uint64_t heardBelowLayout_ = 0;
};

}  // namespace pf
