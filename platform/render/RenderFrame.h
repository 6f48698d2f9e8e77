#pragma once
// One frame as the renderer built it: camera passes and draw records in execution order, with
// the vertex and instance data they point into. The GL backend executes it; the null backend
// keeps it for tests to read (what was drawn, how many calls, in which order).
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

class Mesh;
class Material;
class RenderTexture;
class Texture;

enum class DrawKind { Pass, Sky, Mesh, Sprites, Quads2D };
enum class SpriteSource { Particles, Trail, WorldText };

struct CameraPass {
    const Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> target;     // null: the screen
    int x = 0, y = 0, width = 0, height = 0;   // pixels of the screen, or of the target
    Mat4 view{1.f}, projection{1.f};
    Vec3 position{0.f};
    CameraClear clear = CameraClear::Sky;
    Vec4 clearColor{0.f};
    bool overlay = false;
};

struct DrawRecord {
    DrawKind kind = DrawKind::Mesh;
    int pass = -1;                  // index into RenderFrame::passes; -1 for screen space
    uint64_t meshId = 0, materialId = 0, textureId = 0;
    int instanceCount = 0;          // Mesh
    int quadCount = 0;              // Sprites, Quads2D
    bool transparent = false;
    SpriteSource source = SpriteSource::Particles;
    bool additive = false;
    bool depthTest = true;
    bool fog = true;
    uint32_t first = 0;             // first instance (Mesh) or first vertex (Sprites, Quads2D)
    int sortOrder = 0;              // Quads2D
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture> texture;
};

struct MeshInstance {
    Mat4 model{1.f};
    Vec4 normal0{0.f}, normal1{0.f}, normal2{0.f};  // inverse-transpose of the model's 3×3
};

struct SpriteVertex {
    Vec3 position{0.f};
    Vec2 uv{0.f};
    Vec4 color{1.f};
};

// A Draw2D vertex: `local` is the pixel offset from the quad's centre before rotation, so the
// fragment shader can shape (round, circle, ring) and anti-alias in pixels.
struct QuadVertex {
    Vec2 position{0.f};
    Vec2 local{0.f};
    Vec2 halfSize{0.f};
    Vec2 shape{0.f};      // radius, thickness
    Vec4 color{1.f};
    Vec2 uv{0.f};
    Vec4 clip{0.f};
    float kind = 0.f;     // Shape2D as a number
};

struct FrameLight {
    Vec3 direction{0.f, -1.f, 0.f};
    Vec3 color{0.f};      // colour × intensity; black without a light
};

struct RenderFrame {
    int screenWidth = 0, screenHeight = 0;
    std::vector<CameraPass> passes;
    std::vector<DrawRecord> draws;
    std::vector<MeshInstance> instances;
    std::vector<SpriteVertex> sprites;   // 4 per quad
    std::vector<QuadVertex> quads;       // 4 per quad
    FrameLight light;

    int DrawCalls() const;
    int Count(DrawKind kind) const;
    void Clear();   // keeps capacity
};

}  // namespace pf
