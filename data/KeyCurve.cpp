/*
 * Finds the pair of keys around the time by a linear scan and blends their values and tangents
 * with the cubic Hermite weights.
 */
#include "data/KeyCurve.h"

#include <cstddef>

float KeyCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    std::size_t i = 1;
    while (keys[i].time < time) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // Tangents are slopes per unit of time, so span scales them to t's 0..1; strictly increasing
    // keys keep it above zero.
    const float span = b.time - a.time;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.f * t3 - 3.f * t2 + 1.f;
    const float h10 = t3 - 2.f * t2 + t;
    const float h01 = -2.f * t3 + 3.f * t2;
    const float h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}
