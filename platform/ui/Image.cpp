/*
 * Draws an image in one of two ways, both ending in Graphic::Submit. A non-empty glyph is rendered
 * to a texture that is kept and reused between frames; otherwise the shape or texture is fitted,
 * cropped by fillAmount and drawn over an optional edge. Fill and edge have no effect on glyphs.
 */
#include "platform/ui/Image.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {
// Fits `aspect` (width / height) inside `r`, centred.
UiRect FitAspect(const UiRect& r, float aspect) {
    const Vec2 size = r.Size();
    // Degenerate input returns the rect unchanged and avoids dividing by zero.
    if (aspect <= 0.f || size.x <= 0.f || size.y <= 0.f) return r;
    Vec2 fit = size;
    // The tighter side decides: a 200 by 100 rect with aspect 1 becomes 100 by 100.
    if (size.x / size.y > aspect) fit.x = size.y * aspect;
    else fit.y = size.x / aspect;
    const Vec2 c = r.Center();
    return {c - fit * 0.5f, c + fit * 0.5f};
}
}  // namespace

void Image::Draw(const UiDrawContext& ctx) {
    if (!glyph.empty()) {
        DrawGlyph(ctx);
        return;
    }
    UiRect r = ctx.rect->LocalRect();
    Vec4 tex = uv;
    if (texture && preserveAspect) {
        // The aspect is that of the uv region, not the whole texture: half the width of a 512 by
        // 256 texture is square. fabs allows for flipped uvs.
        const float du = std::fabs(uv.z - uv.x), dv = std::fabs(uv.w - uv.y);
        if (dv > 0.f && texture->Height() > 0)
            r = FitAspect(r, float(texture->Width()) * du / (float(texture->Height()) * dv));
    }
    const float fill = std::clamp(fillAmount, 0.f, 1.f);
    if (fill <= 0.f) return;
    if (fill < 1.f) {
        // Rect and uv are cut by the same share, so the picture is cropped, not squeezed: 200 wide
        // at 0.25 from the left draws 50 units with the first quarter of the u range.
        const float w = r.Size().x * fill;
        const float du = (tex.z - tex.x) * fill;
        if (fillOrigin == FillOrigin::Left) {
            r.max.x = r.min.x + w;
            tex.z = tex.x + du;
        } else {
            r.min.x = r.max.x - w;
            tex.x = tex.z - du;
        }
    }

    Quad2D q;
    q.shape = shape;
    q.texture = texture;
    q.uv = tex;
    if (edgeDepth > 0.f) {
        const Vec4 edge = edgeColor.a > 0.f ? edgeColor : Vec4(Vec3(color) * 0.7f, color.a);
        q.color = Shade(ctx, edge);
        q.radius = radius;
        q.thickness = thickness;
        // The edge is the same shape moved down by edgeDepth and submitted first, so the face
        // leaves just its bottom strip visible. It does not get faceOffset, so a pressed face
        // sinks towards it.
        Submit(ctx, UiRect{r.min - Vec2(0.f, edgeDepth), r.max - Vec2(0.f, edgeDepth)}, ctx.offset, q);
        // Submit may have swapped v for a mirrored image and has scaled radius and thickness to
        // pixels, so all three are set afresh for the face.
        q.uv = tex;
    }
    q.color = Shade(ctx, color);
    q.radius = radius;
    q.thickness = thickness;
    Submit(ctx, r, ctx.offset + ctx.faceOffset, q);
}

void Image::DrawGlyph(const UiDrawContext& ctx) {
    const UiRect r = ctx.rect->LocalRect();
    // Rendered at the height it has on screen: 100 units at canvas scale 0.5 give 50 pixels. A
    // changing height therefore means a new raster.
    const int pixels = int(std::lround(r.Size().y * ctx.canvasScale));
    if (pixels <= 0) return;
    const float outline = glyphOutline * ctx.canvasScale;
    // The image's colour is not compared, because the raster is white and tinted by the quad;
    // colour changes and fades reuse it.
    if (glyph != rasterGlyph_ || pixels != rasterPixels_ || outline != rasterOutline_ || glyphBold != rasterBold_ ||
        Vec3(glyphOutlineColor) != rasterOutlineColor_) {
        rasterGlyph_ = glyph;
        rasterPixels_ = pixels;
        rasterOutline_ = outline;
        rasterBold_ = glyphBold;
        rasterOutlineColor_ = Vec3(glyphOutlineColor);
        TextStyle style;
        style.size = float(pixels);
        style.bold = glyphBold;
        style.color = Vec4(1.f);
        style.outline = outline;
        style.outlineColor = Vec4(rasterOutlineColor_, 1.f);
        glyphRaster_ = TextRaster::Available() ? TextRaster::Render(glyph, style) : RasterText{};
    }
    // The compared values were stored even if rendering gave nothing, so it is not tried again
    // until one of them changes.
    if (!glyphRaster_.texture || glyphRaster_.width <= 0 || glyphRaster_.height <= 0) return;
    // Raster pixels back to reference units, then fitted into the rect when it is larger.
    const Vec2 natural = Vec2(float(glyphRaster_.width), float(glyphRaster_.height)) / ctx.canvasScale;
    // Only the ratio of the natural size is used, so the glyph grows or shrinks to fit the rect.
    UiRect box = FitAspect(r, natural.x / natural.y);
    Quad2D q;
    q.texture = glyphRaster_.texture;
    q.color = Shade(ctx, color);
    Submit(ctx, box, ctx.offset + ctx.faceOffset, q);
}

}  // namespace pf
