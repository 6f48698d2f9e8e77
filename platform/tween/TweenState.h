#pragma once
// The pooled record behind a TweenHandle. Internal to the tween library: the game talks to
// TweenHandle, SequenceHandle and the Tween:: functions.
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Path.h"
#include "platform/tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pf::detail {

enum class TweenKind : uint8_t {
    Value,      // from → to, 1 to 4 components
    Rotation,   // quaternion slerp
    Euler,      // Euler angles interpolated as numbers (turns beyond 360)
    EulerAdd,   // the start rotation turned further by an Euler delta
    Jump,
    Path,
    Shake,
    Sequence,
};

// Where the value goes: a transform property or the getter/setter pair.
enum class Property : uint8_t { Custom, Position, LocalPosition, Rotation, LocalRotation, LocalScale };

enum class ShakeKind : uint8_t { Position, Rotation, Scale };

struct SequenceItem {
    uint32_t slot;
    uint32_t serial;
    float start;
};

struct SequenceCallback {
    float time;
    std::function<void()> fn;
};

inline constexpr uint64_t kSeenForGood = ~uint64_t(0);  // TweenState::drawnOnlyVersion

struct TweenState {
    // What every step reads comes first, so a step touches few cache lines of a record.
    // Identity: a handle matches while `serial` equals its own and `alive` holds.
    uint32_t slot = 0;
    uint32_t serial = 0;
    bool alive = false;
    bool listed = false;              // in the system's top-level list
    bool hasTarget = false;
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool complete = false;
    bool delayDone = false;
    TweenKind kind = TweenKind::Value;
    Property property = Property::Custom;  // where the value goes: a transform property or the getter/setter
    bool drawsOnly = false;           // a custom tween whose setter only changes looks
    bool useCurve = false;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    Ref<Object> target;
    Transform* transform = nullptr;   // valid while `target` reads alive; a draws-only custom tween's target
    uint64_t drawnOnlyVersion = 0;    // the transform's tree only draws as of this structure version

    // Time. `duration` is one loop; a speed-based tween keeps its speed here until it starts.
    float duration = 0.f;
    float position = 0.f;             // in the current loop, 0..duration
    int loops = 1;                    // -1: forever
    int loop = 0;                     // current loop
    float timeScale = 1.f;
    float delay = 0.f;
    float delayElapsed = 0.f;
    float speed = 0.f;
    bool speedBased = false;
    bool autoKill = true;
    TweenState* owner = nullptr;      // the sequence driving it

    std::function<void()> onUpdate, onStepComplete;

    // What it animates.
    std::function<Vec4()> getter;
    std::function<void(const Vec4&)> setter;
    int dims = 1;                     // components of a Value tween
    uint8_t axisMask = 0x7;           // components of a Vec3 transform property it drives
    bool fixedFrom = false;           // `from` given at creation
    bool relative = false;
    bool isFrom = false;              // runs from the given value to the current one
    Vec4 given{0.f};                  // end value as asked (or Euler delta, or jump end)
    Vec4 from{0.f};
    Vec4 to{0.f};
    Quat givenQ{1, 0, 0, 0};
    Quat fromQ{1, 0, 0, 0};
    Quat toQ{1, 0, 0, 0};

    float jumpPower = 0.f;
    int jumpCount = 1;

    pf::Path path;
    bool orient = false;
    bool stableRoll = false;
    float lookAhead = 0.01f;
    PathType pathType = PathType::CatmullRom;
    int pathResolution = kDefaultPathResolution;
    std::vector<Vec3> waypoints;

    ShakeKind shakeKind = ShakeKind::Position;
    Vec3 shakeStrength{1.f};
    int vibrato = 10;
    float randomness = 90.f;
    bool fadeOut = true;
    std::vector<Vec3> shakeKeys;      // offsets at even times, zero at both ends

    std::vector<SequenceItem> items;  // by start time
    std::vector<SequenceCallback> sequenceCallbacks;  // by time
    float sequenceEnd = 0.f;
    float lastInsert = 0.f;           // where Join puts the next tween
    float sequenceTime = -1.f;        // where the children were last driven to; < 0 before the first pass

    AnimationCurve curve;

    std::function<void()> onStart, onComplete, onKill;

    // Back to a blank record, keeping the storage of its vectors.
    void Reset();

    bool Infinite() const { return loops < 0; }
    double TotalDuration() const { return double(duration) * double(loops < 0 ? 1 : loops); }
    double Elapsed() const { return double(loop) * double(duration) + double(position); }
};

// Value work of one tween (TweenState.cpp); the timing and life cycle live in TweenSystem.
void CaptureStart(TweenState& t);          // start values, path, shake keys, speed-based duration
void ApplyValue(TweenState& t);            // writes the value for (loop, position); not sequences
float EasedFraction(const TweenState& t);  // progress of the current loop, yoyo and ease applied
void BuildPath(TweenState& t, const Vec3& start);
Vec3 ReadVec3(const TweenState& t);

}  // namespace pf::detail
