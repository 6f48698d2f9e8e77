#pragma once
// One reward icon (a coin) that the spawner flies across the screen.
#include "platform/core/Component.h"
#include "platform/core/Template.h"

class FlyReward : public pf::Behaviour {
public:
    pf::Transform* cachedTransform = nullptr;  // own transform when unset
    pf::Transform* CachedTransform() const { return cachedTransform ? cachedTransform : GetTransform(); }

    // A gold coin on a screen layer: the icon the money flights use unless a scene gives another.
    static FlyReward* MoneyTemplate();

protected:
    void OnCreate() override;
};
