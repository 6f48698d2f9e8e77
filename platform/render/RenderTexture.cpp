/*
 * Keeps the CPU-side record of a camera's target, its size, id and version; no GL call is made
 * here, and a refused size leaves an existing texture untouched.
 */
#include "platform/render/RenderTexture.h"

#include "platform/core/Log.h"

#include <string>

namespace pf {
namespace {

bool SizeFits(int width, int height, const char* what) {
    if (width >= 1 && height >= 1 && width <= RenderTexture::kMaxSize && height <= RenderTexture::kMaxSize) return true;
    Log::Error(std::string("render texture: ") + what + " " + std::to_string(width) + "x" + std::to_string(height) +
               " is outside 1.." + std::to_string(RenderTexture::kMaxSize) + " on a side");
    return false;
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    if (!SizeFits(width, height, "size")) return nullptr;
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<RenderTexture> t(new RenderTexture());
    t->renderTarget_ = true;
    t->width_ = width;
    t->height_ = height;
    t->id_ = NextId();
    t->repeat = false;
    return t;
}

bool RenderTexture::Resize(int width, int height) {
    // Asking for the current size succeeds without moving version_, so repeating the call each
    // frame does not count as a change.
    if (width == width_ && height == height_) return true;
    if (!SizeFits(width, height, "new size")) return false;
    width_ = width;
    height_ = height;
    ++version_;
    return true;
}

}  // namespace pf
