#pragma once
// Frame clock of the engine. Scaled time stops at time scale 0; unscaled time never stops.
#include <cstdint>

namespace pf {

struct TimeState {
    float timeScale = 1.f;
    float deltaTime = 0.f;          // scaled; equals fixedDeltaTime inside physics-step hooks
    float unscaledDeltaTime = 0.f;
    double time = 0.0;              // scaled seconds since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;         // scaled time of the last physics step
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    uint64_t frameCount = 0;
    uint64_t physicsStepCount = 0;
    bool inFixedStep = false;
};

// The engine's clock (valid once an Engine exists).
TimeState& Time();

}  // namespace pf
