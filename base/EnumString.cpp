/*
 * Splits an identifier at its capitals in one pass, then trims.
 */
#include "base/EnumString.h"

std::string EnumString::ToFormattedText(std::string_view name) {
    std::string text;
    // Worst case: all capitals, two characters each.
    text.reserve(name.size() * 2);
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z') text += ' ';
        text += c;
    }
    // "DeepOcean" is " Deep Ocean" by now.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}
