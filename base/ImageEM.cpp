/*
 * Writes the alpha in place, testing for NaN first because std::clamp would pass it through.
 */
#include "base/ImageEM.h"

#include <algorithm>
#include <cmath>

namespace Norvik::ExtensionMethod {

void ImageEM::ChangeAlpha(pf::Image* image, float alpha) {
    image->color.a = std::isnan(alpha) ? 0.f : std::clamp(alpha, 0.f, 1.f);
}

}  // namespace Norvik::ExtensionMethod
