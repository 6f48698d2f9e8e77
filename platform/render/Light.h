#pragma once
// The directional light: it shines along its object's forward axis. The renderer uses the first
// active one; the ambient colour is in RenderSettings.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderList.h"

namespace pf {

class Light final : public Component {
public:
    Light();
    ~Light() override;

    Vec3 color{1.f, 0.97f, 0.92f};
    float intensity = 1.f;
    bool enabled = true;

    bool IsActive() const;
    Vec3 Direction() const;  // the way the light travels, world space
    static Light* Main();    // first active light, or null
    static const std::vector<Light*>& All() { return RenderList<Light>::All(); }

private:
    friend class RenderList<Light>;
    int32_t renderListSlot_ = -1;
};

}  // namespace pf
