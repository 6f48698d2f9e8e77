#pragma once
// How the main mode's track and world look, read from content/track_look.json: the road's colours
// and cross-section, and one sky, fog and light theme per BackgroundColor.
#include "data/Looks.h"
#include "base/Enums.h"

#include <string>
#include <string_view>
#include <vector>

struct RoadLook {
    Color surface{0.85f, 0.82f, 0.78f, 1.f};
    Color raised{0.76f, 0.73f, 0.69f, 1.f};   // sub-roads: a shade darker
    Color rail{1.f};
    Color centreLine{0.93f, 0.91f, 0.88f, 1.f};
    Color side{0.7f, 0.67f, 0.62f, 1.f};      // the road's flanks and underside
    float halfWidth = 4.1f;    // the ball steers ±2.85 and is at most 1.1 wide either side
    float railWidth = 0.3f;
    float railHeight = 0.35f;
    float depth = 0.8f;
    float subRoadHalfWidth = 2.5f;
};

struct BackgroundTheme {
    BackgroundColor id = BackgroundColor::Bright;
    pf::Vec3 skyTop{0.36f, 0.66f, 0.96f};
    pf::Vec3 skyHorizon{0.76f, 0.93f, 0.99f};
    pf::Vec3 skyBottom{0.62f, 0.80f, 0.90f};
    pf::Vec3 fogColor{0.76f, 0.93f, 0.99f};
    float fogStart = 45.f;
    float fogEnd = 160.f;
    pf::Vec3 ambient{0.52f, 0.56f, 0.64f};
    pf::Vec3 lightColor{1.f, 0.97f, 0.92f};
    float lightIntensity = 1.f;
    pf::Vec3 lightEuler{50.f, -30.f, 0.f};  // the light shines along this rotation's forward
};

class TrackLook {
public:
    static constexpr const char* kFileName = "track_look.json";

    RoadLook road;
    std::vector<BackgroundTheme> themes;  // one per BackgroundColor, in its order

    // False with one message naming the file, the field and what was expected; nothing changes then.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(std::string_view text, const std::string& fileName, std::string& error);

    // The theme of that id (the first theme for an id the file lacks, which loading refuses).
    const BackgroundTheme& Theme(BackgroundColor id) const;
};

// Sky, fog and ambient of the theme into the render settings, its colour and direction into the
// scene's main light (when there is one).
void ApplyTheme(const BackgroundTheme& theme);
