/*
 * Builds tweens: each public call checks its input, has the current TweenSystem create a
 * TweenState of a fitting kind, writes the end value and options into it, and returns a handle.
 * The transform calls pass through a few shared helpers, while the getter and setter calls wrap
 * their functions so that values of every size travel as a Vec4. No start value is read here; only
 * the request is recorded. Failure travels as a null TweenState, which becomes an empty handle, so
 * settings chained on a failed call do nothing.
 */
#include "platform/tween/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenState.h"
#include "platform/tween/TweenSystem.h"

#include <string>

namespace pf::Tween {

using detail::Property;
using detail::ShakeKind;
using detail::TweenKind;
using detail::TweenState;

namespace {

// `what` is the public call's name, used only in the log. A null result has been logged already,
// so callers just give up.
TweenSystem* System(const char* what) {
    TweenSystem* system = TweenSystem::CurrentOrNull();
    if (!system) Log::Error(std::string("tween: ") + what + " needs a TweenSystem");
    return system;
}

// A tween on a transform's property; it dies with the transform's object.
TweenState* OnTransform(const char* what, Transform* transform, TweenKind kind, Property property, float duration) {
    // Both checks come before Create, so a failed call leaves no half-filled state behind in the
    // system.
    if (!transform) {
        Log::Error(std::string("tween: ") + what + " on a null transform");
        return nullptr;
    }
    TweenSystem* system = System(what);
    if (!system) return nullptr;
    TweenState& t = system->Create(kind);
    t.property = property;
    t.transform = transform;
    // The owning object, not the transform, is the target: KillTarget on a transform looks tweens
    // up by that same object.
    t.target = Ref<Object>(transform->Owner());
    t.hasTarget = true;
    // Negative durations become 0. So does NaN, since std::max returns its first argument when the
    // comparison is false.
    t.duration = std::max(0.f, duration);
    return &t;
}

// Lets the helpers below pass on a null state without a check of their own.
TweenHandle HandleOf(const TweenState* t) { return t ? TweenSystem::HandleOf(*t) : TweenHandle(); }

// Shared by moves and scales. `mask` has one bit per axis the tween drives, and 0x7 means all
// three. The end value is widened to a Vec4 because `given` serves values of one to four
// components.
TweenHandle Vector(const char* what, Transform* transform, Property property, const Vec3& to, uint8_t mask, float duration) {
    TweenState* t = OnTransform(what, transform, TweenKind::Value, property, duration);
    if (t) {
        t->dims = 3;
        t->given = Vec4(to, 0.f);
        t->axisMask = mask;
    }
    return HandleOf(t);
}

Vec3 OnAxis(Axis axis, float value) {
    Vec3 v(0.f);
    // Relies on Axis being declared in the order X, Y, Z, which gives the indices 0, 1 and 2.
    v[int(axis)] = value;
    return v;
}

// X gives 1, Y gives 2 and Z gives 4; together they make the 0x7 used for whole vectors. The
// values follow the order of Axis, as the index in OnAxis does.
uint8_t MaskOf(Axis axis) { return uint8_t(1u << int(axis)); }

TweenHandle Turn(const char* what, Transform* transform, Property property, const Quat& to, float duration) {
    TweenState* t = OnTransform(what, transform, TweenKind::Rotation, property, duration);
    // Interpolating rotations needs unit quaternions, so one of any other length is scaled here:
    // (w 2, 0, 0, 0) becomes (w 1, 0, 0, 0).
    if (t) t->givenQ = glm::normalize(to);
    return HandleOf(t);
}

TweenHandle TurnEuler(const char* what, Transform* transform, Property property, const Vec3& euler, float duration,
                      RotateMode mode) {
    // A quaternion cannot hold whole turns: (0, 720, 0) converts to the same orientation as no
    // turn at all. The other modes therefore keep the angles as plain degrees in `given` and get a
    // tween kind of their own.
    if (mode == RotateMode::Fast) return Turn(what, transform, property, EulerToQuat(euler), duration);
    TweenState* t = OnTransform(what, transform, mode == RotateMode::Add ? TweenKind::EulerAdd : TweenKind::Euler,
                                property, duration);
    if (t) t->given = Vec4(euler, 0.f);
    return HandleOf(t);
}

TweenHandle Hop(const char* what, Transform* transform, Property property, const Vec3& end, float power, int numJumps,
                float duration) {
    TweenState* t = OnTransform(what, transform, TweenKind::Jump, property, duration);
    if (t) {
        t->given = Vec4(end, 0.f);
        t->jumpPower = power;
        // Zero or negative counts still make one arc. The power is stored as given.
        t->jumpCount = std::max(1, numJumps);
    }
    return HandleOf(t);
}

TweenHandle Along(const char* what, Transform* transform, Property property, std::span<const Vec3> waypoints,
                  float duration, PathType type, int resolution) {
    // CheckLayout answers with a message, empty when the number of points suits the path type. It
    // runs before the state is created, so a bad path makes no tween.
    if (const std::string problem = pf::Path::CheckLayout(type, waypoints.size()); !problem.empty()) {
        Log::Error(std::string("tween: ") + what + ": " + problem);
        return {};
    }
    TweenState* t = OnTransform(what, transform, TweenKind::Path, property, duration);
    if (t) {
        // The span only borrows the caller's points, and the path is laid again when the tween
        // starts, long after a temporary array may be gone. Hence the copy.
        t->waypoints.assign(waypoints.begin(), waypoints.end());
        t->pathType = type;
        // At least one sample per segment, whatever was asked for.
        t->pathResolution = std::max(1, resolution);
    }
    return HandleOf(t);
}

// Rotation and scale shakes also carry Property::LocalPosition; `shakeKind` is what tells the
// three apart.
TweenHandle Shake(const char* what, Transform* transform, ShakeKind kind, float duration, const Vec3& strength,
                  int vibrato, float randomness, bool fadeOut) {
    TweenState* t = OnTransform(what, transform, TweenKind::Shake, Property::LocalPosition, duration);
    if (t) {
        t->shakeKind = kind;
        t->shakeStrength = strength;
        // A rate of 0 or less counts as one direction change per second.
        t->vibrato = std::max(1, vibrato);
        t->randomness = randomness;
        t->fadeOut = fadeOut;
        t->ease = Ease::Linear;  // the fade is in the keys
    }
    return HandleOf(t);
}

// Base for tweens without a transform. No target is set, so such a tween is tied to no object
// until SetTarget is called. `dims` is how many components of the Vec4 are in use.
TweenState* Custom(const char* what, int dims, float duration) {
    TweenSystem* system = System(what);
    if (!system) return nullptr;
    TweenState& t = system->Create(TweenKind::Value);
    t.property = Property::Custom;
    t.dims = dims;
    t.duration = std::max(0.f, duration);
    return &t;
}

// The Quat constructor takes w first, while the Vec4 keeps it last. FromQuat is the exact reverse,
// so both must change together: identity is Quat(1, 0, 0, 0) here and Vec4(0, 0, 0, 1) there.
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 FromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

}  // namespace

TweenHandle Move(Transform* t, const Vec3& to, float duration) { return Vector("Move", t, Property::Position, to, 0x7, duration); }
TweenHandle LocalMove(Transform* t, const Vec3& to, float duration) {
    return Vector("LocalMove", t, Property::LocalPosition, to, 0x7, duration);
}
// Move(t, Axis::Z, 5, 1) stores the end value (0, 0, 5) with mask 4. The zeros are filler, and the
// mask keeps them from being taken as targets.
TweenHandle Move(Transform* t, Axis axis, float to, float duration) {
    return Vector("Move", t, Property::Position, OnAxis(axis, to), MaskOf(axis), duration);
}
TweenHandle LocalMove(Transform* t, Axis axis, float to, float duration) {
    return Vector("LocalMove", t, Property::LocalPosition, OnAxis(axis, to), MaskOf(axis), duration);
}
TweenHandle Scale(Transform* t, const Vec3& to, float duration) { return Vector("Scale", t, Property::LocalScale, to, 0x7, duration); }
// One factor for all three axes; it does not keep the proportions of an uneven scale, as each axis
// ends at `to`.
TweenHandle Scale(Transform* t, float to, float duration) { return Vector("Scale", t, Property::LocalScale, Vec3(to), 0x7, duration); }

TweenHandle Rotate(Transform* t, const Quat& to, float duration) { return Turn("Rotate", t, Property::Rotation, to, duration); }
TweenHandle Rotate(Transform* t, const Vec3& euler, float duration, RotateMode mode) {
    return TurnEuler("Rotate", t, Property::Rotation, euler, duration, mode);
}
TweenHandle LocalRotate(Transform* t, const Quat& to, float duration) {
    return Turn("LocalRotate", t, Property::LocalRotation, to, duration);
}
TweenHandle LocalRotate(Transform* t, const Vec3& euler, float duration, RotateMode mode) {
    return TurnEuler("LocalRotate", t, Property::LocalRotation, euler, duration, mode);
}

TweenHandle Jump(Transform* t, const Vec3& end, float power, int numJumps, float duration) {
    return Hop("Jump", t, Property::Position, end, power, numJumps, duration);
}
TweenHandle LocalJump(Transform* t, const Vec3& end, float power, int numJumps, float duration) {
    return Hop("LocalJump", t, Property::LocalPosition, end, power, numJumps, duration);
}

TweenHandle Path(Transform* t, std::span<const Vec3> waypoints, float duration, PathType type, int resolution) {
    return Along("Path", t, Property::Position, waypoints, duration, type, resolution);
}
TweenHandle LocalPath(Transform* t, std::span<const Vec3> waypoints, float duration, PathType type, int resolution) {
    return Along("LocalPath", t, Property::LocalPosition, waypoints, duration, type, resolution);
}

TweenHandle ShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Shake("ShakePosition", t, ShakeKind::Position, duration, strength, vibrato, randomness, fadeOut);
}
// The single strength is spread over all three axes; pass a Vec3 with zeros to keep an axis still.
TweenHandle ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake("ShakePosition", t, ShakeKind::Position, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle ShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Shake("ShakeRotation", t, ShakeKind::Rotation, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake("ShakeRotation", t, ShakeKind::Rotation, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Transform* t, float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Shake("ShakeScale", t, ShakeKind::Scale, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake("ShakeScale", t, ShakeKind::Scale, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    TweenState* t = Custom("To", 1, duration);
    if (t) {
        // Calling an empty std::function throws, so a missing getter reads as 0 and a missing
        // setter drops the value. The wrappers own the functions for as long as the state keeps
        // them, so whatever those capture by reference must outlive the tween.
        t->getter = [g = std::move(getter)] { return Vec4(g ? g() : 0.f, 0.f, 0.f, 0.f); };
        t->setter = [s = std::move(setter)](const Vec4& v) { if (s) s(v.x); };
        t->given = Vec4(to, 0.f, 0.f, 0.f);
    }
    return HandleOf(t);
}

TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, const Vec2& to, float duration) {
    TweenState* t = Custom("To", 2, duration);
    if (t) {
        // The value fills x and y and the rest is padding, matching the 2 passed as `dims`. The
        // Vec3 and Vec4 overloads follow the same pattern.
        t->getter = [g = std::move(getter)] { return g ? Vec4(g(), 0.f, 0.f) : Vec4(0.f); };
        t->setter = [s = std::move(setter)](const Vec4& v) { if (s) s(Vec2(v)); };
        t->given = Vec4(to, 0.f, 0.f);
    }
    return HandleOf(t);
}

TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& to, float duration) {
    TweenState* t = Custom("To", 3, duration);
    if (t) {
        t->getter = [g = std::move(getter)] { return g ? Vec4(g(), 0.f) : Vec4(0.f); };
        t->setter = [s = std::move(setter)](const Vec4& v) { if (s) s(Vec3(v)); };
        t->given = Vec4(to, 0.f);
    }
    return HandleOf(t);
}

TweenHandle To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, const Vec4& to, float duration) {
    TweenState* t = Custom("To", 4, duration);
    if (t) {
        t->getter = [g = std::move(getter)] { return g ? g() : Vec4(0.f); };
        t->setter = [s = std::move(setter)](const Vec4& v) { if (s) s(v); };
        t->given = to;
    }
    return HandleOf(t);
}

// Does not go through Custom, which makes a Value tween: that would blend the four numbers
// separately instead of turning from one rotation to the other.
TweenHandle To(std::function<Quat()> getter, std::function<void(Quat)> setter, const Quat& to, float duration) {
    TweenSystem* system = System("To");
    if (!system) return {};
    TweenState& t = system->Create(TweenKind::Rotation);
    t.property = Property::Custom;
    t.duration = std::max(0.f, duration);
    // A missing getter yields the identity rotation. All zeros, as used by the other overloads,
    // would not be a rotation.
    t.getter = [g = std::move(getter)] { return g ? FromQuat(g()) : Vec4(0, 0, 0, 1); };
    t.setter = [s = std::move(setter)](const Vec4& v) { if (s) s(ToQuat(v)); };
    t.givenQ = glm::normalize(to);
    return TweenSystem::HandleOf(t);
}

TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenState* t = Custom("Float", 1, duration);
    if (t) {
        t->setter = [s = std::move(onValue)](const Vec4& v) { if (s) s(v.x); };
        t->from = Vec4(from, 0.f, 0.f, 0.f);
        t->given = Vec4(to, 0.f, 0.f, 0.f);
        // There is no getter to read a start value from, so `from` is filled in above and this
        // flag marks it as already known.
        t->fixedFrom = true;
    }
    return HandleOf(t);
}

// A tween that moves nothing: the wait is its duration, not its `delay` field, and `fn` sits in
// the OnComplete slot. Calling OnComplete on the returned handle therefore replaces `fn`, and
// killing the tween without completing it means `fn` never runs.
TweenHandle DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    TweenState* t = Custom("DelayedCall", 1, delay);
    if (t) {
        t->ease = Ease::Linear;
        t->fixedFrom = true;
        t->unscaled = unscaled;
        t->onComplete = std::move(fn);
    }
    return HandleOf(t);
}

SequenceHandle Sequence() {
    TweenSystem* system = System("Sequence");
    if (!system) return {};
    TweenState& t = system->Create(TweenKind::Sequence);
    // Linear keeps the timeline at an even pace, so tweens placed on it start at the times they
    // were given. No duration is set here: it grows as things are added.
    t.ease = Ease::Linear;
    return TweenSystem::SequenceHandleOf(t);
}

void KillAll(bool complete) {
    // Unlike the factories, the kill calls stay quiet without a system, when there is nothing to
    // kill.
    if (TweenSystem* system = TweenSystem::CurrentOrNull()) system->KillAll(complete);
}

int KillTarget(Object* target, bool complete) {
    TweenSystem* system = TweenSystem::CurrentOrNull();
    return system ? system->KillTarget(target, complete) : 0;
}

// Reaches the tweens of the whole owning object, not just those made on this transform: a To tween
// given that object through SetTarget is included. A null transform yields 0.
int KillTarget(Transform* transform, bool complete) {
    return transform ? KillTarget(static_cast<Object*>(transform->Owner()), complete) : 0;
}

}  // namespace pf::Tween
