#pragma once
// The model area of a shop: a sideways drag spins the shown model about the vertical axis, and
// the turn eases towards where the drag left it.
#include "platform/ui/UiBehaviour.h"

class ShopModelSpinner : public pf::UiBehaviour {
public:
    static constexpr float kDegreesPerSideUnit = -30.f;

    pf::Transform* modelHolder = nullptr;
    float targetRotY = 180.f;
    float curRotY = 180.f;
    float rotSpeed = 10.f;

    bool TakesDrag(pf::Vec2 /*direction*/) const override { return true; }
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const pf::PointerEvent& e) override;

protected:
    void OnUpdate() override;
};
