#pragma once
// Reads level maps from their JSON files. A malformed map gives one message naming the file, the
// field (a JSON path such as mapObjectDatas[3].position) and what was expected; nothing throws.
#include "runner/maps/MapRecord.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct MapLoadResult {
    MapRecord map;
    std::string error;   // empty when the map was read
    bool Ok() const { return error.empty(); }
};

// `source` names the text in the message (a file name).
MapLoadResult ParseMap(std::string_view json, std::string_view source);
MapLoadResult LoadMapFile(const std::filesystem::path& file);

struct MapListResult {
    std::vector<MapRecord> maps;                 // index in this list = map index
    std::vector<std::filesystem::path> files;    // the file of each map
    std::string error;                           // the first problem; maps are then empty
    bool Ok() const { return error.empty(); }
};

// Every *.json file of `folder` in file-name order (map_000.json, map_001.json, ...).
MapListResult LoadMapList(const std::filesystem::path& folder);
// The map files LoadMapList reads, in the same order.
std::vector<std::filesystem::path> ListMapFiles(const std::filesystem::path& folder, std::string* error = nullptr);
