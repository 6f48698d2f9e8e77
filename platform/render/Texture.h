#pragma once
// An RGBA8 image the renderer can draw: procedural skins, rasterised text, icons.
// Pixels stay on the CPU side; the GL backend uploads on first use and after Update().
// Rows are stored top row first; texture coordinates have (0, 0) at the image's bottom-left.
// A RenderTexture (RenderTexture.h) is a texture without CPU pixels that cameras draw into.
#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

class Texture {
public:
    static std::shared_ptr<Texture> Create(int width, int height, std::vector<uint8_t> rgba);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return rgba_; }
    void Update(std::vector<uint8_t> rgba);  // same size; bumps Version(); refused for render targets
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
    std::vector<uint8_t> rgba_;
    uint64_t version_ = 1;
    uint64_t id_ = 0;
};

}  // namespace pf
