#pragma once
// The arena's touch input: the drag from where the finger went down, as a walking direction on
// the ground (screen x along world x, screen y along world z) and as the raw pixel vector. Read
// lazily once per frame, so every reader of a frame sees the same values. Gestures that begin on
// a screen's button belong to the button.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class InputHandler : public pf::Behaviour {
public:
    static inline pf::Vec3 move{0.f};      // unit walking direction, or zero
    static inline pf::Vec2 mouseDir{0.f};  // pixels; keeps its last value after release
    static inline pf::Vec2 mouseDownPos{0.f};

    static pf::Vec3 GetMove();
    static pf::Vec2 GetMouseDir();
    static bool IsTouchDown();      // pressed this frame
    static bool IsTouching();       // held
    static bool IsTouchReleased();  // released this frame
    // Forgets everything (a new scene).
    static void Clear();

protected:
    void OnCreate() override { Clear(); }
    void OnUpdate() override { GetMove(); }

private:
    static void Refresh();
};
