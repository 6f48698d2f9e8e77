#pragma once
// The device's vibration service. Locally every request is logged and recorded; when the
// window backend finds a haptic device it installs a rumble that plays each kind's pattern.
// On a phone, a vendor haptics SDK plugs in as the rumble.
#include <functional>
#include <string_view>
#include <vector>

namespace pf {

enum class HapticKind { Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4, MediumImpact = 5, HeavyImpact = 6 };

struct HapticPattern {
    float strength;  // 0..1
    int milliseconds;
    int pulses;
};

namespace Haptics {
void Play(HapticKind kind);
HapticPattern PatternOf(HapticKind kind);
std::string_view NameOf(HapticKind kind);

// The device side: plays one pulse of the given strength and length.
void SetRumble(std::function<void(float strength, int milliseconds)> rumble);

// What was requested since the last Clear (tests, the debug overlay).
const std::vector<HapticKind>& History();
void ClearHistory();
}  // namespace Haptics

}  // namespace pf
