#include "snowbrawl/SnowbrawlEvents.h"

#include "data/GameData.h"
#include "monetization/AnalyticsManager.h"

#include <algorithm>

namespace SnowbrawlEvents {
namespace {

// Adds `index` to `seen` when it is new; true then.
bool FirstTime(std::vector<int>& seen, int index) {
    if (std::find(seen.begin(), seen.end(), index) != seen.end()) return false;
    seen.push_back(index);
    return true;
}

}  // namespace

std::optional<std::string> CheckpointLabel(int index) {
    if (index >= 0 && index < 10) return "0" + std::to_string(index);
    if (index % 5 == 0) return std::to_string(index);
    return std::nullopt;
}

void GameStart(GameData& data) {
    const int index = data.snowbrawl_LevelIndex;
    AnalyticsManager::g_game_start_2(std::to_string(index));
    if (FirstTime(data.levelCheckPointStart_2, index))
        if (const auto label = CheckpointLabel(index)) AnalyticsManager::level_check_point_start_2(*label);
}

void GameEnd(GameData& data, bool win) {
    // The analytics wrapper has no g_game_end_2 event (its event table lists none), so only the
    // first-time checkpoint of a win is sent.
    const int index = data.snowbrawl_LevelIndex;
    if (win && FirstTime(data.levelCheckPointEnd_2, index))
        if (const auto label = CheckpointLabel(index)) AnalyticsManager::level_check_point_end_2(*label);
}

}  // namespace SnowbrawlEvents
