/*
 * Checks game time each frame, sweeps unused text rasters when due, and counts sweeps outside the
 * instance.
 */
#include "shell/GCCollecter.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/TextRaster.h"

namespace {
int g_sweeps = 0;
}

int GCCollecter::SweepCount() { return g_sweeps; }

void GCCollecter::OnCreate() { pf::SurviveLoads(Owner()); }

void GCCollecter::OnUpdate() {
    const float now = float(pf::Time().time);
    // A sweep at 12.5 s makes the next one due once time passes 42.5 s.
    if (timer >= now) return;
    pf::Log::Info("GCCollecter: collect");
    pf::TextRaster::SweepUnused();
    ++g_sweeps;
    timer = now + kInterval;
}
