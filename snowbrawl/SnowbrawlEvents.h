#pragma once
// The Snowbrawl analytics moments and their first-time checkpoints in the saved record
// (levelCheckPointStart_2 / levelCheckPointEnd_2).
#include <optional>
#include <string>

struct GameData;

namespace SnowbrawlEvents {

// The checkpoint label of a level index: "0" + index below 10, the plain index for a multiple of
// 5 from 10 on; no checkpoint event for other indices.
std::optional<std::string> CheckpointLabel(int index);
// g_game_start_2, and level_check_point_start_2 the first time this index starts.
void GameStart(GameData& data);
// On a win, level_check_point_end_2 the first time this index ends.
void GameEnd(GameData& data, bool win);

}  // namespace SnowbrawlEvents
