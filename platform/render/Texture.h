#pragma once
// An RGBA8 image the renderer can draw: procedural skins, rasterised text, icons.
// Pixels stay on the CPU side; the GL backend uploads on first use and after Update(). A texture
// that can make its pixels again (SetRemake: rasterised text) lets the GL backend drop the CPU
// copy once uploaded; Pixels() makes them again for whoever asks next.
// Rows are stored top row first; texture coordinates have (0, 0) at the image's bottom-left.
// A RenderTexture (RenderTexture.h) is a texture without CPU pixels that cameras draw into.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pf {

class Texture {
public:
    static std::shared_ptr<Texture> Create(int width, int height, std::vector<uint8_t> rgba);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const;  // game thread only: may remake dropped pixels
    void Update(std::vector<uint8_t> rgba);  // same size; bumps Version(); refused for render targets
    // `remake` gives the same pixels as now, whenever called; Update() forgets it.
    void SetRemake(std::function<std::vector<uint8_t>()> remake);
    // Lets go of the CPU pixels when they can be made again (false, and kept, otherwise).
    bool DropPixels();
    bool PixelsHeld() const { return !rgba_.empty(); }
    uint64_t Version() const { return version_; }
    uint64_t Id() const { return id_; }
    bool repeat = true;   // wrap mode for meshes; UI and text use clamp
    bool smooth = true;   // linear filtering
    bool IsRenderTarget() const { return renderTarget_; }

protected:
    Texture() = default;
    static uint64_t NextId();
    bool renderTarget_ = false;
    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> rgba_;
    std::function<std::vector<uint8_t>()> remake_;
    uint64_t version_ = 1;
    uint64_t id_ = 0;
};

}  // namespace pf
