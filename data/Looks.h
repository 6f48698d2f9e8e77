#pragma once
// Plain look records read from the content files. The models, sprites and trails made from them
// are built by the render and UI code through the builder slots of GameConfigSO.
#include "platform/core/Transform.h"

#include <string>

using Color = pf::Vec4;  // linear 0..1 RGBA

// A rider character: a rounded figure in two colours, a label on its body and an optional prop.
struct CharacterLook {
    std::string label;  // the letter, or a short tag for the named characters
    Color body{1.f};
    Color accent{1.f};
    std::string prop;   // "" for none
};

// A ball skin drawn with a procedural texture.
struct BallLook {
    std::string pattern;  // the texture recipe: "plain", "waves", "stars", "pool", ...
    Color base{1.f};
    Color accent{1.f};
    int number = 0;       // pool balls show it; 0 for none
};

// How a model sits in a shop preview.
struct DisplayPose {
    float scale = 1.f;
    pf::Vec3 euler{0.f};   // degrees
    pf::Vec3 offset{0.f};
};

// A flat icon or button background: a rounded tile with an optional glyph.
struct IconLook {
    std::string glyph;  // "" for a plain tile
    Color color{1.f};       // the glyph
    Color background{1.f};  // the tile
};

struct TrailLook {
    Color color{1.f};
    float width = 0.5f;  // world units at the head
    float time = 0.3f;   // seconds a point stays
};
