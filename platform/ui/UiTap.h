#pragma once
// Drives UI elements through the headless backend's scripted pointer, the way a finger would:
// for tests and the autoplay bot. Needs pf_backend linked (this header only).
#include "platform/backend/HeadlessBackend.h"
#include "platform/ui/UiSystem.h"

namespace pf::ui {

// Presses the centre of `element` (layouts refreshed first), releases one frame later; runs both frames.
inline void Tap(HeadlessBackend& backend, RectTransform* element) {
    backend.Press(UiSystem::Current().ScreenPointOf(element));
    backend.Step();
    backend.Release();
    backend.Step();
}

// Presses `element` at `from` (normalised in its rect), moves `delta` pixels over `frames` frames
// and releases one frame later; runs every frame of it.
inline void DragOn(HeadlessBackend& backend, RectTransform* element, Vec2 delta, int frames,
                   Vec2 from = Vec2(0.5f)) {
    const Vec2 start = UiSystem::Current().ScreenPointOf(element, from);
    backend.Drag(start, start + delta, frames);
    backend.RunFrames(frames + 2);
}

}  // namespace pf::ui
