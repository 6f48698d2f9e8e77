/*
 * Reports the start and end of runs, with a checkpoint event added for some levels. The plain
 * event goes out on each call; the checkpoint goes out once per index, as remembered in a list the
 * caller owns.
 */
#include "towerun/TowerunAnalytics.h"

#include "monetization/AnalyticsManager.h"

#include <algorithm>

namespace TowerunAnalytics {

std::optional<std::string> CheckPointLabel(int index) {
    if (index >= 0 && index <= 9) return "0" + std::to_string(index);
    // From 10 up only multiples of 5 have a label: 7 gives "07", 10 gives "10" and 12 gives none.
    if (index % 5 == 0) return std::to_string(index);
    return std::nullopt;
}

namespace {

// True the first time `index` is seen in `seen` (which then holds it).
bool FirstTime(int index, std::vector<int>& seen) {
    if (std::find(seen.begin(), seen.end(), index) != seen.end()) return false;
    seen.push_back(index);
    return true;
}

}  // namespace

void SendStart(int index, std::vector<int>& started) {
    AnalyticsManager::g_game_start_1(std::to_string(index));
    // The index is recorded even when it has no label.
    if (FirstTime(index, started))
        if (const auto label = CheckPointLabel(index)) AnalyticsManager::level_check_point_start_1(*label);
}

void SendEnd(int index, bool win, std::vector<int>* ended) {
    AnalyticsManager::g_game_end_1(std::to_string(index), win ? "win" : "lose");
    // The order of the tests matters: a lost run is not recorded, so a later win still sends the
    // checkpoint. A null list turns checkpoints off.
    if (win && ended && FirstTime(index, *ended))
        if (const auto label = CheckPointLabel(index)) AnalyticsManager::level_check_point_end_1(*label);
}

}  // namespace TowerunAnalytics
