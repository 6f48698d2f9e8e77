#pragma once
// A colour gradient over 0..1: colour keys and alpha keys blended linearly, each held at its
// first/last key outside them. Tuning records load them from JSON:
//   {"colorKeys":[{"time":0,"color":[1,0,0]}, {"time":1,"color":"#00FF00"}],
//    "alphaKeys":[{"time":0,"alpha":1}]}
#include "platform/core/Transform.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

struct ColorKey {
    Vec3 color{1.f};
    float time = 0.f;
};

struct AlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};

class Gradient {
public:
    Gradient() = default;  // opaque white
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);  // sorted by time here
    static Gradient TwoColor(const Vec4& from, const Vec4& to);

    const std::vector<ColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys_; }

    // RGB from the colour keys (white without any), A from the alpha keys (1 without any).
    Vec4 Evaluate(float time) const;

    // Colours are [r, g, b] in 0..1 or "#RRGGBB"; times in 0..1, never going down.
    static std::optional<Gradient> FromJson(const nlohmann::json& json, std::string& error);
    static std::optional<Gradient> Parse(std::string_view text, std::string& error);

private:
    std::vector<ColorKey> colorKeys_;
    std::vector<AlphaKey> alphaKeys_;
};

}  // namespace pf
