#pragma once
// Value animation: one call starts a tween and returns its handle.
//
//   Tween::Move(t, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tween::Path(t, points, 15.f, PathType::CatmullRom).SetSpeedBased().SetEase(Ease::Linear)
//       .SetLookAhead(0.01f, true);
//   Tween::Float(0.f, 1.f, 0.72f, [](float v) { ... });
//
// Start values are read when the tween starts (its first update after any delay), not when it
// is made. Transform tweens die silently with the object of the transform; other tweens do with
// the object given to SetTarget. Needs a TweenSystem (TweenSystem.h); without one these log an
// error and return an empty handle.
#include "platform/core/Transform.h"
#include "platform/tween/Path.h"
#include "platform/tween/TweenHandle.h"

#include <functional>
#include <span>

namespace pf {

class Object;

enum class Axis { X, Y, Z };

enum class RotateMode {
    Fast,       // the shortest turn to the target rotation
    Beyond360,  // Euler angles interpolated as numbers: (0, 720, 0) spins twice
    Add,        // turns further by the given Euler angles, about the start rotation's own axes
};

namespace Tween {

TweenHandle Move(Transform* transform, const Vec3& to, float duration);
TweenHandle LocalMove(Transform* transform, const Vec3& to, float duration);
// One axis only: other tweens may drive the other two.
TweenHandle Move(Transform* transform, Axis axis, float to, float duration);
TweenHandle LocalMove(Transform* transform, Axis axis, float to, float duration);
TweenHandle Scale(Transform* transform, const Vec3& to, float duration);
TweenHandle Scale(Transform* transform, float to, float duration);
TweenHandle Rotate(Transform* transform, const Quat& to, float duration);
TweenHandle Rotate(Transform* transform, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform* transform, const Quat& to, float duration);
TweenHandle LocalRotate(Transform* transform, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);

// Travels (by the tween's ease) to `end` while hopping `numJumps` arcs of height `power`.
TweenHandle Jump(Transform* transform, const Vec3& end, float power, int numJumps, float duration);
TweenHandle LocalJump(Transform* transform, const Vec3& end, float power, int numJumps, float duration);

// Along waypoints from wherever the node is when the tween starts (layouts: Path.h).
// `resolution` is the samples per segment of the arc-length table.
TweenHandle Path(Transform* transform, std::span<const Vec3> waypoints, float duration,
                 PathType type = PathType::CatmullRom, int resolution = kDefaultPathResolution);
TweenHandle LocalPath(Transform* transform, std::span<const Vec3> waypoints, float duration,
                      PathType type = PathType::CatmullRom, int resolution = kDefaultPathResolution);

// Shakes of the local position / rotation (degrees) / scale around their start values, back to
// them at the end. `vibrato`: direction changes per second; `randomness`: 0..180 degrees of
// deviation from a straight back-and-forth. Random numbers come from pf::Random.
TweenHandle ShakePosition(Transform* transform, float duration, const Vec3& strength, int vibrato = 10,
                          float randomness = 90.f, bool fadeOut = true);
TweenHandle ShakePosition(Transform* transform, float duration, float strength = 1.f, int vibrato = 10,
                          float randomness = 90.f, bool fadeOut = true);
TweenHandle ShakeRotation(Transform* transform, float duration, const Vec3& strength, int vibrato = 10,
                          float randomness = 90.f, bool fadeOut = true);
TweenHandle ShakeRotation(Transform* transform, float duration, float strength = 90.f, int vibrato = 10,
                          float randomness = 90.f, bool fadeOut = true);
TweenHandle ShakeScale(Transform* transform, float duration, const Vec3& strength, int vibrato = 10,
                       float randomness = 90.f, bool fadeOut = true);
TweenHandle ShakeScale(Transform* transform, float duration, float strength = 1.f, int vibrato = 10,
                       float randomness = 90.f, bool fadeOut = true);

// Any value reached through a getter and a setter (colours are Vec4).
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, const Vec2& to, float duration);
TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& to, float duration);
TweenHandle To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, const Vec4& to, float duration);
TweenHandle To(std::function<Quat()> getter, std::function<void(Quat)> setter, const Quat& to, float duration);
// A plain number from `from` to `to`, handed to `onValue` on every update.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue);
// Runs `fn` after `delay` seconds.
TweenHandle DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);
SequenceHandle Sequence();

void KillAll(bool complete = false);
int KillTarget(Object* target, bool complete = false);
int KillTarget(Transform* transform, bool complete = false);

}  // namespace Tween
}  // namespace pf
