#pragma once
// The renderer. Each frame (Render) it draws, for every camera by depth (cameras with a target
// texture first, into their textures): the sky, opaque objects
// grouped by mesh + material into instanced calls, transparent objects back to front, particles,
// trails and world texts; then the Draw2D quads by sort order, with overlay (model) cameras in
// between. The GL backend needs a current OpenGL 3.3 context; the null backend draws nothing
// and keeps the frame's records for tests. Register it after the UI system, whose Render()
// submits the quads this one draws.
#include "platform/core/Engine.h"
#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

enum class RenderBackendKind { GL, Null };

class GlRenderer;
class RenderTexture;

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(RenderBackendKind kind = RenderBackendKind::Null);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem& Current();
    static RenderSystem* CurrentOrNull();

    void Render() override;

    RenderBackendKind Kind() const { return kind_; }
    // Where the screen goes in the window's drawable: the letterboxed 9:16 rect. Bars are black.
    void SetOutput(int drawableWidth, int drawableHeight, int x, int y, int width, int height);
    // Multisampling of the screen (GL only): with samples > 0 the screen is drawn into a
    // multisampled buffer and resolved into the window each frame; 0 draws into the window.
    void SetScreenSamples(int samples) { screenSamples_ = samples; }
    // The samples the screen was last drawn with (0: straight into the window).
    int ScreenSamples() const;
    // RGBA of the whole drawable, top row first (GL only; empty for the null backend).
    std::vector<uint8_t> ReadPixels(int& width, int& height);
    // RGBA of a render texture as its camera last drew it, top row first (GL only; empty before
    // the first frame that drew into it and for the null backend).
    std::vector<uint8_t> ReadPixels(const RenderTexture& target, int& width, int& height);
    // Lets go at once of the GPU copies of meshes, textures and render textures that no one holds
    // any more (the renderer also does this every few seconds by itself).
    void ReleaseUnused();
    // Render textures that have their GPU framebuffer now (0 for the null backend).
    int GpuRenderTargets() const;

    const RenderFrame& LastFrame() const { return frame_; }
    int LastDrawCalls() const { return frame_.DrawCalls(); }

private:
    void BuildFrame();
    void AddPass(const Camera& camera);
    void AddQuads(size_t& next, int upToOrder, bool bounded);

    RenderBackendKind kind_;
    std::unique_ptr<GlRenderer> gl_;
    RenderFrame frame_;
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int outX_ = 0, outY_ = 0, outWidth_ = 0, outHeight_ = 0;
    bool outputSet_ = false;
    int screenSamples_ = 0;
};

}  // namespace pf
