/*
 * Each getter goes through Refresh, which polls the pointer on the first call of a frame and
 * leaves the stored values alone on later ones. The flags and vectors are static, so all readers
 * share one state and Clear resets it for everyone.
 */
#include "snowbrawl/InputHandler.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

#include <glm/geometric.hpp>

namespace {

// Stands for "no frame read yet", so the first Refresh after start or Clear polls the pointer.
uint64_t g_frame = ~0ull;
bool g_down = false, g_held = false, g_up = false;

}  // namespace

void InputHandler::Refresh() {
    const uint64_t frame = pf::Time().frameCount;
    if (frame == g_frame) return;
    g_frame = frame;
    // A gesture on a button of the screens (settings) is not a walk, and its release no throw.
    const bool onUi = pf::ui::IsPointerOverUi();
    g_down = !onUi && pf::Input::GetPointerDown();
    g_held = !onUi && pf::Input::GetPointer();
    g_up = !onUi && pf::Input::GetPointerUp();
    if (g_down) mouseDownPos = pf::Input::PointerPosition();
    if (g_held) {
        mouseDir = pf::Input::PointerPosition() - mouseDownPos;
        const pf::Vec3 ground(mouseDir.x, 0.f, mouseDir.y);
        // A zero vector cannot be normalized, so a finger that has not moved gives no direction. A
        // drag of (30, 40) pixels becomes (0.6, 0, 0.8).
        move = glm::dot(ground, ground) > 0.f ? glm::normalize(ground) : pf::Vec3(0.f);
    } else {
        move = pf::Vec3(0.f);
    }
}

pf::Vec3 InputHandler::GetMove() {
    Refresh();
    return move;
}

pf::Vec2 InputHandler::GetMouseDir() {
    Refresh();
    return mouseDir;
}

bool InputHandler::IsTouchDown() {
    Refresh();
    return g_down;
}

bool InputHandler::IsTouching() {
    Refresh();
    return g_held;
}

bool InputHandler::IsTouchReleased() {
    Refresh();
    return g_up;
}

void InputHandler::Clear() {
    move = pf::Vec3(0.f);
    mouseDir = pf::Vec2(0.f);
    mouseDownPos = pf::Vec2(0.f);
    g_frame = ~0ull;
    g_down = g_held = g_up = false;
}
