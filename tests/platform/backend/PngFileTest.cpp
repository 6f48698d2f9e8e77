// Screenshots written by our PNG writer read back, pixel for pixel, through SDL_image.
#include "platform/backend/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace pf {
namespace {

// Writes a generated picture with WritePng, loads it through an independent decoder and compares
// every pixel, then checks that impossible requests fail with a message. Picture supplies the same
// bytes on every run, and TempFile puts the process id in the name so that runs side by side do
// not share a file.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("numroll-png-") + std::to_string(::getpid()) + "-" + name);
}

// Flat areas, gradients both ways and noise: every filter has rows it wins on.
std::vector<uint8_t> Picture(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Unsigned arithmetic wraps, and the fixed start value makes the noise repeatable.
            noise = noise * 1664525u + 1013904223u;
            // With h = 41 the bands begin at rows 0, 10, 20 and 30.
            if (y < h / 4) { p[0] = 30; p[1] = 200; p[2] = 90; }
            else if (y < h / 2) { p[0] = uint8_t(x * 3); p[1] = uint8_t(y); p[2] = uint8_t(x + y); }
            else if (y < 3 * h / 4) { p[0] = uint8_t(y * 5); p[1] = uint8_t(255 - y); p[2] = 7; }
            else { p[0] = uint8_t(noise >> 24); p[1] = uint8_t(noise >> 16); p[2] = uint8_t(noise >> 8); }
            p[3] = uint8_t(x);  // alpha is not kept: screenshots are opaque
        }
    return rgba;
}

TEST(PngFile, ReadsBackAsTheSamePixels) {
    const int w = 73, h = 41;  // odd sizes: no row is a multiple of anything
    const std::vector<uint8_t> rgba = Picture(w, h);
    const std::filesystem::path path = TempFile("same.png");
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), w, h, rgba.data(), error)) << error;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // The decoder may choose another layout; converting fixes the byte order to R, G, B, A.
    SDL_Surface* got = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->w, w);
    ASSERT_EQ(got->h, h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Rows of a surface may be padded, so they are stepped by pitch, not by width.
            const uint8_t* b = static_cast<const uint8_t*>(got->pixels) + y * got->pitch + x * 4;
            // Adds at most one per pixel. The source alpha is x, at most 72 here, so a written
            // alpha would be noticed.
            wrong += a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || b[3] != 255;
        }
    SDL_FreeSurface(got);
    std::filesystem::remove(path);
    EXPECT_EQ(wrong, 0);
}

TEST(PngFile, AFolderThatIsNotThereIsAnErrorAndNoFile) {
    const std::vector<uint8_t> rgba = Picture(4, 4);
    const std::filesystem::path path = TempFile("missing") / "x.png";
    std::string error;
    EXPECT_FALSE(WritePng(path.string(), 4, 4, rgba.data(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    // A width of zero is refused too.
    EXPECT_FALSE(WritePng(TempFile("empty.png").string(), 0, 4, rgba.data(), error));
}

}  // namespace
}  // namespace pf
