#pragma once
// An animation clip defined in code: key-framed tracks on the object's transform (or a child's,
// by path), float and colour tracks written through setters (so UI colours, group alphas or
// material colours can be driven without this module knowing them), functions of time, and
// events at times. Animators (Animator.h) play clips; Apply() samples one directly.
#include "platform/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class GameObject;

// How a key moves to the next one: straight, eased in and out (flat at both keys), or held.
enum class KeyInterp { Linear, Smooth, Step };

template <class T>
struct ClipKey {
    float time = 0.f;
    T value{};
    KeyInterp interp = KeyInterp::Linear;
};

// Value of a key list at `time`: the first key before it, the last after it. Keys sorted by time.
float SampleKeys(const std::vector<ClipKey<float>>& keys, float time);
Vec3 SampleKeys(const std::vector<ClipKey<Vec3>>& keys, float time);
Vec4 SampleKeys(const std::vector<ClipKey<Vec4>>& keys, float time);

using FloatSetter = std::function<void(GameObject* target, float value)>;
using ColorSetter = std::function<void(GameObject* target, const Vec4& value)>;
using TimeFunction = std::function<void(GameObject* target, float time)>;  // clip time, seconds
using AnimationCallback = std::function<void(GameObject* animated)>;

struct AnimationTrack {
    // Position, rotation and scale are local; rotation keys are Euler degrees, interpolated per
    // axis (so 0 → 360 turns once).
    enum class Kind { Position, Rotation, Scale, Float, Color, Function };
    Kind kind = Kind::Position;
    std::string path;                       // "" = the animated object, else "Child/Grandchild"
    std::vector<ClipKey<Vec3>> vec3Keys;   // Position, Rotation, Scale
    std::vector<ClipKey<float>> floatKeys;
    std::vector<ClipKey<Vec4>> colorKeys;
    FloatSetter setFloat;
    ColorSetter setColor;
    TimeFunction function;

    // Writes the track's value at clip time `time` to `target` (found from `path`).
    void Apply(GameObject* target, float time) const;
    float LastKeyTime() const;
    bool KeysSorted() const;
};

struct AnimationEvent {
    float time = 0.f;
    AnimationCallback callback;
};

struct AnimationClipDef {
    std::string name;
    float length = 0.f;   // seconds; 0 = the time of the last key or event
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // Builders (keys are sorted by time as they are added).
    AnimationClipDef& AddPosition(std::vector<ClipKey<Vec3>> keys, std::string path = "");
    AnimationClipDef& AddRotation(std::vector<ClipKey<Vec3>> keys, std::string path = "");
    AnimationClipDef& AddScale(std::vector<ClipKey<Vec3>> keys, std::string path = "");
    AnimationClipDef& AddFloat(FloatSetter set, std::vector<ClipKey<float>> keys, std::string path = "");
    AnimationClipDef& AddColor(ColorSetter set, std::vector<ClipKey<Vec4>> keys, std::string path = "");
    AnimationClipDef& AddFunction(TimeFunction function, std::string path = "");
    AnimationClipDef& AddEvent(float time, AnimationCallback callback);

    float Length() const;
    // Clip time for `stateTime` seconds of play: wrapped when looping, else held at the end.
    float ClipTime(float stateTime) const { return ClipTime(stateTime, Length(), loop); }
    static float ClipTime(float stateTime, float length, bool loop);
    // Samples every track at clip time `time` on `root` and its children (no events).
    void Apply(GameObject* root, float time) const;
    // An empty string when the clip can be played, else what is wrong.
    std::string Validate() const;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClipDef>;

}  // namespace pf
