/*
 * Reads typed fields out of parsed JSON for loaders that report failure through a return value and
 * an error string.
 */
#pragma once
// Small readers shared by the curve and gradient loaders: each names the field it failed on.
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>

namespace pf::json_field {

// A fallback covers only an absent field; one that is present with the wrong type, null included,
// is still an error.
inline std::optional<float> Number(const nlohmann::json& object, const char* key, const std::string& path,
                                   std::string& error, std::optional<float> fallback = std::nullopt) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (fallback) return fallback;
        error = path + "." + key + ": missing; expected a number";
        return std::nullopt;
    }
    // The type test runs first because get<double> throws on a non-number.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        error = path + "." + key + ": expected a number, got " + it->dump();
        return std::nullopt;
    }
    return float(it->get<double>());
}

inline const nlohmann::json* Array(const nlohmann::json& object, const char* key, std::string& error) {
    if (!object.is_object()) {
        error = std::string("expected an object with \"") + key + "\", got " + std::string(object.type_name());
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) {
        error = std::string(key) + ": expected an array";
        return nullptr;
    }
    // Points into the caller's JSON, so it is valid only while that document lives unchanged.
    return &*it;
}

}  // namespace pf::json_field
