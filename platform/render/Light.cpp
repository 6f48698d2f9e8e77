/*
 * Registers each light in RenderList for exactly its own lifetime, so Main() can walk that list
 * and return the first light that passes IsActive().
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"

namespace pf {

Light::Light() { RenderList<Light>::Add(this, renderListSlot_); }
Light::~Light() { RenderList<Light>::Remove(renderListSlot_); }

bool Light::IsActive() const { return enabled && Owner() && !IsDestroyPending() && Owner()->ActiveInHierarchy(); }

Vec3 Light::Direction() const { return GetTransform()->Forward(); }

Light* Light::Main() {
    for (Light* l : All())
        if (l->IsActive()) return l;
    return nullptr;
}

}  // namespace pf
