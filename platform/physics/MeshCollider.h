#pragma once
// A triangle mesh for static level geometry (floors, ramps). Static only: under a Rigidbody it
// logs an error and takes no part. Triangles are index triples into the vertex list.
#include "platform/physics/Collider.h"

#include <memory>
#include <vector>

namespace pf {

struct TriangleMesh;

class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    ~MeshCollider() override;

    // False (with an error, the old mesh kept) when the indices are not whole triangles, point
    // past the vertices, or a vertex is not finite.
    bool SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    int TriangleCount() const;

private:
    ShapeBuild BuildShape(const Vec3& lossyScale) const override;
    bool StaticOnly() const override { return true; }
    std::shared_ptr<TriangleMesh> mesh_;
};

}  // namespace pf
