#pragma once
// Screen-space drawing used by the UI toolkit: shaped quads in pixels (origin bottom-left, y up),
// drawn after the 3D world in submission order, grouped by sort order. A model camera
// (Camera::overlaySortOrder) draws its 3D models over every quad of a lower or equal sort order.
#include "platform/core/Transform.h"

#include <memory>
#include <vector>

namespace pf {

class Texture;

enum class Shape2D { Rect, RoundedRect, Circle, Ring };

struct Quad2D {
    Vec2 min{0.f}, max{0.f};          // pixels
    Vec4 color{1.f};                  // multiplied with the texture
    Shape2D shape = Shape2D::Rect;
    float radius = 0.f;               // corner radius (RoundedRect), pixels
    float thickness = 0.f;            // ring width (Ring), pixels
    std::shared_ptr<Texture> texture; // optional
    Vec4 uv{0.f, 0.f, 1.f, 1.f};      // u0, v0 at the bottom-left corner, u1, v1 at the top-right
    Vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f}; // scissor: min x, min y, max x, max y (pixels)
    float rotationDegrees = 0.f;      // about the quad's centre
};

namespace Draw2D {
void Submit(int sortOrder, const Quad2D& quad);
// The quads of this frame sorted by sort order (stable within one order). The UI system clears
// the list before it submits each frame; the renderer only reads it.
const std::vector<std::pair<int, Quad2D>>& Frame();
void Clear();
}  // namespace Draw2D

}  // namespace pf
