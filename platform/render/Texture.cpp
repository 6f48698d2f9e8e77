/*
 * Builds RGBA images whose CPU copy can be dropped and made again on demand. One size check guards
 * creation, updates and remade pixels, so a wrong buffer never replaces a good image. An empty
 * pixel buffer is the mark of dropped pixels, which the next read refills through the remake
 * function.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"

#include <atomic>
#include <string>

namespace pf {
namespace {
// Starts at 1, so 0 stays the id of a texture not yet given one.
std::atomic<uint64_t> g_nextTextureId{1};

bool SizeMatches(int width, int height, size_t bytes) {
    // The sign tests come first because a negative int cast to size_t turns huge; 2x3 needs 24
    // bytes.
    return width > 0 && height > 0 && bytes == size_t(width) * size_t(height) * 4u;
}
}  // namespace

uint64_t Texture::NextId() { return g_nextTextureId.fetch_add(1); }

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<uint8_t> rgba) {
    if (!SizeMatches(width, height, rgba.size())) {
        Log::Error("texture: " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                   std::to_string(size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0) * 4u) +
                   " bytes of RGBA, got " + std::to_string(rgba.size()));
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    t->rgba_ = std::move(rgba);
    t->id_ = NextId();
    return t;
}

void Texture::Update(std::vector<uint8_t> rgba) {
    if (renderTarget_) {
        Log::Error("texture " + std::to_string(id_) + ": a render target gets its pixels from its camera; update ignored");
        return;
    }
    if (!SizeMatches(width_, height_, rgba.size())) {
        Log::Error("texture " + std::to_string(id_) + ": update with " + std::to_string(rgba.size()) +
                   " bytes ignored, the " + std::to_string(width_) + "x" + std::to_string(height_) +
                   " image keeps its pixels");
        return;
    }
    rgba_ = std::move(rgba);
    // The old function would bring back the replaced image after a drop.
    remake_ = nullptr;
    ++version_;
}

const std::vector<uint8_t>& Texture::Pixels() const {
    if (rgba_.empty() && remake_) {
        rgba_ = remake_();
        if (!SizeMatches(width_, height_, rgba_.size())) {
            Log::Error("texture " + std::to_string(id_) + ": its pixels came back the wrong size");
            // Transparent black of the right size keeps readers in bounds, and being non-empty,
            // stops further remakes.
            rgba_.assign(size_t(width_) * size_t(height_) * 4u, 0);
        }
    }
    return rgba_;
}

void Texture::SetRemake(std::function<std::vector<uint8_t>()> remake) { remake_ = std::move(remake); }

bool Texture::DropPixels() {
    if (!remake_ || renderTarget_) return false;
    // Swapping frees the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(rgba_);
    return true;
}

}  // namespace pf
