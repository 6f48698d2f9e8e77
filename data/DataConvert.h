#pragma once
// The store adapter of the saved record: the JSON text under the key "Data".
#include "data/GameData.h"

#include <optional>
#include <string>

class DataConvert {
public:
    const std::string key = "Data";

    // The stored record; none when nothing (or an empty value) is stored or the text is unusable.
    std::optional<GameData> Load() const;
    // Stores the record's JSON and writes the store to disk.
    void Save(const GameData& data) const;
    // Stores an empty value, so the next load starts a new game.
    void DeleteData() const;
};
