#pragma once
// Text standing in the world (the number above the ball), a quad centred on its object that
// faces the camera. Rasterised through TextRaster at `resolution` pixels per line and kept until
// the text or its style changes.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderList.h"
#include "platform/render/TextRaster.h"

#include <string>

namespace pf {

class WorldText final : public Component {
public:
    WorldText();
    explicit WorldText(std::string text);
    ~WorldText() override;

    std::string text;
    float size = 1.f;                   // world height of one line
    Vec4 color{1.f};
    float outline = 4.f;                // pixels at `resolution`
    Vec4 outlineColor{0.08f, 0.1f, 0.18f, 1.f};
    bool bold = true;
    float resolution = 64.f;            // raster pixel size of the font
    bool faceCamera = true;             // false: faces along the object's forward axis
    bool enabled = true;

    // The raster of the current text; rasterises only when text or style changed.
    const RasterText& Raster();
    Vec2 WorldSize();                   // width, height in world units

    bool IsVisible() const;
    bool DrawsOnly() const override { return true; }
    static const std::vector<WorldText*>& All() { return RenderList<WorldText>::All(); }

private:
    friend class RenderList<WorldText>;
    TextStyle Style() const;
    RasterText raster_;
    std::string rasterText_;
    TextStyle rasterStyle_;
    bool rastered_ = false;
    int32_t renderListSlot_ = -1;
};

}  // namespace pf
