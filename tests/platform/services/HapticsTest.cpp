/*
 * Plays the seven haptic kinds with a recording rumble callback in place, then compares the
 * history, the log and the pulses with the patterns.
 */
#include "platform/core/Log.h"
#include "platform/services/Haptics.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

TEST(Haptics, EveryKindIsLoggedRecordedAndRumbled) {
    std::vector<std::pair<float, int>> pulses;
    // The callback holds a reference to the local vector, so it has to be removed before this test
    // returns.
    Haptics::SetRumble([&](float s, int ms) { pulses.emplace_back(s, ms); });
    Haptics::ClearHistory();
    LogCapture log;
    for (int k = 0; k <= 6; ++k) Haptics::Play(HapticKind(k));
    EXPECT_EQ(Haptics::History().size(), 7u);
    EXPECT_TRUE(log.Contains("haptic: light impact"));
    EXPECT_TRUE(log.Contains("haptic: failure"));
    // The total is summed from the patterns themselves, so a changed pulse count needs no edit
    // here.
    int expected = 0;
    for (int k = 0; k <= 6; ++k) expected += Haptics::PatternOf(HapticKind(k)).pulses;
    EXPECT_EQ(int(pulses.size()), expected);
    // Heavier impacts are stronger.
    EXPECT_LT(Haptics::PatternOf(HapticKind::LightImpact).strength, Haptics::PatternOf(HapticKind::MediumImpact).strength);
    EXPECT_LT(Haptics::PatternOf(HapticKind::MediumImpact).strength, Haptics::PatternOf(HapticKind::HeavyImpact).strength);
    Haptics::SetRumble(nullptr);
}

}  // namespace
}  // namespace pf
