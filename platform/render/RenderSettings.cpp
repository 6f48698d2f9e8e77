/*
 * Keeps one shared settings object, built on first use and resettable.
 */
#include "platform/render/RenderSettings.h"

namespace pf {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() { Current() = RenderSettings{}; }

}  // namespace pf
