#pragma once
// The memory sweeper: every 30 s of game time (so never while paused) it logs a line and lets go
// of the caches that only speed things up (rasterised texts no screen holds any more). It keeps
// itself alive across scene loads.
#include "platform/core/Component.h"

class GCCollecter : public pf::Behaviour {
public:
    static constexpr float kInterval = 30.f;

    // Engine time (scaled seconds since start) at which the next sweep is due.
    float timer = 0.f;

    // Sweeps made in this process (tests, the debug overlay).
    static int SweepCount();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};
