#pragma once
// The screen drawn into a multisampled framebuffer of the drawable's size and resolved (blitted)
// into the window's own framebuffer at the end of each frame. The window itself is made without
// multisampling, so a software rasteriser, which would pay for a multisampled visual in context
// creation, memory and every frame, can draw straight into it; a GPU gets its smooth edges here.
// Only calls that OpenGL ES 3.0 has too (a blit from multisampled renderbuffers of the same size
// and format). Needs the context current; Release before the context goes.
#include <cstdint>

namespace pf {

class MultisampledScreen {
public:
    // The framebuffer to draw this frame's screen into, made or remade for `width`×`height` with
    // `samples` (at most the driver's maximum); 0 for none asked, or when the driver refuses it
    // (logged once, never tried again): then the window is drawn into directly.
    uint32_t Prepare(int width, int height, int samples, uint32_t windowFbo);
    // Resolves the drawn screen into `windowFbo` and leaves that bound. Drops the buffer (logged,
    // direct drawing from the next frame) when the driver refuses the blit.
    void ResolveInto(uint32_t windowFbo);
    void Release();
    int Samples() const { return fbo_ ? samples_ : 0; }

private:
    void Refuse(const char* what);

    uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0, asked_ = 0;
    bool refused_ = false;
    bool checkedBlit_ = false;
};

}  // namespace pf
