#pragma once
// The stored form of the record: one JSON object, one member per field in declaration order, no
// whitespace; enumerations as integers; each dictionary as {"KeyList":[...],"ValueList":[...]};
// floats in their shortest round-trip form.
//
// Reading is forgiving, since the text comes from the device: members that name no field are
// ignored, absent fields keep their new-game values, and a member of the wrong kind is logged and
// keeps its new-game value (an enumeration value outside its enumeration counts as wrong, and in a
// dictionary only that pair is dropped). Text that is not a JSON object, or whose dataKey is not an
// integer, is no record at all.
#include "data/GameData.h"

#include <optional>
#include <string>
#include <string_view>

class GameDataJson {
public:
    GameDataJson() = delete;

    static std::string Write(const GameData& data);
    static std::optional<GameData> Read(std::string_view text);
};
