#pragma once
// Triangle meshes made in code. Winding: for every triangle (a, b, c), cross(b - a, c - a)
// points out of the front face (clockwise as seen from the front in our left-handed frame).
// Shapes are centred on the origin; their y axis is the shape's axis where there is one.
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;   // empty: smooth normals are computed
    std::vector<Vec2> uvs;       // empty: all zero
    std::vector<Vec4> colors;    // empty: all white
    std::vector<uint32_t> indices;
};

class Mesh {
public:
    // A mesh from vertex arrays; null (with an error logged) when the arrays disagree.
    static std::shared_ptr<Mesh> Create(MeshData data);

    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.f));
    static std::shared_ptr<Mesh> RoundedBox(const Vec3& size = Vec3(1.f), float radius = 0.1f, int segments = 4);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int segments = 32);
    // `height` is the full height including both caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 24);
    // On the XZ plane facing +Y, `divisions` quads along each side.
    static std::shared_ptr<Mesh> Plane(const Vec2& size = Vec2(10.f), int divisions = 1);
    // A flat ring on the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Ring(float innerRadius = 0.4f, float outerRadius = 0.5f, int segments = 48);
    // A quad on the XY plane facing -Z (towards a camera looking along +Z): billboards, text.
    static std::shared_ptr<Mesh> Quad(const Vec2& size = Vec2(1.f));

    // Replaces the arrays (road ribbons are rebuilt); false and unchanged when they disagree.
    bool Set(MeshData data);

    const std::vector<Vec3>& Positions() const { return data_.positions; }
    const std::vector<Vec3>& Normals() const { return data_.normals; }
    const std::vector<Vec2>& Uvs() const { return data_.uvs; }
    const std::vector<Vec4>& Colors() const { return data_.colors; }
    const std::vector<uint32_t>& Indices() const { return data_.indices; }
    int VertexCount() const { return int(data_.positions.size()); }
    int TriangleCount() const { return int(data_.indices.size() / 3); }

    // Local bounds: the box and the sphere around its centre (for culling).
    Vec3 BoundsMin() const { return boundsMin_; }
    Vec3 BoundsMax() const { return boundsMax_; }
    Vec3 BoundsCenter() const { return (boundsMin_ + boundsMax_) * 0.5f; }
    float BoundsRadius() const { return boundsRadius_; }

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }  // bumped by Set(); the GL side re-uploads

private:
    Mesh() = default;
    MeshData data_;
    Vec3 boundsMin_{0.f}, boundsMax_{0.f};
    float boundsRadius_ = 0.f;
    uint64_t id_ = 0;
    uint64_t version_ = 1;
};

}  // namespace pf
