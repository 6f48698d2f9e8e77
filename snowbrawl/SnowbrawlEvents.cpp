#include "snowbrawl/SnowbrawlEvents.h"

#include "data/GameData.h"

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
    if (FirstTime(data.levelCheckPointStart_2, index)) (void)CheckpointLabel(index);
}

void GameEnd(GameData& data, bool win) {
    const int index = data.snowbrawl_LevelIndex;
    if (win && FirstTime(data.levelCheckPointEnd_2, index)) (void)CheckpointLabel(index);
}

int RandomCost(int fallback) { return fallback; }

}  // namespace SnowbrawlEvents
