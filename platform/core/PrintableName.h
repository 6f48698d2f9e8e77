#pragma once
// A name read from a file (a JSON key), fit to be put in a one-line message: control characters
// are written as escapes ("\n", "\u0007"), so a crafted name cannot break or forge log lines.
#include <cstdio>
#include <string>
#include <string_view>

inline std::string PrintableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", unsigned(u));
            out += code;
        } else out += c;
    }
    return out;
}
