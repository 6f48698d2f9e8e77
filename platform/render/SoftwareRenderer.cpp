/*
 * Searches a lower-cased copy of the string for known names, so case and surrounding text do not
 * matter.
 */
#include "platform/render/SoftwareRenderer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace pf {

bool IsSoftwareRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // std::tolower is undefined for negative char values, hence the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Entries must be lower case to match the lowered copy.
    static constexpr std::string_view kNames[] = {"llvmpipe",          "softpipe", "swrast",
                                                  "software rasterizer", "swiftshader", "basic render driver",
                                                  "gdi generic"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

}  // namespace pf
