#pragma once
// The OpenGL backend of RenderSystem: OpenGL 3.3 core on the desktop (through libepoxy), OpenGL
// ES 3.0 / WebGL 2 in the browser, with the same calls and shaders. Executes a RenderFrame in the
// current context. Meshes and textures upload on first use and again when their version
// changes; render textures get a framebuffer (colour texture + depth buffer) the first time a
// camera draws into them and again after a resize. GPU copies of meshes, textures and render
// textures that died are released every few seconds. Only calls that OpenGL ES 3.0 has too.
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf {

class RenderTexture;

// The shading language the shaders are compiled in. The bodies are shared; only the header
// (version line, ES's precisions) differs.
enum class GlslDialect { Desktop330, Es300 };

// From the context's GL_VERSION string: ES and WebGL contexts speak GLSL ES.
GlslDialect DialectForVersion(const char* glVersion);
std::string ShaderHeader(GlslDialect dialect);

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False without a usable context (logged). The dialect follows the context unless given
    // (a desktop context that also takes GLSL ES can draw with the browser's shaders).
    bool Init(std::optional<GlslDialect> dialect = std::nullopt);
    bool Ready() const;
    GlslDialect Dialect() const;
    void Execute(const RenderFrame& frame, const RenderSettings& settings, int drawableWidth, int drawableHeight,
                 int outX, int outY, int outWidth, int outHeight);
    std::vector<uint8_t> ReadPixels(int width, int height);  // top row first
    std::vector<uint8_t> ReadPixels(const RenderTexture& target, int& width, int& height);  // top row first
    // Samples per pixel of the screen: above 0 it is drawn into a multisampled buffer resolved
    // into the window each frame (the window itself has none); 0 draws into the window.
    void SetScreenSamples(int samples);
    int ScreenSamples() const;  // what the driver gave (0 before the first frame or when refused)
    void Sweep();  // releases the GPU copies of what died now
    int RenderTargetCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
