/*
 * Scales the pointer's horizontal travel between two frames into the shared moveDist, with a ratio
 * that OnStart derives from the screen width and the active scene.
 */
#include "runner/PlayerInput.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "base/Enums.h"

float PlayerInput::RatioFor(int screenWidth, bool towerun) {
    if (screenWidth <= 0) {
        pf::Log::Error("PlayerInput: screen width " + std::to_string(screenWidth) + " is not positive; using " +
                       std::to_string(int(kReferenceWidth)));
        screenWidth = int(kReferenceWidth);
    }
    // A 540-pixel screen gets 1080 / 540 × 0.0082 = 0.0164 units per pixel, about 0.0271 in
    // Towerun.
    const float ratio = kReferenceWidth / float(screenWidth) * kUnitsPerReferencePixel;
    return towerun ? ratio * kTowerunFactor : ratio;
}

void PlayerInput::OnStart() {
    const bool towerun = pf::Engine::Current().ActiveSceneName() == ToString(Scene::Towerun);
    pixelToSideMoveRatio = RatioFor(pf::App::ScreenWidth(), towerun);
}

void PlayerInput::OnUpdate() {
    const pf::Vec2 p = pf::Input::PointerPosition();
    if (pf::Input::GetPointerDown()) {
        // The press frame just sets the starting point, so a touch far from the last one causes no
        // sideways jump.
        lastPos = pf::Vec3(p, 0.f);
    } else if (pf::Input::GetPointer()) {
        curPos = pf::Vec3(p, 0.f);
        if (!isInputLock) moveDist = (curPos.x - lastPos.x) * pixelToSideMoveRatio;
        lastPos = curPos;
    } else if (pf::Input::GetPointerUp()) {
        moveDist = 0.f;  // locked or not: a lifted finger never keeps steering
    }
}
