#pragma once
// A key-framed curve: keys with time, value and in/out tangents, Hermite segments between keys,
// held at the first/last value outside them. Tuning records load them from JSON:
//   {"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":1}, ...]}
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at the key
    float outTangent = 0.f;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time here

    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    static AnimationCurve Constant(float time0, float time1, float value);
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);

    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    float StartTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

    // 0 with no keys. An infinite tangent on either side holds the left value (a step).
    float Evaluate(float time) const;

    // Tangents may be left out (0). Times must not go down from one key to the next.
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& json, std::string& error);
    static std::optional<AnimationCurve> Parse(std::string_view text, std::string& error);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace pf
