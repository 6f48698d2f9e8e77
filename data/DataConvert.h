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
    // Copies stored text that could not be used as the record to a key of its own ("DataUnreadable",
    // then "DataUnreadable2"...), so the next save cannot lose it; returns that key (empty when
    // nothing was stored). The same text is kept once however often it fails to load.
    std::string SetAside() const;
};
