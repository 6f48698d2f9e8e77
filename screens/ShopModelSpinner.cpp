#include "screens/ShopModelSpinner.h"

#include "platform/core/Time.h"
#include "runner/PlayerInput.h"

#include <algorithm>

void ShopModelSpinner::OnDrag(const pf::PointerEvent& e) {
    targetRotY += e.delta.x * PlayerInput::pixelToSideMoveRatio * kDegreesPerSideUnit;
}

void ShopModelSpinner::OnUpdate() {
    // Real time: the shops are browsed over a paused or slowed game too.
    const float t = std::clamp(pf::Time().unscaledDeltaTime * rotSpeed, 0.f, 1.f);
    curRotY += (targetRotY - curRotY) * t;
    if (modelHolder) modelHolder->SetRotation(pf::EulerToQuat(pf::Vec3(0.f, curRotY, 0.f)));
}
