#pragma once
// Display names made from enumeration names: "DeepOcean" is shown as "Deep Ocean".
#include "base/Enums.h"

#include <string>
#include <string_view>

class EnumString {
public:
    EnumString() = delete;

    // One blank before every upper-case letter, blanks trimmed at both ends.
    static std::string ToFormattedText(std::string_view name);
    static std::string ToFormattedText(BallId id) { return ToFormattedText(ToString(id)); }
};
