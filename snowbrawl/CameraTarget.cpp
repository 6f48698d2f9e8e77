/*
 * Copies the player's x each update, holding y and z at zero.
 */
#include "snowbrawl/CameraTarget.h"

#include "platform/core/Transform.h"

void CameraTarget::OnUpdate() {
    if (playerPivot) GetTransform()->SetPosition(pf::Vec3(playerPivot->Position().x, 0.f, 0.f));
}
