/*
 * Loads and checks the level list before it writes levelStorage, so either failure, a bad record
 * or an empty folder, returns a message and leaves the earlier levels in place.
 */
#include "towerun/TowerunContent.h"

#include "towerun/TowerunLevelBuilder.h"
#include "towerun/levels/TowerunLevelFile.h"

#include <filesystem>

bool TowerunContent::Load(const std::string& contentDir, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(contentDir) / kLevelsDir;
    TowerunLevelList list = LoadTowerunLevelList(folder);
    if (!list.Ok()) {
        error = list.error;
        return false;
    }
    if (list.levels.empty()) {
        error = folder.string() + ": expected Towerun levels (*.json), found none";
        return false;
    }
    levelStorage = BuildTowerunLevelStorage(list.levels);
    return true;
}
