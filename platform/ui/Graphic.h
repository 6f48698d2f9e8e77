#pragma once
// Base of what a UI object draws (Image, Text). One graphic per object; it draws in hierarchy
// order (parents under children) and, when raycastTarget is set, it is what the pointer hits.
#include "platform/render/Draw2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

namespace pf {

// Everything a graphic needs to draw itself this frame; filled in by the UI system.
struct UiDrawContext {
    const RectTransform* rect = nullptr;
    glm::mat3 world{1.f};         // local reference units (about the pivot) to screen pixels
    Vec2 offset{0.f};             // screen shift of this object (a pressed button above it)
    Vec2 faceOffset{0.f};         // extra shift of the face only (this object is a pressed button)
    float alpha = 1.f;            // canvas groups above, multiplied
    Vec3 tint{1.f};               // colour multiplier (pressed or disabled button)
    Vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
    int sortOrder = 0;            // the canvas's
    float canvasScale = 1.f;      // screen pixels per reference unit
};

class Graphic : public UiBehaviour {
public:
    Vec4 color{1.f};
    bool raycastTarget = true;

    virtual void Draw(const UiDrawContext& ctx) = 0;

protected:
    // Colour after the tint and the group alpha.
    static Vec4 Shade(const UiDrawContext& ctx, Vec4 c) { return Vec4(Vec3(c) * ctx.tint, c.a * ctx.alpha); }
    // Submits `quad` covering `local` (reference units about the pivot), moved `offset` pixels on
    // screen. Fills the corners, rotation and clip; scales the quad's radius and thickness (given
    // in reference units) to pixels. Collapsed quads are dropped.
    static void Submit(const UiDrawContext& ctx, const UiRect& local, Vec2 offset, Quad2D& quad);
    // Screen bounds of `local` under the context, for clipping.
    static Vec4 ScreenBounds(const UiDrawContext& ctx, const UiRect& local, Vec2 offset);
};

}  // namespace pf
