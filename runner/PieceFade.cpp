/*
 * Turns a distance into a fade value, shaped by the configured curve if there is one.
 */
#include "runner/PieceFade.h"

#include "data/AssetHolder.h"
#include "data/GameConfigSO.h"

#include <algorithm>

namespace PieceFade {

float Value(float distance, float offset) {
    // With offset 25, distance 62.5 gives 0.5; nearness is 1 up to 25 and 0 from 100.
    const float nearness = 1.f - std::clamp((distance - offset) / kSpan, 0.f, 1.f);
    const AssetHolder* assets = AssetHolder::Ins();
    const GameConfigSO* config = assets ? assets->gameConfigSO : nullptr;
    return config && !config->glassAlphaCurve.Empty() ? config->glassAlphaCurve.Evaluate(nearness) : nearness;
}

}  // namespace PieceFade
