#pragma once
// How a mesh's surface looks. One material is shared by many renderers (through the shared
// pointer), and objects sharing mesh and material are drawn together in one instanced call.
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>

namespace pf {

class Texture;

class Material {
public:
    static std::shared_ptr<Material> Create(const Vec4& color = Vec4(1.f), bool lit = true);

    Vec4 color{1.f};                    // multiplied with the texture and the vertex colours
    std::shared_ptr<Texture> texture;   // optional
    Vec2 textureTiling{1.f};            // texture repeats across the mesh's uv range (u, v)
    bool lit = true;                    // false: colour as is (no light), still fogged
    bool transparent = false;           // alpha blended, drawn back to front after opaque objects
    bool doubleSided = false;
    bool fog = true;
    Vec3 emission{0.f};                 // added after lighting: orbs glow a little
    float gloss = 0.25f;                // strength of the highlight, 0 = matte

    uint64_t Id() const { return id_; }

private:
    Material() = default;
    uint64_t id_ = 0;
};

}  // namespace pf
