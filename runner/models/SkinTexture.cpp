/*
 * Paints ball and rider textures on the CPU. For a ball, each texel is turned into a direction on
 * the unit sphere and handed to the pattern function found by name, which answers with a colour
 * made from the look's base and accent. Noise and scattered dots come from an integer hash without
 * random state, so the same look paints the same picture each time. Riders get a plain fill with a
 * band and a label. Finished textures are cached by weak pointer under a key of their inputs, so a
 * skin lives as long as something holds it and is painted again afterwards.
 */
#include "runner/models/SkinTexture.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/TextRaster.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

namespace {

using pf::Vec2;
using pf::Vec3;

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Rises from 0 at e0 to 1 at e1 with flat ends, giving soft edges. The two edges must differ, as
// their difference is the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}
// The weight is clamped here, so callers may pass values outside 0..1. Alpha is mixed too.
Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * Clamp01(t); }
// Factors above 1 brighten. The result is clamped and alpha is left alone.
Color Shade(const Color& c, float k) { return Color(glm::clamp(Vec3(c) * k, Vec3(0.f), Vec3(1.f)), c.a); }
const Color kWhite(1.f), kBlack(0.05f, 0.05f, 0.06f, 1.f);

// Each axis has its own multiplier, so swapped coordinates land on different values. The unsigned
// casts let negative cells wrap in a defined way. Changing a constant changes every skin that uses
// noise or scattered points.
uint32_t Hash(int x, int y, int z) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ uint32_t(z) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
// Keeps 24 bits, which a float holds exactly; both 0 and 1 can come out.
float Hash01(int x, int y, int z) { return float(Hash(x, y, z) & 0xffffffu) / float(0xffffff); }

// Adds layers of noise, each half as strong and about twice as fine as the one before. Dividing by
// the summed strengths (0.9375 for four layers) keeps the result in 0..1, which the patterns'
// thresholds count on. At least one octave is needed, or the division is 0 / 0.
float Fbm(const Vec3& p, int octaves = 4) {
    float sum = 0.f, amp = 0.5f, norm = 0.f;
    Vec3 q = p;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(q);
        norm += amp;
        amp *= 0.5f;
        // The odd scale and the shift keep the layers' grid cells from lining up.
        q = q * 2.03f + Vec3(17.1f, 3.7f, 9.2f);
    }
    return sum / norm;
}

// Deterministic points on the unit sphere (stars, bubbles, sprinkles).
std::vector<Vec3> ScatterPoints(int count, uint32_t seed) {
    std::vector<Vec3> points;
    points.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // An even spread of height together with an even spread of angle covers a sphere evenly;
        // an even spread of latitude would crowd the poles. The height goes into y, the axis the
        // patterns use as up.
        const float z = 2.f * Hash01(i, int(seed), 1) - 1.f;
        const float a = kTwoPi * Hash01(i, int(seed), 2);
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        points.emplace_back(r * std::cos(a), z, r * std::sin(a));
    }
    return points;
}

// Angle around the y axis, moved from atan2's -π..π to 0..2π. +X is 0, +Z is π/2 and -Z is 3π/2.
// It jumps at +X, so a pattern that uses it needs a whole number of repeats per turn to close
// there.
float Phi(const Vec3& d) {
    float phi = std::atan2(d.z, d.x);
    return phi < 0.f ? phi + kTwoPi : phi;
}

// Angle between two unit directions, in radians.
float AngleTo(const Vec3& a, const Vec3& b) { return std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f)); }

// --- the patterns ---------------------------------------------------------------------------
// Each paints one texel from the direction it covers.
using Painter = std::function<Color(const Vec3& d, const BallLook& look)>;

Color Plain(const Vec3& d, const BallLook& l) {
    // Full strength up to 0.015 from the equator, gone at 0.03.
    const float seam = 1.f - Smooth(0.015f, 0.03f, std::abs(d.y));
    return Mix(l.base, l.accent, 0.7f * seam);
}

Color Waves(const Vec3& d, const BallLook& l) {
    const float phi = Phi(d);
    // The inner sine bends the level bands. Its 3 waves per turn are a whole number, so the bands
    // meet where the angle wraps.
    const float wave = std::sin(d.y * 14.f + 2.2f * std::sin(phi * 3.f + d.y * 4.f));
    const Color deep = Mix(Shade(l.base, 0.7f), l.base, 0.5f + 0.5f * d.y);
    return Mix(deep, l.accent, Smooth(0.5f, 0.75f, wave));
}

Color Rock(const Vec3& d, const BallLook& l) {
    const float n = Fbm(d * 3.f);
    const Color c = Mix(l.accent, l.base, Smooth(0.3f, 0.7f, n));
    // Cracks run where a second noise passes through 0.5, which traces thin winding lines. The
    // shift by 7 keeps them independent of the colour patches.
    const float crack = 1.f - Smooth(0.f, 0.035f, std::abs(Fbm(d * 5.f + Vec3(7.f)) - 0.5f));
    return Mix(c, Shade(l.accent, 0.55f), crack);
}

Color Potion(const Vec3& d, const BallLook& l) {
    static const std::vector<Vec3> bubbles = ScatterPoints(40, 11);
    // The liquid's edge waves between heights 0.09 and 0.21, five times around. Above it the
    // colour is returned at once, so bubbles show only below.
    const float surface = 0.15f + 0.06f * std::sin(Phi(d) * 5.f);
    if (d.y > surface) return Mix(l.base, kWhite, 0.6f + 0.25f * d.y);
    Color c = Mix(Shade(l.base, 0.75f), l.base, 0.5f + 0.5f * d.y);
    // Bubble radii cycle through 0.05, 0.08 and 0.11 radians by index.
    for (size_t i = 0; i < bubbles.size(); ++i)
        if (AngleTo(d, bubbles[i]) < 0.05f + 0.06f * float(i % 3) * 0.5f) c = Mix(c, l.accent, 0.85f);
    return c;
}

Color Dissolve(const Vec3& d, const BallLook& l) {
    const float n = Fbm(d * 4.f);
    if (n < 0.42f) return l.accent;
    // A narrow glowing rim between the eaten part and the whole part. It starts yellow at 0.42 and
    // has reached the base colour at 0.47, so only its inner edge is sharp.
    if (n < 0.47f) return Mix(Color(1.f, 0.85f, 0.3f, 1.f), l.base, Smooth(0.42f, 0.47f, n));
    return l.base;
}

Color Water(const Vec3& d, const BallLook& l) {
    const float n = Fbm(d * 5.f + Vec3(2.f));
    // Bright lines where the noise is near 0.5, fading out 0.08 away from it.
    const float caustic = 1.f - Smooth(0.f, 0.08f, std::abs(n - 0.5f));
    return Mix(Mix(Shade(l.base, 0.85f), l.base, 0.5f + 0.5f * d.y), l.accent, 0.8f * caustic);
}

Color Stars(const Vec3& d, const BallLook& l) {
    static const std::vector<Vec3> stars = ScatterPoints(220, 23);
    const float nebula = Fbm(d * 2.5f);
    Color c = Mix(l.base, Color(0.45f, 0.2f, 0.6f, 1.f), Smooth(0.5f, 0.8f, nebula) * 0.7f);
    // Four star sizes, from 0.012 to 0.032 radians. Every texel is tested against all 220 stars,
    // so the count bears directly on painting time.
    for (size_t i = 0; i < stars.size(); ++i) {
        const float size = 0.012f + 0.02f * float(i % 4) / 3.f;
        const float a = AngleTo(d, stars[i]);
        // Full accent at the centre, falling to a weight of 0.4 at the rim.
        if (a < size) c = Mix(c, l.accent, 1.f - a / size * 0.6f);
    }
    return c;
}

Color Pearl(const Vec3& d, const BallLook& l) {
    // A slow wave across all three axes; with the factor below, the accent takes at most 45
    // percent.
    const float t = 0.5f + 0.5f * std::sin(d.y * 6.f + d.x * 3.f + d.z * 2.f);
    return Mix(l.base, l.accent, 0.45f * t);
}

Color Lava(const Vec3& d, const BallLook& l) {
    const float n = Fbm(d * 4.f);
    // The same crack method as the rock, with lines twice as wide. A finer noise darkens the crust
    // between them.
    const float crack = 1.f - Smooth(0.f, 0.07f, std::abs(n - 0.5f));
    return Mix(Shade(l.base, 0.55f + 0.4f * Fbm(d * 8.f)), l.accent, crack);
}

Color Space(const Vec3& d, const BallLook& l) {
    // Noise shifts the height before the sine, which makes the level bands waver. The sine repeats
    // every 2 units of t, so a band returns about every 0.4 of height.
    const float t = d.y * 5.f + 0.9f * Fbm(d * 3.f);
    const float band = 0.5f + 0.5f * std::sin(t * kPi);
    return Mix(l.base, l.accent, Smooth(0.3f, 0.9f, band));
}

Color Disco(const Vec3& d, const BallLook& l) {
    const Vec2 uv = SphereUv(d);
    const float fu = uv.x * 32.f, fv = uv.y * 16.f;
    // Distance to the nearest tile edge, as a fraction of a tile: 0 on the edge and 0.5 in the
    // middle.
    const float grout = std::min(std::min(fu - std::floor(fu), std::ceil(fu) - fu),
                                 std::min(fv - std::floor(fv), std::ceil(fv) - fv));
    // Hashes the whole tile number, so a tile has one brightness throughout. Squaring it below
    // leaves few bright tiles: 0.5 becomes 0.25.
    const float shine = Hash01(int(fu), int(fv), 5);
    const Color tile = Mix(Shade(l.base, 0.7f), l.accent, shine * shine);
    return grout < 0.08f ? Shade(l.base, 0.4f) : tile;
}

// The seam of a baseball: the classic two-lobed curve on the sphere.
const std::vector<Vec3>& BaseballSeam() {
    // Built once, on first use. The line is only a row of points, so their spacing must stay small
    // beside the 0.012 radius it is drawn with, or it would break into dots.
    static const std::vector<Vec3> seam = [] {
        std::vector<Vec3> points;
        for (int i = 0; i < 480; ++i) {
            const float t = kTwoPi * float(i) / 480.f;
            const Vec3 p(std::cos(t) + 0.45f * std::cos(3.f * t), 1.2f * std::sin(2.f * t),
                         std::sin(t) - 0.45f * std::sin(3.f * t));
            points.push_back(glm::normalize(p));
        }
        return points;
    }();
    return seam;
}

float NearestAngle(const Vec3& d, const std::vector<Vec3>& points) {
    // π is the largest possible angle, so it is also the answer for an empty list.
    float best = kPi;
    for (const Vec3& p : points) best = std::min(best, AngleTo(d, p));
    return best;
}

Color Baseball(const Vec3& d, const BallLook& l) {
    const float a = NearestAngle(d, BaseballSeam());
    // Two rows of stitches either side of the seam line.
    if (a > 0.035f && a < 0.06f && std::fmod(Phi(d) * 40.f + d.y * 40.f, 2.f) < 1.f) return l.accent;
    // The seam line itself is a darker accent. Between it and the stitches, from 0.012 to 0.035,
    // the leather shows.
    if (a < 0.012f) return Shade(l.accent, 0.8f);
    return Mix(l.base, Color(0.93f, 0.92f, 0.88f, 1.f), Fbm(d * 12.f) * 0.5f);
}

Color Basketball(const Vec3& d, const BallLook& l) {
    // Brightness varies between 0.85 and 1.15. At this fine scale two octaves are used, which
    // halves the noise work per texel.
    const float pebble = 0.85f + 0.3f * Fbm(d * 30.f, 2);
    const float w = 0.022f;
    // The equator, one circle through the poles, and a smaller circle on each side at x = ±0.72.
    const bool line = std::abs(d.y) < w || std::abs(d.x) < w || std::abs(std::abs(d.x) - 0.72f) < w;
    return line ? l.accent : Shade(l.base, pebble);
}

Color Donut(const Vec3& d, const BallLook& l) {
    static const std::vector<Vec3> sprinkles = ScatterPoints(160, 41);
    static const std::array<Color, 4> colors{Color(1.f, 1.f, 1.f, 1.f), Color(0.3f, 0.75f, 1.f, 1.f),
                                             Color(1.f, 0.9f, 0.3f, 1.f), Color(0.5f, 0.9f, 0.4f, 1.f)};
    // The icing's lower edge waves between heights -0.13 and 0.03, seven times around.
    const float edge = -0.05f + 0.08f * std::sin(Phi(d) * 7.f);
    if (d.y < edge) return Shade(l.base, 0.85f + 0.25f * Fbm(d * 6.f));
    // A sprinkle whose centre is below the edge here is skipped, so none sits on bare dough.
    // Colours go by index, 40 sprinkles to each of the four.
    for (size_t i = 0; i < sprinkles.size(); ++i)
        if (sprinkles[i].y > edge && AngleTo(d, sprinkles[i]) < 0.03f) return colors[i % colors.size()];
    return l.accent;
}

Color Bowling(const Vec3& d, const BallLook& l) {
    // Three directions close together above the +Z side; normalizing makes the angle test below
    // valid.
    static const std::array<Vec3, 3> holes{glm::normalize(Vec3(-0.12f, 0.55f, 0.83f)),
                                           glm::normalize(Vec3(0.12f, 0.55f, 0.83f)),
                                           glm::normalize(Vec3(0.f, 0.3f, 0.95f))};
    for (const Vec3& h : holes)
        if (AngleTo(d, h) < 0.09f) return kBlack;
    // Moving the noise sample by a sine of the height draws the blotches out into swirls.
    const float swirl = Fbm(d * 3.f + Vec3(std::sin(d.y * 4.f)));
    return Mix(l.base, l.accent, Smooth(0.5f, 0.75f, swirl));
}

Color Can(const Vec3& d, const BallLook& l) {
    // One sine wave per turn makes the white band look tilted; it is 0.18 of height thick.
    const float wave = 0.25f * std::sin(Phi(d) + 0.6f);
    if (d.y > wave + 0.09f) return l.accent;
    if (d.y < wave - 0.09f) return l.base;
    return kWhite;
}

Color Plastic(const Vec3& d, const BallLook& l) {
    // Eight segments, an even number, so the two colours still alternate where the angle wraps.
    // The caps are white, hiding the points where the segments meet.
    const int segment = int(Phi(d) / kTwoPi * 8.f);
    if (std::abs(d.y) > 0.93f) return kWhite;
    return segment % 2 ? l.accent : l.base;
}

Color Beach(const Vec3& d, const BallLook& l) {
    const std::array<Color, 6> panels{l.base, l.accent, Color(0.95f, 0.25f, 0.25f, 1.f),
                                      Color(1.f, 0.85f, 0.2f, 1.f), Color(0.3f, 0.8f, 0.35f, 1.f),
                                      Color(1.f, 0.55f, 0.15f, 1.f)};
    if (std::abs(d.y) > 0.9f) return kWhite;
    // The remainder keeps the index valid: an angle just below 0 can round up to a full turn,
    // giving 6, which becomes panel 0.
    return panels[size_t(Phi(d) / kTwoPi * 6.f) % panels.size()];
}

// Pool balls: 1–8 solid, 9–15 a band on white; a white disc for the number front and back.
Color Pool(const Vec3& d, const BallLook& l) {
    const Vec3 front(0.f, 0.f, 1.f);
    // Tested before the band so the disc lies over it, in the accent colour. The digits are
    // stamped later by PaintBallSkin at these same two spots.
    if (AngleTo(d, front) < 0.42f || AngleTo(d, -front) < 0.42f) return l.accent;
    if (l.number >= 9 && std::abs(d.y) > 0.5f) return kWhite;
    return l.base;
}

Color Melon(const Vec3& d, const BallLook& l) {
    // Nine stripes per turn, bent by height and roughened by noise. The noise depends on the
    // direction and not on the angle, so it adds no break at the wrap.
    const float s = std::sin(Phi(d) * 9.f + 0.7f * std::sin(d.y * 7.f) + 0.4f * Fbm(d * 6.f));
    return Mix(l.accent, l.base, Smooth(0.1f, 0.3f, s));
}

// A truncated icosahedron: 12 pentagon centres (icosahedron vertices) and 20 hexagon centres.
struct FootballFaces {
    std::vector<Vec3> pentagons, hexagons;
};
const FootballFaces& Football() {
    static const FootballFaces faces = [] {
        FootballFaces f;
        // The golden ratio: the points (±1, ±g, 0) and their two rotations of the axes are the
        // corners of a regular icosahedron.
        const float g = (1.f + std::sqrt(5.f)) * 0.5f;
        const float v[12][3] = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                                {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
        for (const auto& p : v) f.pentagons.push_back(glm::normalize(Vec3(p[0], p[1], p[2])));
        // Hexagon centres: the centres of the icosahedron's faces (triples of mutually near vertices).
        const float edge = glm::length(f.pentagons[0] - f.pentagons[1]) * 1.01f;
        // Ordering a < b < c visits each triple once, so each face gives one centre. The first two
        // corners are neighbours, so their distance is the edge length; the extra 1 percent
        // absorbs rounding.
        for (size_t a = 0; a < 12; ++a)
            for (size_t b = a + 1; b < 12; ++b)
                for (size_t c = b + 1; c < 12; ++c)
                    if (glm::length(f.pentagons[a] - f.pentagons[b]) < edge &&
                        glm::length(f.pentagons[a] - f.pentagons[c]) < edge &&
                        glm::length(f.pentagons[b] - f.pentagons[c]) < edge)
                        f.hexagons.push_back(glm::normalize(f.pentagons[a] + f.pentagons[b] + f.pentagons[c]));
        return f;
    }();
    return faces;
}

// Colours by the nearest centre, so the faces are the regions closest to each one. A seam is where
// the two nearest centres are almost equally far away.
Color FootballPattern(const Vec3& d, const BallLook& l) {
    const FootballFaces& f = Football();
    float best = kPi, second = kPi;
    bool bestIsPentagon = false;
    const auto consider = [&](const Vec3& c, bool pentagon) {
        const float a = AngleTo(d, c);
        if (a < best) {
            // The old best must move to second before it is replaced, or the seam test would
            // compare against the wrong centre.
            second = best;
            best = a;
            bestIsPentagon = pentagon;
        } else if (a < second) {
            second = a;
        }
    };
    for (const Vec3& c : f.pentagons) consider(c, true);
    for (const Vec3& c : f.hexagons) consider(c, false);
    if (second - best < 0.025f) return Color(0.55f, 0.55f, 0.58f, 1.f);  // seams
    return bestIsPentagon ? l.accent : l.base;
}

Color Special(const Vec3& d, const BallLook& l) {
    // Two turns of the sine per circle, twisted by height, give two spiral arms that join at the
    // wrap.
    const float t = Phi(d) * 2.f + d.y * 8.f;
    return Mix(l.base, l.accent, Smooth(-0.2f, 0.2f, std::sin(t)));
}

Color Porcelain(const Vec3& d, const BallLook& l) {
    // Two rings in each half, the one nearer the pole being thinner.
    if (std::abs(std::abs(d.y) - 0.6f) < 0.025f || std::abs(std::abs(d.y) - 0.68f) < 0.012f) return l.accent;
    // Eight flowers on the equator, about 0.785 radians apart, so regions of radius 0.3 don't
    // overlap.
    for (int k = 0; k < 8; ++k) {
        const float a = kTwoPi * float(k) / 8.f;
        const Vec3 centre(std::cos(a), 0.f, std::sin(a));
        const float r = AngleTo(d, centre);
        if (r < 0.3f) {
            // A five-petal flower in the tangent plane around the centre.
            const Vec3 t1 = glm::normalize(glm::cross(centre, Vec3(0.f, 1.f, 0.f)));
            // The cosine of five times this angle makes five petals. The outline runs from 0.22 at
            // a petal's tip to 0.022 between petals, and the round centre of 0.05 fills those
            // gaps.
            const float petal = std::atan2(glm::dot(d, Vec3(0.f, 1.f, 0.f)), glm::dot(d, t1));
            if (r < 0.05f || r < 0.22f * (0.55f + 0.45f * std::cos(5.f * petal))) return l.accent;
        }
    }
    return l.base;
}

Color Ornate(const Vec3& d, const BallLook& l) {
    const float phi = Phi(d);
    // The product is near 0 when either sine is, so the lace is a net of 16 lines from pole to
    // pole crossed by level rings.
    const float lace = std::abs(std::sin(phi * 8.f) * std::sin(d.y * 10.f));
    if (lace < 0.08f || std::abs(std::abs(d.y) - 0.45f) < 0.02f) return l.accent;
    return Shade(l.base, 0.9f + 0.2f * Fbm(d * 10.f, 2));
}

// The one table of patterns: the names list and the painting both read it. "plain" must stay in
// it, as it is the fallback and at() throws on a missing key.
const std::map<std::string, Painter>& Painters() {
    static const std::map<std::string, Painter> painters{
        {"plain", Plain},       {"waves", Waves},         {"rock", Rock},       {"potion", Potion},
        {"dissolve", Dissolve}, {"water", Water},         {"stars", Stars},     {"pearl", Pearl},
        {"lava", Lava},         {"space", Space},         {"disco", Disco},     {"baseball", Baseball},
        {"basketball", Basketball}, {"donut", Donut},     {"bowling", Bowling}, {"can", Can},
        {"plastic", Plastic},   {"beach", Beach},         {"pool", Pool},       {"melon", Melon},
        {"football", FootballPattern}, {"special", Special}, {"porcelain", Porcelain}, {"ornate", Ornate},
    };
    return painters;
}

// An unwatched headless run shows no pixels: its skins are one texel of the main colour, made
// in no time, under keys of their own so a watched run in the same process still paints.
bool SkinsUnseen() { return pf::App::SkipsUnseenWork(); }
std::shared_ptr<pf::Texture> UnseenSkin(const Color& c) {
    // Adding 0.5 rounds to the nearest step instead of cutting off.
    const auto byte = [](float v) { return uint8_t(Clamp01(v) * 255.f + 0.5f); };
    return pf::Texture::Create(1, 1, {byte(c.r), byte(c.g), byte(c.b), 255});
}

std::string HexOf(const Color& c) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02x%02x%02x%02x", int(Clamp01(c.r) * 255.f + 0.5f),
                  int(Clamp01(c.g) * 255.f + 0.5f), int(Clamp01(c.b) * 255.f + 0.5f), int(Clamp01(c.a) * 255.f + 0.5f));
    return buffer;
}

}  // namespace

// --- SkinImage --------------------------------------------------------------------------------

SkinImage::SkinImage(int width, int height, const Color& fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), rgba_(size_t(width_) * size_t(height_) * 4u) {
    // Both sides were raised to at least 1 above, so the wrap in Set can't divide by zero.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Set(x, y, fill);
}

Color SkinImage::Get(int x, int y) const {
    // The second remainder handles negative x: -1 in a width of 128 gives 127. Columns wrap
    // because the picture closes around the body, while rows stop at the edge.
    x = ((x % width_) + width_) % width_;
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4u];
    return Color(p[0], p[1], p[2], p[3]) / 255.f;
}

void SkinImage::Set(int x, int y, const Color& c) {
    x = ((x % width_) + width_) % width_;
    // Rows outside are dropped here, whereas Get clamps them; clamping a write would smear onto
    // the edge row.
    if (y < 0 || y >= height_) return;
    uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4u];
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(Clamp01(c[i]) * 255.f + 0.5f);
}

void SkinImage::Blend(int x, int y, const Color& c, float amount) {
    // Checked before the read, as Get would answer for an outside row with the edge row's colour.
    if (y < 0 || y >= height_ || amount <= 0.f) return;
    const Color under = Get(x, y);
    // Alpha only grows, so painting over a solid texel can't make it see-through.
    Set(x, y, Color(Vec3(Mix(under, c, amount)), std::max(under.a, Clamp01(amount) * c.a)));
}

// u and v name the centre of the text, and height is a share of the image's height. The width
// follows from the rendered text's proportions times aspect, which makes up for the stretch on the
// model.
void SkinImage::StampText(const std::string& text, float u, float v, float height, const Color& color, float aspect,
                          const Color& outline, float outlineWidth) {
    // Without a text renderer the skin simply stays unlabelled.
    if (text.empty() || !pf::TextRaster::Available()) return;
    pf::TextStyle style;
    // Rendered at one fixed size and then scaled to fit; the outline is given as a share of that
    // size.
    style.size = 96.f;
    style.bold = true;
    style.color = color;
    style.outline = outlineWidth * style.size;
    style.outlineColor = outline;
    const pf::RasterText raster = pf::TextRaster::Render(text, style);
    if (!raster.texture || raster.width <= 0 || raster.height <= 0) return;
    const std::vector<uint8_t>& src = raster.texture->Pixels();
    const int srcW = raster.texture->Width(), srcH = raster.texture->Height();
    const float targetH = height * float(height_);
    const float targetW = targetH * float(raster.width) / float(raster.height) * aspect;
    const float x0 = u * float(width_) - targetW * 0.5f;
    // For a 128-row image with v = 0.62 and height 0.34, the text is 43.52 rows tall and starts at
    // 26.88, so rows 26 to 70 are visited.
    const float y0 = (1.f - v) * float(height_) - targetH * 0.5f;  // rows run top down
    for (int ty = int(std::floor(y0)); ty < int(std::ceil(y0 + targetH)); ++ty)
        for (int tx = int(std::floor(x0)); tx < int(std::ceil(x0 + targetW)); ++tx) {
            // Looks up the source at the texel's centre. Rounding outwards above can visit texels
            // whose centre is outside the text, and the next line skips those.
            const float fx = (float(tx) + 0.5f - x0) / targetW, fy = (float(ty) + 0.5f - y0) / targetH;
            if (fx < 0.f || fx >= 1.f || fy < 0.f || fy >= 1.f) continue;
            // The smaller value keeps the index inside the texture even if it is narrower than the
            // stated text width.
            const int sx = std::min(int(fx * float(raster.width)), srcW - 1);
            const int sy = std::min(int(fy * float(raster.height)), srcH - 1);
            const uint8_t* p = &src[(size_t(sy) * size_t(srcW) + size_t(sx)) * 4u];
            if (p[3] == 0) continue;
            // The glyph's alpha goes in as the blend amount and the colour as opaque, so coverage
            // counts once. A tx outside the image wraps round to the other side.
            Blend(tx, ty, Color(p[0], p[1], p[2], 255.f) / 255.f, float(p[3]) / 255.f);
        }
}

std::shared_ptr<pf::Texture> SkinImage::ToTexture() const& { return pf::Texture::Create(width_, height_, rgba_); }
// Taken for a temporary or a moved image: the pixel buffer is handed on instead of copied, so the
// image must not be used afterwards.
std::shared_ptr<pf::Texture> SkinImage::ToTexture() && { return pf::Texture::Create(width_, height_, std::move(rgba_)); }

// --- sphere layout ----------------------------------------------------------------------------

pf::Vec3 SphereDirection(int x, int y, int width, int height) {
    // The half aims at the texel's centre, so column 0 and the last column lie equally far from
    // the wrap.
    const float u = (float(x) + 0.5f) / float(width);
    const float v = 1.f - (float(y) + 0.5f) / float(height);
    const float phi = kTwoPi * u;
    // Height is linear in v, so rows are equal slices of height, not of latitude. In an image of
    // two rows, row 0 has v = 0.75 and a height of 0.5.
    const float cy = std::clamp(2.f * v - 1.f, -1.f, 1.f);
    // The radius of the circle at this height, which makes the result unit length; max guards the
    // root against rounding below 0.
    const float s = std::sqrt(std::max(0.f, 1.f - cy * cy));
    return Vec3(s * std::cos(phi), cy, s * std::sin(phi));
}

pf::Vec2 SphereUv(const pf::Vec3& direction) {
    // The inverse of SphereDirection for unit directions, so both must keep the same layout.
    return Vec2(Phi(direction) / kTwoPi, Clamp01(0.5f + 0.5f * direction.y));
}

float ValueNoise(const pf::Vec3& p) {
    // Floor rather than a plain cast, so cells stay regular below zero: -0.3 falls in cell -1 with
    // t = 0.7.
    const Vec3 f = glm::floor(p);
    const Vec3 t = p - f;
    // Eases the blend so its slope is 0 at the cell borders; plain weights would show creases
    // along the grid.
    const Vec3 w = t * t * (Vec3(3.f) - 2.f * t);
    const int x = int(f.x), y = int(f.y), z = int(f.z);
    float c[2][2][2];
    // Hashed values at the cell's eight corners. Neighbouring cells hash shared corners alike, so
    // the noise is continuous, and blending keeps it in 0..1.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) c[i][j][k] = Hash01(x + i, y + j, z + k);
    const auto lerp = [](float a, float b, float s) { return a + (b - a) * s; };
    const float x00 = lerp(c[0][0][0], c[1][0][0], w.x), x10 = lerp(c[0][1][0], c[1][1][0], w.x);
    const float x01 = lerp(c[0][0][1], c[1][0][1], w.x), x11 = lerp(c[0][1][1], c[1][1][1], w.x);
    return lerp(lerp(x00, x10, w.y), lerp(x01, x11, w.y), w.z);
}

// --- balls ------------------------------------------------------------------------------------

const std::vector<std::string>& BallPatternNames() {
    // Taken from the painter table, so a new pattern is listed without a change here; the map
    // gives the names in sorted order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, painter] : Painters()) out.push_back(name);
        return out;
    }();
    return names;
}

SkinImage PaintBallSkin(const BallLook& look, int width, int height) {
    SkinImage image(width, height);
    const auto it = Painters().find(look.pattern);
    if (it == Painters().end()) {
        static std::once_flag warned;
        // Only the first unknown name in a run is logged; later ones are painted plain in silence.
        std::call_once(warned, [&] { pf::Log::Warning("ball skin: unknown pattern '" + look.pattern + "', painted plain"); });
    }
    const Painter& paint = it != Painters().end() ? it->second : Painters().at("plain");
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Color c = paint(SphereDirection(x, y, width, height), look);
            // Mixing and scaling carry the look's alpha along, so it is forced to solid here.
            c.a = 1.f;
            image.Set(x, y, c);
        }
    if (look.pattern == "pool" && look.number > 0) {
        // The sphere's strips are π/2 times wider than tall at the equator: squeeze the digits.
        const float aspect = 2.f / kPi;
        // A quarter and three quarters round are +Z and -Z, the centres of Pool's discs, and v =
        // 0.5 is the equator.
        for (const float u : {0.25f, 0.75f})
            image.StampText(std::to_string(look.number), u, 0.5f, 0.3f, kBlack, aspect);
    }
    return image;
}

std::shared_ptr<pf::Texture> BallSkin(const BallLook& look) {
    // Held while some ball shows it: a long run meets every ball, and a skin is quick to paint again.
    static std::unordered_map<std::string, std::weak_ptr<pf::Texture>> cache;
    const bool unseen = SkinsUnseen();
    // Holds each field of the look that the painters read. A painter that comes to use another
    // field needs it added here, or different looks would share a skin.
    const std::string key = look.pattern + "|" + HexOf(look.base) + "|" + HexOf(look.accent) + "|" +
                            std::to_string(look.number) + (unseen ? "|unseen" : "");
    // A new key makes an empty entry whose lock fails, so a first request and one for a skin that
    // has gone take the same path.
    std::weak_ptr<pf::Texture>& kept = cache[key];
    if (std::shared_ptr<pf::Texture> texture = kept.lock()) return texture;
    std::shared_ptr<pf::Texture> texture = unseen ? UnseenSkin(look.base) : PaintBallSkin(look).ToTexture();
    kept = texture;
    return texture;
}

// --- riders -----------------------------------------------------------------------------------

std::shared_ptr<pf::Texture> RiderBodySkin(const CharacterLook& look) {
    static std::unordered_map<std::string, std::weak_ptr<pf::Texture>> cache;  // as the ball skins
    const bool unseen = SkinsUnseen();
    const std::string key = look.label + "|" + HexOf(look.body) + "|" + HexOf(look.accent) + (unseen ? "|unseen" : "");
    std::weak_ptr<pf::Texture>& kept = cache[key];
    if (std::shared_ptr<pf::Texture> texture = kept.lock()) return texture;
    if (unseen) {
        std::shared_ptr<pf::Texture> texture = UnseenSkin(look.body);
        kept = texture;
        return texture;
    }
    constexpr int kSize = 128;
    SkinImage image(kSize, kSize, look.body);
    for (int y = 0; y < kSize; ++y) {
        const float v = 1.f - (float(y) + 0.5f) / float(kSize);
        // In 128 rows this is rows 81 to 89, below the label, which ends at row 70.
        if (v > 0.3f && v < 0.37f)
            for (int x = 0; x < kSize; ++x) image.Set(x, y, look.accent);
    }
    // The capsule body is about 2.2 times wider around than tall per texel: squeeze the label.
    for (const float u : {0.25f, 0.75f})
        image.StampText(look.label, u, 0.62f, 0.34f, kWhite, 0.45f, Color(0.1f, 0.08f, 0.16f, 1.f), 0.08f);
    // The move picks the overload that hands over the pixels; the image is not touched again.
    std::shared_ptr<pf::Texture> texture = std::move(image).ToTexture();
    kept = texture;
    return texture;
}
