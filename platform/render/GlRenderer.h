#pragma once
// The OpenGL 3.3 core backend of RenderSystem (through libepoxy). Executes a RenderFrame in the
// current context. Meshes and textures upload on first use and again when their version
// changes; GPU copies of meshes and textures that died are released every few seconds.
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Init();   // false without a usable context (logged)
    bool Ready() const;
    void Execute(const RenderFrame& frame, const RenderSettings& settings, int drawableWidth, int drawableHeight,
                 int outX, int outY, int outWidth, int outHeight);
    std::vector<uint8_t> ReadPixels(int width, int height);  // top row first

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
