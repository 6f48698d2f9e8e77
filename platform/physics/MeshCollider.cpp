/*
 * Turns vertex and index lists into a Bullet triangle mesh for static colliders. SetMesh checks
 * the lists, moves them into a new TriangleMesh, builds the tree over them and reports a shape
 * change; BuildShape then wraps that tree in a scaled shape when the world asks for one. The
 * collider and the shapes built from it share ownership of the TriangleMesh, because Bullet only
 * points into its arrays.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/WorldState.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <climits>

namespace pf {

static_assert(sizeof(btScalar) == sizeof(float), "the mesh hands its float vertices to Bullet as they are");

// The arrays Bullet reads and the tree it builds over them, shared by every shape made from them.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    // Members are destroyed in reverse order, so the tree goes before the arrays it reads, and
    // those before the vectors.
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    SetMesh(std::move(vertices), std::move(indices));
}

MeshCollider::~MeshCollider() = default;

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    std::string problem;
    if (indices.size() % 3 != 0) problem = "the index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    else if (vertices.size() > size_t(INT_MAX) || indices.size() / 3 > size_t(INT_MAX)) problem = "the mesh is too large";
    // The empty problem string is part of the loop condition, so the first bad index ends the
    // search and is the one reported. With 4 vertices, index 3 passes and index 4 is refused.
    for (size_t i = 0; problem.empty() && i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            problem = "index " + std::to_string(i) + " points at vertex " + std::to_string(indices[i]) + " of " +
                      std::to_string(vertices.size());
    for (size_t i = 0; problem.empty() && i < vertices.size(); ++i)
        if (!IsFinite(vertices[i])) problem = "vertex " + std::to_string(i) + " is not finite";
    if (!problem.empty()) {
        Log::Error(Describe("MeshCollider") + ": " + problem + "; keeping the old mesh");
        return false;
    }
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    // An empty index list is valid: no tree is built, and BuildShape then returns no shape.
    if (!mesh->indices.empty()) {
        mesh->arrays = std::make_unique<btTriangleIndexVertexArray>(
            int(mesh->indices.size() / 3), reinterpret_cast<int*>(mesh->indices.data()), int(3 * sizeof(uint32_t)),
            int(mesh->vertices.size()), reinterpret_cast<btScalar*>(mesh->vertices.data()), int(sizeof(Vec3)));
        mesh->tree = std::make_unique<btBvhTriangleMeshShape>(mesh->arrays.get(), true);
    }
    // Shapes already built from the old mesh keep it alive until they are rebuilt.
    mesh_ = std::move(mesh);
    ShapeChanged();
    return true;
}

int MeshCollider::TriangleCount() const { return mesh_ ? int(mesh_->indices.size() / 3) : 0; }

ShapeBuild MeshCollider::BuildShape(const Vec3& lossyScale) const {
    ShapeBuild build;
    if (!mesh_ || !mesh_->tree) return build;  // no triangles: takes no part
    build.shape = std::make_unique<btScaledBvhTriangleMeshShape>(mesh_->tree.get(), ToBt(glm::abs(lossyScale)));
    // The scaled shape only points at the tree, so it holds the mesh even after SetMesh has
    // replaced mesh_.
    build.keepAlive = mesh_;
    return build;
}

}  // namespace pf
