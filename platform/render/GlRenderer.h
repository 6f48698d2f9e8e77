#pragma once
// The OpenGL 3.3 core backend of RenderSystem (through libepoxy). Executes a RenderFrame in the
// current context. Meshes and textures upload on first use and again when their version
// changes; render textures get a framebuffer (colour texture + depth buffer) the first time a
// camera draws into them and again after a resize. GPU copies of meshes, textures and render
// textures that died are released every few seconds. Only calls that OpenGL ES 3.0 has too.
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

class RenderTexture;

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
    std::vector<uint8_t> ReadPixels(const RenderTexture& target, int& width, int& height);  // top row first
    void Sweep();  // releases the GPU copies of what died now
    int RenderTargetCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
