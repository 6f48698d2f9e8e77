#pragma once
// The Towerun events the screens send: run start and end, and the check-points of the first start
// and first win of a level index (index 0..9 as "0" + index, later indices only on multiples of 5).
#include <optional>
#include <string>
#include <vector>

namespace TowerunAnalytics {

// The check-point label of `index`, or none for an index that sends no check-point.
std::optional<std::string> CheckPointLabel(int index);
// g_game_start_1, then level_check_point_start_1 the first time `index` starts (recorded in `started`).
void SendStart(int index, std::vector<int>& started);
// g_game_end_1 with "win" or "lose"; a win's first time adds level_check_point_end_1 (in `ended`).
void SendEnd(int index, bool win, std::vector<int>* ended);

}  // namespace TowerunAnalytics
