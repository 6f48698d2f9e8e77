/*
 * Captures where a tween begins and writes its value for a given loop and position. CaptureStart
 * runs first, when the tween starts: it reads the live value, fills the ends, path or shake keys
 * in the shared record, and can turn a speed into a duration. ApplyValue then works from those
 * stored ends and the time alone, so TweenSystem may seek forward or back in whatever order it
 * likes. The small readers and writers above them hide whether the value lives on a transform or
 * behind the getter/setter pair. Reset blanks a finished record for its next use.
 */
#include "platform/tween/TweenState.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <glm/gtc/quaternion.hpp>

namespace pf::detail {
namespace {

constexpr Vec3 kWorldUp{0.f, 1.f, 0.f};

// Quat's constructor takes w first while the Vec4 form keeps it last, so a custom rotation's
// identity reaches the setter as (0, 0, 0, 1).
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 FromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

// Position and scale map to the rotation of the same space, as in WriteQuat.
Quat ReadQuat(const TweenState& t) {
    switch (t.property) {
        case Property::Rotation:
        case Property::Position: return t.transform->Rotation();
        case Property::LocalRotation:
        case Property::LocalPosition:
        case Property::LocalScale: return t.transform->LocalRotation();
        case Property::Custom: return t.getter ? ToQuat(t.getter()) : Quat(1, 0, 0, 0);
    }
    return Quat(1, 0, 0, 0);
}

void WriteVec3(const TweenState& t, const Vec3& value) {
    Vec3 v = value;
    // Undriven axes are read again at each write, so something else may move them meanwhile. Bit 0
    // is x: mask 0x5 writes x and z and keeps the current y.
    if (t.axisMask != 0x7) {
        const Vec3 current = ReadVec3(t);
        for (int i = 0; i < 3; ++i)
            if (!(t.axisMask & (1u << i))) v[i] = current[i];
    }
    switch (t.property) {
        case Property::Position: t.transform->SetPosition(v); break;
        case Property::LocalPosition: t.transform->SetLocalPosition(v); break;
        case Property::LocalScale: t.transform->SetLocalScale(v); break;
        case Property::Custom:
            if (t.setter) t.setter(Vec4(v, 0.f));
            break;
        case Property::Rotation:
        case Property::LocalRotation: break;
    }
}

void WriteQuat(const TweenState& t, const Quat& q) {
    switch (t.property) {
        case Property::Rotation:
        case Property::Position: t.transform->SetRotation(q); break;
        case Property::LocalRotation:
        case Property::LocalPosition:
        case Property::LocalScale: t.transform->SetLocalRotation(q); break;
        case Property::Custom:
            if (t.setter) t.setter(FromQuat(q));
            break;
    }
}

void WriteValue(const TweenState& t, const Vec4& v) {
    if (t.property == Property::Custom) {
        if (t.setter) t.setter(v);
    } else {
        WriteVec3(t, Vec3(v));
    }
}

Quat Power(const Quat& q, int n) {
    // The identity is returned before an axis is asked for. Otherwise the angle is multiplied
    // about the same axis: 90 degrees with n = 3 gives 270.
    if (n == 0) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::angle(q) * float(n), glm::axis(q));
}

float AngleDegrees(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of its domain. A dot of 0.7071 gives 45 degrees, doubled to 90.
    const float d = std::min(1.f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.f * std::acos(d));
}

Vec3 RandomUnit() {
    for (int i = 0; i < 16; ++i) {
        const Vec3 v(Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f));
        const float len = glm::length(v);
        // Points outside the unit ball are thrown away, or directions would crowd towards the
        // cube's corners. Very short ones go too, as dividing by their length is imprecise.
        if (len > 0.05f && len <= 1.f) return v / len;
    }
    return Vec3(1, 0, 0);
}

// Shake directions alternate roughly back and forth: each is the reverse of the last, turned by
// up to `randomness` degrees about a random perpendicular axis.
void BuildShakeKeys(TweenState& t) {
    // `vibrato` counts keys per second: 10 over 0.5 s gives n = 5, so six keys with 1 to 4 filled
    // below. At least 2 leaves one key between the resting ends.
    const int n = std::max(2, int(std::lround(float(t.vibrato) * t.duration)));
    t.shakeKeys.assign(size_t(n) + 1, Vec3(0.f));
    const float randomness = std::clamp(t.randomness, 0.f, 180.f);
    Vec3 dir = RandomUnit();
    for (int i = 1; i < n; ++i) {
        if (i > 1) {
            Vec3 axis = glm::cross(dir, RandomUnit());
            // A random direction nearly parallel to `dir` gives no usable axis. World up replaces
            // it, or x when `dir` is itself close to vertical, so normalize does not get a zero
            // vector.
            if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, std::abs(dir.y) < 0.9f ? kWorldUp : Vec3(1, 0, 0));
            const float angle = glm::radians(Random::Range(-randomness, randomness));
            dir = glm::angleAxis(angle, glm::normalize(axis)) * -dir;
        }
        // With n = 5 the strengths fall 0.8, 0.6, 0.4, 0.2 towards the zero last key.
        const float fade = t.fadeOut ? 1.f - float(i) / float(n) : 1.f;
        t.shakeKeys[size_t(i)] = dir * t.shakeStrength * fade;
    }
}

Vec3 ShakeOffset(const TweenState& t, float e) {
    const int n = int(t.shakeKeys.size()) - 1;
    if (n < 1) return Vec3(0.f);
    const float x = std::clamp(e, 0.f, 1.f) * float(n);
    // The cap matters at e = 1: with n = 5, x is 5 but i stays 4 and f becomes 1, which lands on
    // the last key without reading past it. At e = 0.5, x = 2.5 falls halfway between keys 2 and
    // 3.
    const int i = std::min(int(x), n - 1);
    const float f = x - float(i);
    return t.shakeKeys[size_t(i)] + (t.shakeKeys[size_t(i) + 1] - t.shakeKeys[size_t(i)]) * f;
}

// The facing along the path at `e`, where the point is `here` (without any incremental offset);
// false where the path gives no direction.
bool Orientation(const TweenState& t, float e, const Vec3& here, Quat& facing) {
    const float p = std::clamp(e, 0.f, 1.f);
    // The look-ahead keeps its own place in the path's table; the up shares the point's.
    Vec3 dir = t.path.PointAt(std::min(p + t.lookAhead, 1.f), 1) - here;
    // At p = 1 the look-ahead point is the point itself, so the direction comes from just behind,
    // 0.99 for a look-ahead of 0.01.
    if (glm::length(dir) < 1e-6f) dir = here - t.path.PointAt(std::max(p - t.lookAhead, 0.f), 1);  // at the very end
    if (glm::length(dir) < 1e-6f) return false;
    const Vec3 up = t.stableRoll ? t.path.UpAt(p, 0) : kWorldUp;
    facing = LookRotation(dir, up);
    return true;
}

// Place and facing of a path tween: a transform's two parts are written as one change.
void WritePose(const TweenState& t, const Vec3& position, const Quat& facing) {
    // The combined setters write all three axes, so a masked tween is sent to the default branch,
    // where WriteVec3 can keep the undriven ones.
    switch (t.axisMask == 0x7 ? t.property : Property::Custom) {
        case Property::Position: t.transform->SetPositionAndRotation(position, facing); break;
        case Property::LocalPosition: t.transform->SetLocalPositionAndRotation(position, facing); break;
        default:
            WriteVec3(t, position);
            WriteQuat(t, facing);
            break;
    }
}

// End value from the given one: offset when relative, swapped with the start for From().
void ResolveEnds(TweenState& t, const Vec4& start) {
    // Start 2 and given 5, relative, make the end 7; with `isFrom` the tween runs from 7 to 2.
    const Vec4 end = t.relative ? start + t.given : t.given;
    t.from = t.isFrom ? end : start;
    t.to = t.isFrom ? start : end;
}

// What a speed is measured against: units for positions, degrees for rotations. A jump counts its
// straight line without the arc's height.
float Distance(const TweenState& t) {
    switch (t.kind) {
        case TweenKind::Value: {
            const Vec4 d = t.to - t.from;
            float sum = 0.f;
            for (int i = 0; i < t.dims; ++i) sum += d[i] * d[i];
            return std::sqrt(sum);
        }
        case TweenKind::Rotation: return AngleDegrees(t.fromQ, t.toQ);
        case TweenKind::Euler:
        case TweenKind::Jump: return glm::length(Vec3(t.to - t.from));
        case TweenKind::EulerAdd: return glm::length(Vec3(t.given));
        case TweenKind::Path: return t.path.Length();
        case TweenKind::Shake:
        case TweenKind::Sequence: return 0.f;
    }
    return 0.f;
}

}  // namespace

void TweenState::Reset() {
    // Keep the vectors' storage: a recycled tween should not allocate again. A long path's tables
    // go, though: any pooled record may run the next path, and over a long run every record
    // would come to hold the longest path's storage.
    constexpr size_t kKeptPathBytes = 4096;
    if (path.StorageBytes() > kKeptPathBytes) path = pf::Path();
    if (waypoints.capacity() > kKeptPathBytes / sizeof(Vec3)) waypoints = {};
    std::vector<Vec3> keepWaypoints = std::move(waypoints);
    std::vector<Vec3> keepShake = std::move(shakeKeys);
    std::vector<SequenceItem> keepItems = std::move(items);
    std::vector<SequenceCallback> keepCallbacks = std::move(sequenceCallbacks);
    pf::Path keepPath = std::move(path);
    // The slot is the record's index in the pool, and Flush hands it out again after this call.
    // The serial does go back to 0, which Find refuses, so old handles stop matching.
    const uint32_t keepSlot = slot;
    // A fresh record in place: cheaper than assigning a blank one, and as sure to miss no field.
    std::destroy_at(this);
    // Rebuilding at the same address keeps the system's raw pointers valid. Flush still reads
    // `alive` and `listed` through them after the reset, and both are false in a blank record, so
    // it drops out of the running list.
    std::construct_at(this);
    slot = keepSlot;
    waypoints = std::move(keepWaypoints);
    // The old elements came back with the storage; clearing removes them but leaves the capacity.
    waypoints.clear();
    shakeKeys = std::move(keepShake);
    shakeKeys.clear();
    items = std::move(keepItems);
    items.clear();
    sequenceCallbacks = std::move(keepCallbacks);
    sequenceCallbacks.clear();
    path = std::move(keepPath);
    path.Clear();
}

Vec3 ReadVec3(const TweenState& t) {
    switch (t.property) {
        case Property::Position: return t.transform->Position();
        case Property::LocalPosition: return t.transform->LocalPosition();
        case Property::LocalScale: return t.transform->LocalScale();
        case Property::Custom: return t.getter ? Vec3(t.getter()) : Vec3(0.f);
        case Property::Rotation:
        case Property::LocalRotation: return Vec3(0.f);
    }
    return Vec3(0.f);
}

void BuildPath(TweenState& t, const Vec3& start) {
    t.path.Build(t.pathType, start, t.waypoints, t.pathResolution);
}

// Meant to run once per tween, from TweenSystem::Start: a second run on a speed-based tween would
// take the computed duration for a speed. A sequence's child starts only when its time comes, so
// it reads what earlier children left behind.
void CaptureStart(TweenState& t) {
    switch (t.kind) {
        case TweenKind::Value: {
            Vec4 start = t.from;
            if (!t.fixedFrom) start = t.property == Property::Custom ? (t.getter ? t.getter() : Vec4(0.f)) : Vec4(ReadVec3(t), 0.f);
            // An axis tween leaves the other axes where they are.
            if (t.axisMask != 0x7)
                for (int i = 0; i < 3; ++i)
                    if (!(t.axisMask & (1u << i))) t.given[i] = t.relative ? 0.f : start[i];
            // Undriven axes now end where they start. With mask 0x2, start (1, 2, 3) and an
            // absolute y of 5, the end is (1, 5, 3), so a speed-based duration counts only y.
            ResolveEnds(t, start);
            break;
        }
        case TweenKind::Rotation: {
            const Quat start = ReadQuat(t);
            // Multiplying on the right turns about the start rotation's own axes.
            const Quat end = t.relative ? start * t.givenQ : t.givenQ;
            t.fromQ = t.isFrom ? end : start;
            t.toQ = t.isFrom ? start : end;
            break;
        }
        case TweenKind::Euler: ResolveEnds(t, Vec4(QuatToEuler(ReadQuat(t)), 0.f)); break;
        case TweenKind::EulerAdd: t.fromQ = ReadQuat(t); break;
        case TweenKind::Jump:
            t.from = Vec4(ReadVec3(t), 0.f);
            t.to = t.relative ? t.from + t.given : t.given;
            break;
        case TweenKind::Path: BuildPath(t, ReadVec3(t)); break;
        case TweenKind::Shake:
            // `shakeKind` alone picks the local value to shake, here and in ApplyValue; `property`
            // is not consulted.
            if (t.shakeKind == ShakeKind::Rotation) t.fromQ = t.transform->LocalRotation();
            else t.from = Vec4(t.shakeKind == ShakeKind::Position ? t.transform->LocalPosition() : t.transform->LocalScale(), 0.f);
            BuildShakeKeys(t);
            break;
        case TweenKind::Sequence: break;
    }
    // Shakes and sequences have no distance, and dividing their 0 would leave them no duration.
    if (t.speedBased && t.kind != TweenKind::Shake && t.kind != TweenKind::Sequence) {
        t.speed = t.duration;
        // Needs the ends or path captured above. A distance of 10 at speed 5 lasts 2 s; a speed of
        // 0 or less gives a zero duration, which Seek completes at once.
        t.duration = t.speed > 0.f ? Distance(t) / t.speed : 0.f;
    }
}

float EasedFraction(const TweenState& t) {
    float f = t.duration > 0.f ? std::clamp(t.position / t.duration, 0.f, 1.f) : (t.complete ? 1.f : 0.f);
    // Odd loops are mirrored before easing, so the way back retraces the same values: position 0.5
    // of 2 s in loop 1 turns 0.25 into 0.75. DriveSequence uses this fraction too, which makes a
    // yoyo sequence run its children backwards.
    if (t.loopType == LoopType::Yoyo && (t.loop & 1)) f = 1.f - f;
    if (t.useCurve) {
        const float span = t.curve.EndTime() - t.curve.StartTime();
        // The curve's own time span is stretched over the loop: with keys from 1 to 3, f = 0.5
        // reads it at 2.
        return t.curve.Evaluate(t.curve.StartTime() + f * span);
    }
    return t.ease == Ease::Linear ? f : EaseValue(t.ease, f);
}

void ApplyValue(TweenState& t) {
    // A value with nowhere to go (a delayed call) has nothing to work out.
    if (t.kind == TweenKind::Value && t.property == Property::Custom && !t.setter) return;
    // Linear forward loops (the path tweens) are the plain fraction EasedFraction gives them.
    const float e = !t.useCurve && t.ease == Ease::Linear && t.loopType != LoopType::Yoyo && t.duration > 0.f
                        ? std::clamp(t.position / t.duration, 0.f, 1.f)
                        : EasedFraction(t);
    // Finished loops add whole distances: from 0 to 10, halfway through loop 2, gives 0 + 10 * 2.5
    // = 25.
    const float k = t.loopType == LoopType::Incremental ? float(t.loop) : 0.f;
    switch (t.kind) {
        case TweenKind::Value: WriteValue(t, t.from + (t.to - t.from) * (e + k)); break;
        case TweenKind::Rotation: {
            Quat q = glm::slerp(t.fromQ, t.toQ, e);
            // The turn of one loop is applied once per finished loop, so each loop begins at the
            // rotation where the last one ended.
            if (k > 0.f) q = Power(t.toQ * glm::inverse(t.fromQ), int(k)) * q;
            WriteQuat(t, q);
            break;
        }
        case TweenKind::Euler: WriteQuat(t, EulerToQuat(Vec3(t.from + (t.to - t.from) * (e + k)))); break;
        // Angles are scaled before they become a quaternion, so a delta of 360 passes through 180
        // halfway instead of vanishing.
        case TweenKind::EulerAdd: WriteQuat(t, t.fromQ * EulerToQuat(Vec3(t.given) * (e + k))); break;
        case TweenKind::Jump: {
            Vec3 p = Vec3(t.from + (t.to - t.from) * (e + k));
            const float phase = e * float(std::max(1, t.jumpCount));
            // Two jumps at e = 0.25 give phase 0.5 and s = 0.5, where 4s(1 - s) is 1 and the
            // height is the full `jumpPower`. From e = 1 on s is 0, so an overshooting ease does
            // not begin another hop.
            const float s = e >= 1.f ? 0.f : phase - std::floor(phase);
            p.y += t.jumpPower * 4.f * s * (1.f - s);
            WriteVec3(t, p);
            break;
        }
        case TweenKind::Path: {
            const Vec3 offset = k > 0.f ? (t.path.Knot(t.path.SegmentCount()) - t.path.Knot(0)) * k : Vec3(0.f);
            const Vec3 here = t.path.PointAt(e);
            Quat facing;
            // The facing is found before the loop offset is added, because the look-ahead points
            // it compares with lack that offset.
            if (t.orient && Orientation(t, e, here, facing)) WritePose(t, here + offset, facing);
            else WriteVec3(t, here + offset);
            break;
        }
        case TweenKind::Shake: {
            const Vec3 offset = ShakeOffset(t, e);
            switch (t.shakeKind) {
                // Offsets are added to the captured start, not the current value, so they do not
                // pile up and the zero last key brings the start back.
                case ShakeKind::Position: t.transform->SetLocalPosition(Vec3(t.from) + offset); break;
                case ShakeKind::Rotation: t.transform->SetLocalRotation(t.fromQ * EulerToQuat(offset)); break;
                case ShakeKind::Scale: t.transform->SetLocalScale(Vec3(t.from) + offset); break;
            }
            break;
        }
        case TweenKind::Sequence: break;
    }
}

}  // namespace pf::detail
