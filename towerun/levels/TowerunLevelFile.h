#pragma once
// The JSON form of Towerun levels. A malformed level gives one message naming the file, the field
// (a path such as pieces[3].wallHeight) and what was expected; nothing throws.
#include "towerun/levels/TowerunLevelRecord.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TowerunLevelLoad {
    TowerunLevelRecord level;
    std::string error;
    bool Ok() const { return error.empty(); }
};

TowerunLevelLoad ParseTowerunLevel(std::string_view json, std::string_view source);
TowerunLevelLoad LoadTowerunLevelFile(const std::filesystem::path& file);
std::string WriteTowerunLevel(const TowerunLevelRecord& level);

struct TowerunLevelList {
    std::vector<TowerunLevelRecord> levels;      // level index = position
    std::vector<std::filesystem::path> files;
    std::string error;                           // the first problem; levels are then empty
    bool Ok() const { return error.empty(); }
};

// Every *.json of `folder` in file-name order. An empty folder is not an error here; the game's
// content loading refuses it (a Towerun scene needs at least one level).
TowerunLevelList LoadTowerunLevelList(const std::filesystem::path& folder);
