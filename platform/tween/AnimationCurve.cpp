/*
 * Builds key-framed curves, samples them and loads them from JSON. Construction, the factories and
 * AddKey all leave the keys in ascending time, and Evaluate depends on that order for its binary
 * search. Text goes through Parse to FromJson, which checks the keys one by one and hands them to
 * the constructor. A failed load returns an empty optional and puts the reason in the caller's
 * error string.
 */
#include "platform/tween/AnimationCurve.h"

#include "platform/tween/JsonField.h"

#include <algorithm>
#include <cmath>

namespace pf {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // A stable sort keeps keys with equal times in the order given, so a pair at one time still
    // makes a jump from the earlier value to the later one.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    // With this slope on both inner tangents the Hermite segment is a straight line. Keys (0, 0)
    // and (2, 10) give slope 5, and at time 0.5 the blend adds up to 2.5.
    const float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0.f;
    return AnimationCurve({{time0, value0, 0.f, slope}, {time1, value1, slope, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float time0, float time1, float value) {
    return AnimationCurve({{time0, value, 0.f, 0.f}, {time1, value, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
    // Flat tangents leave only the value terms, so progress is 3s² - 2s³: a quarter of the way
    // through, 0.15625 of the change is done.
    return AnimationCurve({{time0, value0, 0.f, 0.f}, {time1, value1, 0.f, 0.f}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // Inserting after any keys of the same time keeps the order sorted and makes the newest key
    // the later side of a jump.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    // NaN compares false with every key, which would walk past them: read it as the start.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave a time strictly between the first and last key, so the search result
    // has a key before it and is not the end.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0.f) return k1.value;
    // This must come before the Hermite sum, where an infinite tangent would make the result
    // infinite or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    // Cubic Hermite on the unit interval; tangents are slopes per unit time, so scale by dt.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& json, std::string& error) {
    const nlohmann::json* keys = json_field::Array(json, "keys", error);
    if (!keys) return std::nullopt;
    if (keys->empty()) {
        error = "keys: expected at least one keyframe";
        return std::nullopt;
    }
    std::vector<Keyframe> out;
    out.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        const nlohmann::json& k = (*keys)[i];
        const std::string path = "keys[" + std::to_string(i) + "]";
        if (!k.is_object()) {
            error = path + ": expected an object with time and value, got " + k.dump();
            return std::nullopt;
        }
        // Each read runs only if the one before it succeeded, so the error text belongs to the
        // first bad field and testing the last result covers all four.
        const auto time = json_field::Number(k, "time", path, error);
        const auto value = time ? json_field::Number(k, "value", path, error) : std::nullopt;
        const auto in = value ? json_field::Number(k, "inTangent", path, error, 0.f) : std::nullopt;
        const auto outT = in ? json_field::Number(k, "outTangent", path, error, 0.f) : std::nullopt;
        if (!outT) return std::nullopt;
        // Equal times pass, which lets content author a jump.
        if (!out.empty() && *time < out.back().time) {
            error = path + ".time: expected a time not before keys[" + std::to_string(i - 1) + "] (" +
                    std::to_string(out.back().time) + "), got " + std::to_string(*time);
            return std::nullopt;
        }
        out.push_back({*time, *value, *in, *outT});
    }
    return AnimationCurve(std::move(out));
}

std::optional<AnimationCurve> AnimationCurve::Parse(std::string_view text, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value to test for instead of a
    // throw.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON; expected {\"keys\":[...]}";
        return std::nullopt;
    }
    return FromJson(json, error);
}

}  // namespace pf
