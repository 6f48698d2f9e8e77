#pragma once
// Turns a finger dragged across the screen into a sideways displacement per frame, in track units.
// The data is one set for the whole program: the states add `moveDist` to their own target side
// position, and screens lock the drag while they are up.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class PlayerInput : public pf::Behaviour {
public:
    static constexpr float kReferenceWidth = 1080.f;   // a full-width drag is the same on every screen
    static constexpr float kUnitsPerReferencePixel = 0.0082f;
    static constexpr float kTowerunFactor = 1.65f;

    // Sideways displacement requested this frame; positive is to the right.
    static inline float moveDist = 0.f;
    // While true, drags do not update moveDist (the pointer is still followed).
    static inline bool isInputLock = false;
    // Track units per screen pixel of horizontal drag.
    static inline float pixelToSideMoveRatio = kUnitsPerReferencePixel;

    // Pointer position at the previous and at the current frame, in screen pixels.
    pf::Vec3 lastPos{0.f};
    pf::Vec3 curPos{0.f};

    static void Reset() { moveDist = 0.f; }
    static void SetLockState(bool locked) { isInputLock = locked; }
    // The ratio for a screen `screenWidth` pixels wide (the Towerun scene drags farther).
    static float RatioFor(int screenWidth, bool towerun);

protected:
    void OnStart() override;
    void OnUpdate() override;
};
