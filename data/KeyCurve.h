#pragma once
// A key-framed curve: cubic Hermite between keys with per-key tangents, flat outside the keys.
#include <vector>

struct KeyCurve {
    struct Key {
        float time = 0.f;
        float value = 0.f;
        float inTangent = 0.f;
        float outTangent = 0.f;
    };
    std::vector<Key> keys;  // time strictly increasing

    // 0 with no keys; the first / last value before / after the keys.
    float Evaluate(float time) const;
};
