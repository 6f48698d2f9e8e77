/*
 * Samples key-framed clips and builds and checks their definitions. The Add builders append tracks
 * and events in time order, which sampling relies on because it finds keys by binary search. To
 * pose an object, ClipTime() first maps seconds of play into the clip, then Apply() finds each
 * track's target and the track writes its value there. Events are merely stored here; sampling
 * does not fire them. Validate() catches clips whose tracks or events were filled in by hand and
 * break these rules.
 */
#include "platform/anim/AnimationClipDef.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {

// Blends the two keys around `time`. With keys 0 at 0 s and 10 at 2 s, time 0.5 gives u = 0.25 and
// so 2.5 when linear; Smooth turns u into 0.15625 and gives 1.5625.
template <class T>
T SampleAny(const std::vector<ClipKey<T>>& keys, float time) {
    if (keys.empty()) return T{};
    // These two tests also protect the search below: strictly between the first and last key there
    // is a key on either side, so both `next` and `next - 1` exist.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. Of two keys at the same time in mid-list, the second
    // becomes `a`, so a pair of such keys makes a sudden jump that shows the new value from that
    // moment on.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const ClipKey<T>& k) { return t < k.time; });
    const ClipKey<T>& b = *next;
    const ClipKey<T>& a = *(next - 1);
    const float span = b.time - a.time;
    float u = span > 0.f ? (time - a.time) / span : 1.f;
    // The earlier key decides how the stretch up to the next one runs; the last key's mode has no
    // effect.
    switch (a.interp) {
    case KeyInterp::Linear: break;
    case KeyInterp::Smooth: u = u * u * (3.f - 2.f * u); break;
    case KeyInterp::Step: u = 0.f; break;
    }
    return a.value + (b.value - a.value) * u;
}

// std::fmod's very result for a time and a clip length, in a few operations: below 2^28 loops the
// loop count times the length and the difference are exact in double, and a quotient that
// rounded up to the next whole loop is put right by adding the length back.
float WrapTime(float time, float length) {
    // Written as a negated test so that NaN fails it too and goes to fmod, along with negative
    // times, a zero length and very high loop counts.
    if (!(time >= 0.f && time < length * 268435456.f)) return std::fmod(time, length);
    const double x = time;
    const double y = length;
    double r = x - std::floor(x / y) * y;
    if (r < 0.0) r += y;
    return float(r);
}

template <class T>
void SortKeys(std::vector<ClipKey<T>>& keys) {
    // Stable, so keys at equal times keep the order given and a jump made of two such keys isn't
    // reversed.
    std::stable_sort(keys.begin(), keys.end(), [](const ClipKey<T>& a, const ClipKey<T>& b) { return a.time < b.time; });
}

template <class T>
bool Sorted(const std::vector<ClipKey<T>>& keys) {
    return std::is_sorted(keys.begin(), keys.end(), [](const ClipKey<T>& a, const ClipKey<T>& b) { return a.time < b.time; });
}

template <class T>
float LastTime(const std::vector<ClipKey<T>>& keys) {
    return keys.empty() ? 0.f : keys.back().time;
}

}  // namespace

float SampleKeys(const std::vector<ClipKey<float>>& keys, float time) { return SampleAny(keys, time); }
Vec3 SampleKeys(const std::vector<ClipKey<Vec3>>& keys, float time) { return SampleAny(keys, time); }
Vec4 SampleKeys(const std::vector<ClipKey<Vec4>>& keys, float time) { return SampleAny(keys, time); }

// A missing target, an empty key list or an unset setter leaves the object as it is. Without the
// key check, SampleAny would return a zero value and, for one, scale the object to nothing.
void AnimationTrack::Apply(GameObject* target, float time) const {
    if (!target) return;
    Transform* t = target->GetTransform();
    switch (kind) {
    case Kind::Position:
        if (!vec3Keys.empty()) t->SetLocalPosition(SampleKeys(vec3Keys, time));
        break;
    case Kind::Rotation:
        if (!vec3Keys.empty()) t->SetLocalEuler(SampleKeys(vec3Keys, time));
        break;
    case Kind::Scale:
        if (!vec3Keys.empty()) t->SetLocalScale(SampleKeys(vec3Keys, time));
        break;
    case Kind::Float:
        if (setFloat && !floatKeys.empty()) setFloat(target, SampleKeys(floatKeys, time));
        break;
    case Kind::Color:
        if (setColor && !colorKeys.empty()) setColor(target, SampleKeys(colorKeys, time));
        break;
    case Kind::Function:
        if (function) function(target, time);
        break;
    }
}

// Lists the track doesn't use are empty and count as 0. A function track has no keys and so
// reports 0.
float AnimationTrack::LastKeyTime() const {
    return std::max({LastTime(vec3Keys), LastTime(floatKeys), LastTime(colorKeys)});
}

bool AnimationTrack::KeysSorted() const { return Sorted(vec3Keys) && Sorted(floatKeys) && Sorted(colorKeys); }

AnimationClipDef& AnimationClipDef::AddPosition(std::vector<ClipKey<Vec3>> keys, std::string path) {
    SortKeys(keys);
    AnimationTrack& t = tracks.emplace_back();
    t.kind = AnimationTrack::Kind::Position;
    t.path = std::move(path);
    t.vec3Keys = std::move(keys);
    return *this;
}

// Borrows AddPosition for the sorting and storing, then relabels the track. This relies on
// AddPosition putting exactly one track at the back; AddScale does the same.
AnimationClipDef& AnimationClipDef::AddRotation(std::vector<ClipKey<Vec3>> keys, std::string path) {
    AddPosition(std::move(keys), std::move(path));
    tracks.back().kind = AnimationTrack::Kind::Rotation;
    return *this;
}

AnimationClipDef& AnimationClipDef::AddScale(std::vector<ClipKey<Vec3>> keys, std::string path) {
    AddPosition(std::move(keys), std::move(path));
    tracks.back().kind = AnimationTrack::Kind::Scale;
    return *this;
}

AnimationClipDef& AnimationClipDef::AddFloat(FloatSetter set, std::vector<ClipKey<float>> keys, std::string path) {
    SortKeys(keys);
    AnimationTrack& t = tracks.emplace_back();
    t.kind = AnimationTrack::Kind::Float;
    t.path = std::move(path);
    t.floatKeys = std::move(keys);
    t.setFloat = std::move(set);
    return *this;
}

AnimationClipDef& AnimationClipDef::AddColor(ColorSetter set, std::vector<ClipKey<Vec4>> keys, std::string path) {
    SortKeys(keys);
    AnimationTrack& t = tracks.emplace_back();
    t.kind = AnimationTrack::Kind::Color;
    t.path = std::move(path);
    t.colorKeys = std::move(keys);
    t.setColor = std::move(set);
    return *this;
}

// Adds nothing to Length(). A clip made of function tracks alone has length 0, and ClipTime() then
// stays at 0, unless `length` is set or an event lies later.
AnimationClipDef& AnimationClipDef::AddFunction(TimeFunction function, std::string path) {
    AnimationTrack& t = tracks.emplace_back();
    t.kind = AnimationTrack::Kind::Function;
    t.path = std::move(path);
    t.function = std::move(function);
    return *this;
}

// Inserts behind events of the same time, so those fire in the order they were added.
AnimationClipDef& AnimationClipDef::AddEvent(float time, AnimationCallback callback) {
    const auto at = std::upper_bound(events.begin(), events.end(), time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, AnimationEvent{time, std::move(callback)});
    return *this;
}

// A set `length` wins even when keys or events lie beyond it. Otherwise the latest of them counts:
// keys up to 1.5 s and an event at 2 s make 2 s.
float AnimationClipDef::Length() const {
    if (length > 0.f) return length;
    float last = 0.f;
    for (const AnimationTrack& t : tracks) last = std::max(last, t.LastKeyTime());
    for (const AnimationEvent& e : events) last = std::max(last, e.time);
    return last;
}

// For a 2 s clip, 5 s of play gives 1 s when looping and 2 s when not. At exactly 2 s a looping
// clip is back at 0. Negative play time counts as 0.
float AnimationClipDef::ClipTime(float stateTime, float len, bool loop) {
    if (len <= 0.f) return 0.f;
    if (!loop) return std::clamp(stateTime, 0.f, len);
    // Within the first loop fmod gives the time back as it is.
    const float t = std::max(0.f, stateTime);
    return t < len ? t : WrapTime(t, len);
}

// Looks every path up anew on each call. A child that isn't found gives a null target, which the
// track skips. Tracks run in order, so of two that write the same property the later one wins.
void AnimationClipDef::Apply(GameObject* root, float time) const {
    if (!root) return;
    for (const AnimationTrack& t : tracks) {
        GameObject* target = root;
        if (!t.path.empty()) {
            Transform* child = root->GetTransform()->Find(t.path);
            target = child ? child->Owner() : nullptr;
        }
        t.Apply(target, time);
    }
}

// Returns the first problem found. Tracks are numbered from 0 in the message.
std::string AnimationClipDef::Validate() const {
    const std::string at = "clip \"" + name + "\": ";
    if (!std::isfinite(length) || length < 0.f) return at + "length must be 0 or more";
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& t = tracks[i];
        const std::string where = at + "track " + std::to_string(i) + (t.path.empty() ? "" : " (\"" + t.path + "\")");
        if (!t.KeysSorted()) return where + ": keys are not in time order";
        if (t.kind == AnimationTrack::Kind::Float && !t.setFloat) return where + ": float track without a setter";
        if (t.kind == AnimationTrack::Kind::Color && !t.setColor) return where + ": colour track without a setter";
        if (t.kind == AnimationTrack::Kind::Function && !t.function) return where + ": function track without a function";
    }
    if (!std::is_sorted(events.begin(), events.end(),
                        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; }))
        return at + "events are not in time order";
    for (const AnimationEvent& e : events)
        if (!std::isfinite(e.time) || e.time < 0.f) return at + "an event time is below 0";
    return {};
}

}  // namespace pf
