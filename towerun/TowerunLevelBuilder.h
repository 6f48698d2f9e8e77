#pragma once
// Turns Towerun level records into level templates, as an editor would have made them: the level
// object with its MapInstance (road waypoints, last road point), the road surface, the raised
// stretches, and every piece with its look and trigger. The level storage holds one per level.
#include "data/AssetRecords.h"
#include "platform/core/Template.h"
#include "towerun/levels/TowerunLevelRecord.h"

#include <memory>
#include <vector>

class MapInstance;

pf::Template<MapInstance> TowerunLevelTemplate(std::shared_ptr<const TowerunLevelRecord> level, int index);
LevelStorageSO BuildTowerunLevelStorage(const std::vector<TowerunLevelRecord>& levels);

// The record a built level came from (null for a level made another way).
const TowerunLevelRecord* RecordOf(const MapInstance* level);

// One piece's object under `parent` at the record's pose (the builder's own pieces and tests).
pf::GameObject* BuildTowerunPiece(const TowerunPieceData& piece, pf::Transform* parent);
