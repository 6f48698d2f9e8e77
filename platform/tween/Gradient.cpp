/*
 * Samples colour gradients and loads them from JSON. Colour and alpha are separate tracks with
 * their own keys and times; Evaluate blends each through the same template and joins the results
 * into one Vec4. Blending needs keys in ascending time, which the constructor provides by sorting.
 * Loading runs from Parse to FromJson, where Time01 and Color check the fields of each key, and
 * the first failure ends the load with a message naming the key.
 */
#include "platform/tween/Gradient.h"

#include "platform/tween/JsonField.h"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {

// Linear blend over keys sorted by time; `get` reads a key's value.
template <class Key, class Get>
auto Blend(const std::vector<Key>& keys, float time, Get get) {
    // NaN compares false with every key, which would walk past them: read it as the start.
    if (std::isnan(time) || time <= keys.front().time) return get(keys.front());
    // Together with the return above, this leaves only times strictly between the first and last
    // key.
    if (time >= keys.back().time) return get(keys.back());
    // Finds the first key later than the time, so among keys sharing a time the last one starts
    // the blend and the colour jumps there.
    const auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& k) { return t < k.time; });
    const Key& k1 = *right;
    const Key& k0 = *(right - 1);
    const float span = k1.time - k0.time;
    const float s = span > 0.f ? (time - k0.time) / span : 1.f;
    // Alpha keys of 0.2 at time 0.25 and 1.0 at time 0.75, read at 0.5, have s = 0.5 and give 0.6.
    return get(k0) + (get(k1) - get(k0)) * s;
}

// Reads a key time and checks it against the range first and the preceding key second. A time
// equal to the previous one is accepted, which permits hard colour edges.
std::optional<float> Time01(const nlohmann::json& key, const std::string& path, float previous, std::string& error) {
    const auto time = json_field::Number(key, "time", path, error);
    if (!time) return std::nullopt;
    if (*time < 0.f || *time > 1.f) {
        error = path + ".time: expected a number from 0 to 1, got " + std::to_string(*time);
        return std::nullopt;
    }
    if (*time < previous) {
        error = path + ".time: expected a time not before the previous key (" + std::to_string(previous) + ")";
        return std::nullopt;
    }
    return time;
}

// Returns -1 for a character that is not a hex digit; Color tests for it before accepting the
// result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts two notations. A value that fits neither, or fits one only in part, falls through to the
// single error at the end, which quotes what was found.
std::optional<Vec3> Color(const nlohmann::json& key, const std::string& path, std::string& error) {
    const std::string where = path + ".color: expected [r, g, b] in 0..1 or \"#RRGGBB\"";
    const auto it = key.find("color");
    if (it == key.end()) {
        error = where + ", missing";
        return std::nullopt;
    }
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        // The length test comes first so that the six digit reads below stay inside the string.
        if (s.size() == 7 && s[0] == '#') {
            Vec3 c;
            bool ok = true;
            for (int i = 0; i < 3; ++i) {
                const int hi = HexDigit(s[size_t(1 + 2 * i)]);
                const int lo = HexDigit(s[size_t(2 + 2 * i)]);
                ok = ok && hi >= 0 && lo >= 0;
                // Two digits make a byte, scaled so that FF is exactly 1: "#FF8000" gives 1, about
                // 0.502, and 0.
                c[i] = float(hi * 16 + lo) / 255.f;
            }
            if (ok) return c;
        }
    } else if (it->is_array() && it->size() == 3) {
        Vec3 c;
        bool ok = true;
        for (int i = 0; i < 3; ++i) {
            const nlohmann::json& v = (*it)[size_t(i)];
            // The order matters: once a component has failed, or is not a number, the conversions
            // after it are skipped, and get<double> would throw on a string.
            ok = ok && v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0;
            if (ok) c[i] = float(v.get<double>());
        }
        if (ok) return c;
    }
    error = where + ", got " + it->dump();
    return std::nullopt;
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
    // Stable sorting keeps the given order of keys that share a time, and that order decides which
    // way a hard edge goes.
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

// Splits each Vec4 into its RGB part and its alpha, with both tracks running from time 0 to 1.
Gradient Gradient::TwoColor(const Vec4& from, const Vec4& to) {
    return Gradient({{Vec3(from), 0.f}, {Vec3(to), 1.f}}, {{from.a, 0.f}, {to.a, 1.f}});
}

Vec4 Gradient::Evaluate(float time) const {
    // The empty checks are required, since Blend reads the first key without looking.
    const Vec3 rgb = colorKeys_.empty() ? Vec3(1.f) : Blend(colorKeys_, time, [](const ColorKey& k) { return k.color; });
    const float a = alphaKeys_.empty() ? 1.f : Blend(alphaKeys_, time, [](const AlphaKey& k) { return k.alpha; });
    return Vec4(rgb, a);
}

// Both arrays must be present, but either may be empty; that track then evaluates to white or to
// full opacity.
std::optional<Gradient> Gradient::FromJson(const nlohmann::json& json, std::string& error) {
    const nlohmann::json* colors = json_field::Array(json, "colorKeys", error);
    if (!colors) return std::nullopt;
    const nlohmann::json* alphas = json_field::Array(json, "alphaKeys", error);
    if (!alphas) return std::nullopt;

    std::vector<ColorKey> colorKeys;
    for (size_t i = 0; i < colors->size(); ++i) {
        const nlohmann::json& k = (*colors)[i];
        const std::string path = "colorKeys[" + std::to_string(i) + "]";
        if (!k.is_object()) {
            error = path + ": expected an object with time and color, got " + k.dump();
            return std::nullopt;
        }
        // The first key is compared with 0, which the range check already demands, so the order
        // check only bites from the second key on.
        const auto time = Time01(k, path, colorKeys.empty() ? 0.f : colorKeys.back().time, error);
        const auto color = time ? Color(k, path, error) : std::nullopt;
        if (!color) return std::nullopt;
        colorKeys.push_back({*color, *time});
    }
    std::vector<AlphaKey> alphaKeys;
    for (size_t i = 0; i < alphas->size(); ++i) {
        const nlohmann::json& k = (*alphas)[i];
        const std::string path = "alphaKeys[" + std::to_string(i) + "]";
        if (!k.is_object()) {
            error = path + ": expected an object with time and alpha, got " + k.dump();
            return std::nullopt;
        }
        const auto time = Time01(k, path, alphaKeys.empty() ? 0.f : alphaKeys.back().time, error);
        // Alpha is read only after a good time, so an earlier error message is not overwritten.
        const auto alpha = time ? json_field::Number(k, "alpha", path, error) : std::nullopt;
        if (!alpha) return std::nullopt;
        if (*alpha < 0.f || *alpha > 1.f) {
            error = path + ".alpha: expected a number from 0 to 1, got " + std::to_string(*alpha);
            return std::nullopt;
        }
        alphaKeys.push_back({*alpha, *time});
    }
    return Gradient(std::move(colorKeys), std::move(alphaKeys));
}

std::optional<Gradient> Gradient::Parse(std::string_view text, std::string& error) {
    // Exceptions are off here, so bad text comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON; expected {\"colorKeys\":[...],\"alphaKeys\":[...]}";
        return std::nullopt;
    }
    return FromJson(json, error);
}

}  // namespace pf
