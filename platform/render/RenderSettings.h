#pragma once
// Global look of the world: sky gradient, linear fog and the ambient light. Scenes set them
// while they build; the defaults are the bright daytime theme.
#include "platform/core/Transform.h"

namespace pf {

struct RenderSettings {
    Vec3 skyTop{0.36f, 0.66f, 0.96f};
    Vec3 skyHorizon{0.76f, 0.93f, 0.99f};
    Vec3 skyBottom{0.62f, 0.80f, 0.90f};
    bool fog = true;
    Vec3 fogColor{0.76f, 0.93f, 0.99f};
    float fogStart = 30.f;
    float fogEnd = 90.f;
    Vec3 ambient{0.52f, 0.56f, 0.64f};

    static RenderSettings& Current();
    static void Reset();  // back to the defaults
};

}  // namespace pf
