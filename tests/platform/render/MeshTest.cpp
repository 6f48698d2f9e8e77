// Procedural meshes: consistent arrays, outward winding (the rule of Mesh.h), bounds, and
// custom meshes that refuse bad arrays without losing their shape.
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pf {
namespace {

// Checks mesh geometry in two ways: a table of shape factories is run through one
// triangle-by-triangle test, and hand-written MeshData goes through Create and Set. Winding is
// judged by the sign of the cross product of two triangle edges against a known outward direction,
// which for closed shapes is the triangle's own centroid. That works only for shapes centred on
// the origin whose surface faces away from it. The later tests rely on a refused Set leaving both
// the shape and its version number as they were.
struct ShapeCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    bool closed;          // encloses the origin: every face points away from it
    Vec3 facing;          // open shapes: the side every face points to
    Vec3 boundsMin, boundsMax;
};

std::vector<ShapeCase> Shapes() {
    return {
        {"sphere", [] { return Mesh::Sphere(0.5f, 24, 12); }, true, {}, Vec3(-0.5f), Vec3(0.5f)},
        {"box", [] { return Mesh::Box(Vec3(2.f, 1.f, 3.f)); }, true, {}, Vec3(-1.f, -0.5f, -1.5f), Vec3(1.f, 0.5f, 1.5f)},
        {"rounded box", [] { return Mesh::RoundedBox(Vec3(2.f, 1.f, 1.f), 0.2f, 4); }, true, {}, Vec3(-1.f, -0.5f, -0.5f),
         Vec3(1.f, 0.5f, 0.5f)},
        {"rounded box, full radius", [] { return Mesh::RoundedBox(Vec3(1.f), 0.5f, 3); }, true, {}, Vec3(-0.5f), Vec3(0.5f)},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.f, 16); }, true, {}, Vec3(-0.5f, -1.f, -0.5f), Vec3(0.5f, 1.f, 0.5f)},
        {"capsule", [] { return Mesh::Capsule(0.5f, 3.f, 16); }, true, {}, Vec3(-0.5f, -1.5f, -0.5f), Vec3(0.5f, 1.5f, 0.5f)},
        {"plane", [] { return Mesh::Plane(Vec2(4.f, 2.f), 3); }, false, Vec3(0, 1, 0), Vec3(-2.f, 0.f, -1.f), Vec3(2.f, 0.f, 1.f)},
        {"ring", [] { return Mesh::Ring(0.5f, 1.f, 32); }, false, Vec3(0, 1, 0), Vec3(-1.f, 0.f, -1.f), Vec3(1.f, 0.f, 1.f)},
        {"quad", [] { return Mesh::Quad(Vec2(2.f, 1.f)); }, false, Vec3(0, 0, -1), Vec3(-1.f, -0.5f, 0.f), Vec3(1.f, 0.5f, 0.f)},
    };
}

TEST(Mesh, ShapesHaveConsistentArraysOutwardFacesAndTightBounds) {
    for (const ShapeCase& c : Shapes()) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.make();
        ASSERT_TRUE(mesh);
        const size_t n = mesh->Positions().size();
        EXPECT_EQ(mesh->Normals().size(), n);
        EXPECT_EQ(mesh->Uvs().size(), n);
        EXPECT_EQ(mesh->Colors().size(), n);
        // Must hold before the loop, which reads three indices at a time.
        ASSERT_EQ(mesh->Indices().size() % 3, 0u);
        for (const Vec3& normal : mesh->Normals()) EXPECT_NEAR(glm::length(normal), 1.f, 1e-4f);
        int faces = 0;
        for (size_t t = 0; t < mesh->Indices().size(); t += 3) {
            const uint32_t a = mesh->Indices()[t], b = mesh->Indices()[t + 1], cc = mesh->Indices()[t + 2];
            // Checked before the positions and normals are indexed with these values.
            ASSERT_LT(std::max({a, b, cc}), n);
            const Vec3 pa = mesh->Positions()[a], pb = mesh->Positions()[b], pc = mesh->Positions()[cc];
            const Vec3 face = glm::cross(pb - pa, pc - pa);
            // The cross product's length is twice the triangle's area; near zero its direction is
            // only rounding noise, so the sign tests below would be meaningless.
            if (glm::length(face) < 1e-7f) continue;  // pole and seam slivers
            ++faces;
            const Vec3 centroid = (pa + pb + pc) / 3.f;
            // For the 2 × 1 × 3 box, a triangle on the top has its centroid at y = 0.5, so its
            // cross product must have a positive y part to pass.
            const Vec3 outward = c.closed ? centroid : c.facing;
            EXPECT_GT(glm::dot(face, outward), 0.f) << "triangle " << t / 3 << " faces inwards";
            // The vertex normals agree with the face they belong to.
            const Vec3 smooth = mesh->Normals()[a] + mesh->Normals()[b] + mesh->Normals()[cc];
            // Catches normals that are flipped although the winding is right. The sum is left
            // unnormalised because only the sign counts.
            EXPECT_GT(glm::dot(face, smooth), 0.f) << "triangle " << t / 3 << " disagrees with its normals";
        }
        // Without this, a mesh made up only of skipped slivers would pass.
        EXPECT_GT(faces, 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh->BoundsMin()[k], c.boundsMin[k], 1e-4f);
            EXPECT_NEAR(mesh->BoundsMax()[k], c.boundsMax[k], 1e-4f);
        }
        for (const Vec3& p : mesh->Positions())
            EXPECT_LE(glm::distance(p, mesh->BoundsCenter()), mesh->BoundsRadius() + 1e-4f);
    }
}

TEST(Mesh, SphereAndRoundedBoxPointsLieOnTheirSurfaces) {
    const auto sphere = Mesh::Sphere(0.75f, 16, 8);
    for (const Vec3& p : sphere->Positions()) EXPECT_NEAR(glm::length(p), 0.75f, 1e-5f);
    // A rounded box: every point is `radius` away from the inner box (its rounded shell).
    const Vec3 half(1.f, 0.5f, 0.5f);
    const float r = 0.2f;
    const auto box = Mesh::RoundedBox(half * 2.f, r, 4);
    for (const Vec3& p : box->Positions()) {
        // Clamping finds the nearest point of the inner box, whose half size is (0.8, 0.3, 0.3).
        // The face point (1, 0, 0) clamps to (0.8, 0, 0), 0.2 away; a sharp corner at (1, 0.5,
        // 0.5) would be about 0.35 away and fail.
        const Vec3 core = glm::clamp(p, -(half - r), half - r);
        EXPECT_NEAR(glm::distance(p, core), r, 1e-4f);
    }
}

TEST(Mesh, CustomMeshesFillDefaultsAndComputeNormals) {
    MeshData d;
    // Only positions and indices are given, so the normals, colours and uvs checked below come
    // from Create.
    d.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    d.indices = {0, 1, 2};  // cross((0,0,1), (1,0,0)) = +y
    const auto mesh = Mesh::Create(d);
    ASSERT_TRUE(mesh);
    for (const Vec3& n : mesh->Normals()) EXPECT_NEAR(glm::distance(n, Vec3(0, 1, 0)), 0.f, 1e-6f);
    for (const Vec4& c : mesh->Colors()) EXPECT_EQ(c, Vec4(1.f));
    EXPECT_EQ(mesh->Uvs().size(), 3u);
    // The same data gives a different id while the first mesh is alive, so the id stands for the
    // object and not its content.
    EXPECT_NE(Mesh::Create(d)->Id(), mesh->Id());
}

TEST(Mesh, BadArraysAreRefusedWithAClearErrorAndTheOldShapeStays) {
    MeshData good;
    good.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    good.indices = {0, 1, 2};
    struct Bad {
        std::string name;
        // Damages a fresh copy of the good data, so no mistake carries over to the next case.
        std::function<void(MeshData&)> spoil;
        std::string message;
    };
    // The index case uses 3 because three vertices allow 0 to 2. The partial triangle adds a valid
    // index, leaving four, so only the count is wrong.
    const std::vector<Bad> cases = {
        {"no vertices", [](MeshData& d) { d.positions.clear(); }, "no vertices"},
        {"partial triangle", [](MeshData& d) { d.indices.push_back(0); }, "whole number of triangles"},
        {"index past the end", [](MeshData& d) { d.indices[2] = 3; }, "past the last vertex"},
        {"normals short", [](MeshData& d) { d.normals = {{0, 1, 0}}; }, "1 normals for 3 vertices"},
        {"uvs long", [](MeshData& d) { d.uvs.assign(4, Vec2(0.f)); }, "4 uvs for 3 vertices"},
        {"colours short", [](MeshData& d) { d.colors.assign(2, Vec4(1.f)); }, "2 colours for 3 vertices"},
        {"not finite", [](MeshData& d) { d.positions[1].x = std::numeric_limits<float>::infinity(); }, "not finite"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.name);
        MeshData d = good;
        b.spoil(d);
        LogCapture log;
        EXPECT_FALSE(Mesh::Create(d));
        // The failure text checks for an empty log first, since a missing message may mean that
        // there is no line to show.
        EXPECT_TRUE(log.Contains(b.message)) << (log.Lines().empty() ? "" : log.Lines()[0].text);

        auto mesh = Mesh::Create(good);
        const uint64_t version = mesh->Version();
        EXPECT_FALSE(mesh->Set(d));
        EXPECT_EQ(mesh->VertexCount(), 3);
        // The version is the telling check: most of the spoiled data still has three vertices, so
        // the vertex count alone would not reveal a replaced shape.
        EXPECT_EQ(mesh->Version(), version);
    }
}

TEST(Mesh, SetReplacesTheShapeAndBumpsTheVersion) {
    auto mesh = Mesh::Quad();
    const uint64_t v = mesh->Version();
    MeshData d;
    d.positions = {{0, 0, 0}, {0, 0, 5}, {5, 0, 0}, {5, 0, 5}};
    // Both triangles wind towards +y and share the edge between vertices 1 and 2.
    d.indices = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh->Set(d));
    // Only an increase is required, not a step of one.
    EXPECT_GT(mesh->Version(), v);
    EXPECT_EQ(mesh->TriangleCount(), 2);
    EXPECT_EQ(mesh->BoundsMax(), Vec3(5.f, 0.f, 5.f));
}

}  // namespace
}  // namespace pf
