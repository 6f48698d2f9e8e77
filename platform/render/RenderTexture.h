#pragma once
// A texture that a camera draws into (Camera::targetTexture): colour and depth live on the GPU
// only, made on the first frame that draws into it and again after a resize. It is shown like
// any texture, by a material or a UI image, and sampled with clamped, linear filtering; its
// texture coordinates have (0, 0) at the bottom-left of the camera's picture. The null backend
// keeps no pixels: a camera with a target still adds its pass to the frame's records.
#include "platform/render/Texture.h"

namespace pf {

class RenderTexture final : public Texture {
public:
    static constexpr int kMaxSize = 4096;

    // Null (with an error logged) unless both sides are within 1..kMaxSize.
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    // A new size, within the same limits; the GPU side is made again on the next frame that
    // draws into it. False, with the old size kept, for a size out of range.
    bool Resize(int width, int height);

private:
    RenderTexture() = default;
};

}  // namespace pf
