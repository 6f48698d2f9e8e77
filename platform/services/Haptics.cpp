/*
 * Logs and records each haptic request and plays it on a rumble function when one is installed.
 * Play adds to the history first, so requests are recorded without a device too. It then looks up
 * the kind's pattern and calls the rumble once per pulse.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Log.h"

#include <string>

namespace pf::Haptics {
namespace {
std::function<void(float, int)> g_rumble;
std::vector<HapticKind> g_history;
constexpr size_t kHistoryCap = 4096;  // a soak run must not grow it without bound
}  // namespace

HapticPattern PatternOf(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection: return {0.25f, 12, 1};
    case HapticKind::Success: return {0.5f, 40, 2};
    case HapticKind::Warning: return {0.6f, 60, 2};
    case HapticKind::Failure: return {0.8f, 80, 3};
    case HapticKind::LightImpact: return {0.3f, 20, 1};
    case HapticKind::MediumImpact: return {0.55f, 35, 1};
    case HapticKind::HeavyImpact: return {0.9f, 50, 1};
    }
    // A value outside the enum gets zero pulses, so Play's loop does not call the rumble for it.
    return {0.f, 0, 0};
}

std::string_view NameOf(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection: return "selection";
    case HapticKind::Success: return "success";
    case HapticKind::Warning: return "warning";
    case HapticKind::Failure: return "failure";
    case HapticKind::LightImpact: return "light impact";
    case HapticKind::MediumImpact: return "medium impact";
    case HapticKind::HeavyImpact: return "heavy impact";
    }
    return "unknown";
}

void Play(HapticKind kind) {
    // At 4096 entries the oldest 2048 go, so with the new one 2049 remain. Dropping half at once
    // spares shifting the whole vector on every later call.
    if (g_history.size() >= kHistoryCap) g_history.erase(g_history.begin(), g_history.begin() + kHistoryCap / 2);
    g_history.push_back(kind);
    Log::Info("haptic: " + std::string(NameOf(kind)));
    if (!g_rumble) return;
    const HapticPattern p = PatternOf(kind);
    for (int i = 0; i < p.pulses; ++i) g_rumble(p.strength, p.milliseconds);
}

// An empty function turns the rumble off; Play then only logs and records.
void SetRumble(std::function<void(float, int)> rumble) { g_rumble = std::move(rumble); }
const std::vector<HapticKind>& History() { return g_history; }
void ClearHistory() { g_history.clear(); }

}  // namespace pf::Haptics
