#pragma once
// Procedural skins for the ball and rider models. Ball skins are painted per direction on the unit
// sphere and stored in the sphere mesh's layout (u around the y axis from +X towards +Z, v linear
// in height), so the patterns have no seam and no pinching at the poles.
#include "data/Looks.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf {
class Texture;
}

// An RGBA8 canvas painted on the CPU; rows top first, as Texture keeps them.
class SkinImage {
public:
    SkinImage(int width, int height, const Color& fill = Color(1.f));

    int Width() const { return width_; }
    int Height() const { return height_; }
    Color Get(int x, int y) const;
    void Set(int x, int y, const Color& c);
    // Alpha-blends `c` over the pixel by `amount` (0..1).
    void Blend(int x, int y, const Color& c, float amount);
    // Stamps `text` in the heavy face, its centre at (u, v) of the texture, `height` a fraction
    // of the image height; the horizontal size is scaled by `aspect` (sphere strips are stretched).
    // Nothing happens when no font is available (the skin keeps its colours).
    void StampText(const std::string& text, float u, float v, float height, const Color& color,
                   float aspect = 1.f, const Color& outline = Color(0.f), float outlineWidth = 0.f);
    std::shared_ptr<pf::Texture> ToTexture() const&;
    std::shared_ptr<pf::Texture> ToTexture() &&;  // hands its pixels over

private:
    int width_, height_;
    std::vector<uint8_t> rgba_;
};

// The direction on the unit sphere that texel (x, y) of a sphere skin of that size covers.
pf::Vec3 SphereDirection(int x, int y, int width, int height);
// The texture coordinates of a direction on the unit sphere.
pf::Vec2 SphereUv(const pf::Vec3& direction);

// The skin of a ball look (cached per look content while held: the same look returns the same texture).
// Unknown pattern names paint the base colour with an accent band and log once.
std::shared_ptr<pf::Texture> BallSkin(const BallLook& look);
// Paints a ball skin without the cache (tests compare patterns).
SkinImage PaintBallSkin(const BallLook& look, int width = 256, int height = 128);
// The pattern names BallSkin knows.
const std::vector<std::string>& BallPatternNames();

// A rider's body skin: the body colour with an accent belt and the label on front and back.
std::shared_ptr<pf::Texture> RiderBodySkin(const CharacterLook& look);

// Smooth value noise in 0..1 over 3D space (deterministic).
float ValueNoise(const pf::Vec3& p);
