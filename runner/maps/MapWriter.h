#pragma once
// Writes level maps in the form MapLoader reads: one JSON object, one list entry per line.
// Every float is written as its shortest decimal form, so a map reads back exactly.
#include "runner/maps/MapRecord.h"

#include <filesystem>
#include <string>

std::string MapToJson(const MapRecord& map);
// Writes through a temporary file and a rename, so a failed write leaves the old file whole.
bool SaveMapFile(const std::filesystem::path& file, const MapRecord& map, std::string* error = nullptr);
