/*
 * Generates primitive shapes and checks mesh data before a Mesh accepts it. The shape functions
 * fill a Builder, either from flat grids, from rings in Revolve or vertex by vertex, and pass its
 * data through Make to Mesh::Create and on to Set. Set is the single gate: it runs Check, fills in
 * missing attributes, computes the bounds and only then replaces the stored data. Triangles are
 * wound so that cross(b - a, c - a) points out of the visible side, which ComputeNormals also
 * relies on.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

namespace pf {
namespace {

// Atomic, so meshes created on different threads still get distinct ids.
std::atomic<uint64_t> g_nextMeshId{1};
constexpr float kPi = 3.14159265358979f;

// Returns an empty string for usable data, otherwise the first problem found. Normals, uvs and
// colours may be absent, but if present there must be one per vertex.
std::string Check(const MeshData& d) {
    const size_t n = d.positions.size();
    if (n == 0) return "no vertices";
    if (d.indices.empty() || d.indices.size() % 3 != 0)
        return std::to_string(d.indices.size()) + " indices is not a whole number of triangles";
    if (!d.normals.empty() && d.normals.size() != n)
        return std::to_string(d.normals.size()) + " normals for " + std::to_string(n) + " vertices";
    if (!d.uvs.empty() && d.uvs.size() != n) return std::to_string(d.uvs.size()) + " uvs for " + std::to_string(n) + " vertices";
    if (!d.colors.empty() && d.colors.size() != n)
        return std::to_string(d.colors.size()) + " colours for " + std::to_string(n) + " vertices";
    // ComputeNormals indexes positions without a bounds check, so an index equal to the vertex
    // count must already be refused here.
    for (size_t i = 0; i < d.indices.size(); ++i)
        if (d.indices[i] >= n)
            return "index " + std::to_string(d.indices[i]) + " at " + std::to_string(i) + " is past the last vertex " +
                   std::to_string(n - 1);
    // One infinite coordinate would make the box centre in Set infinite, and the radius derived
    // from it meaningless.
    for (const Vec3& p : d.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "a vertex position is not finite";
    return {};
}

// Sums the face normals at each vertex and then normalises. Faces that share a vertex are
// therefore shaded smoothly across it; a hard edge needs separate vertices at the same position.
void ComputeNormals(MeshData& d) {
    d.normals.assign(d.positions.size(), Vec3(0.f));
    for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
        const uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
        // Unnormalised: larger triangles weigh more.
        const Vec3 n = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
        d.normals[a] += n;
        d.normals[b] += n;
        d.normals[c] += n;
    }
    for (Vec3& n : d.normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose triangles have no area, sums to about zero. It
        // gets straight up instead of a division by zero.
        n = len > 1e-12f ? n / len : Vec3(0.f, 1.f, 0.f);
    }
}

// Vertices and indices being built, with the winding rule of Mesh.h.
struct Builder {
    // Colours are left empty here, so Set gives every built shape white vertices.
    MeshData d;

    // Appends to the three arrays together so their lengths stay equal, and returns the new
    // vertex's index for use in Triangle.
    uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        d.positions.push_back(p);
        d.normals.push_back(n);
        d.uvs.push_back(uv);
        return uint32_t(d.positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { d.indices.insert(d.indices.end(), {a, b, c}); }

    // A grid on the plane through `center`, seen from the side `normal` points to: `right` and
    // `up` as a viewer there sees them. Coordinates are offsets along right/up.
    void Grid(const Vec3& center, const Vec3& normal, const Vec3& right, const Vec3& up,
              const std::vector<float>& alongRight, const std::vector<float>& alongUp, float halfRight, float halfUp) {
        // Indices start after the vertices already present, which lets a box append six grids to
        // one mesh.
        const uint32_t base = uint32_t(d.positions.size());
        const size_t nr = alongRight.size(), nu = alongUp.size();
        for (size_t j = 0; j < nu; ++j)
            for (size_t i = 0; i < nr; ++i) {
                const Vec3 p = center + right * alongRight[i] + up * alongUp[j];
                // The uv comes from the position, not the grid step, so unevenly spaced lines do
                // not stretch the texture: -half maps to 0 and +half to 1.
                Vertex(p, normal, Vec2(alongRight[i] / (2.f * halfRight) + 0.5f, alongUp[j] / (2.f * halfUp) + 0.5f));
            }
        for (size_t j = 0; j + 1 < nu; ++j)
            for (size_t i = 0; i + 1 < nr; ++i) {
                // Vertices lie row by row, so the one above `a` is nr further on. A 2 by 2 grid at
                // base 0 has a=0, b=1, dd=2, c=3 and yields triangles 0,3,1 and 0,2,3, clockwise
                // for the viewer.
                const uint32_t a = base + uint32_t(j * nr + i), b = a + 1;
                const uint32_t dd = a + uint32_t(nr), c = dd + 1;
                Triangle(a, c, b);
                Triangle(a, dd, c);
            }
    }
};

// Returns divisions + 1 values including both ends: Even(1, 4) gives -1, -0.5, 0, 0.5, 1. The
// divisions must be at least 1, since they are the divisor.
std::vector<float> Even(float half, int divisions) {
    std::vector<float> v;
    for (int i = 0; i <= divisions; ++i) v.push_back(-half + 2.f * half * float(i) / float(divisions));
    return v;
}

// Axis-aligned faces of a box: normal, the viewer's up (right follows from the frame).
struct FaceAxes {
    Vec3 normal, up;
};
// The up axis must be perpendicular to the normal or RightOf yields a zero vector, so the top and
// bottom faces use z where the sides use y.
constexpr FaceAxes kBoxFaces[] = {
    {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}},
};

// In our left-handed frame a viewer looking along `forward` has right = up × forward.
Vec3 RightOf(const Vec3& normal, const Vec3& up) { return glm::cross(up, -normal); }

// The absolute value turns a signed axis into a positive extent: (1, 2, 3) along (0, 0, -1) gives
// 3.
float Component(const Vec3& v, const Vec3& axis) { return std::abs(glm::dot(v, axis)); }

// Set has already logged the reason for a failure; this adds which shape it was. The caller still
// receives null.
std::shared_ptr<Mesh> Make(MeshData data, const char* what) {
    auto mesh = Mesh::Create(std::move(data));
    if (!mesh) Log::Error(std::string("mesh: building a ") + what + " failed");
    return mesh;
}

// Rows of a sphere-like surface (sphere, capsule): each row is a ring at angle theta from the
// top, shifted by `lift` along y.
struct Row {
    float theta;
    float lift;
};

// Joins consecutive rings into a closed surface. The first and last rows must be poles, and at
// least three rows are needed: with two, both triangle conditions below fail and nothing is
// emitted.
std::shared_ptr<Mesh> Revolve(float radius, int segments, const std::vector<Row>& rows, float height, const char* what) {
    Builder b;
    const size_t rowCount = rows.size();
    for (size_t i = 0; i < rowCount; ++i) {
        const float st = std::sin(rows[i].theta), ct = std::cos(rows[i].theta);
        // Runs to segments inclusive: the last column repeats the first position with u = 1
        // instead of 0, so the texture does not run backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.f * kPi * float(j) / float(segments);
            const Vec3 n(st * std::cos(phi), ct, st * std::sin(phi));
            const Vec3 p = n * radius + Vec3(0.f, rows[i].lift, 0.f);
            b.Vertex(p, n, Vec2(float(j) / float(segments), 0.5f + p.y / height));
        }
    }
    const uint32_t stride = uint32_t(segments + 1);
    for (size_t i = 0; i + 1 < rowCount; ++i)
        for (int j = 0; j < segments; ++j) {
            const uint32_t v00 = uint32_t(i) * stride + uint32_t(j), v01 = v00 + 1;
            const uint32_t v10 = v00 + stride, v11 = v10 + 1;
            // All vertices of a pole row coincide, so one triangle of each quad there would have
            // no area. Three segments and three rows give 3 + 3 = 6 triangles.
            if (i != 0) b.Triangle(v00, v01, v10);                // none at the top pole
            if (i + 2 != rowCount) b.Triangle(v01, v11, v10);     // none at the bottom pole
        }
    return Make(std::move(b.d), what);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Create(MeshData data) {
    std::shared_ptr<Mesh> mesh(new Mesh());
    // The id is taken before validation, so rejected data uses one up and leaves a gap in the
    // numbering.
    mesh->id_ = g_nextMeshId.fetch_add(1);
    if (!mesh->Set(std::move(data))) return nullptr;
    mesh->version_ = 1;
    return mesh;
}

// Replaces the whole shape or nothing: the members are untouched until the checks and calculations
// on the local copy are done.
bool Mesh::Set(MeshData data) {
    if (const std::string problem = Check(data); !problem.empty()) {
        Log::Error("mesh: " + problem + "; the mesh keeps its previous shape");
        return false;
    }
    if (data.normals.empty()) ComputeNormals(data);
    if (data.uvs.empty()) data.uvs.assign(data.positions.size(), Vec2(0.f));
    if (data.colors.empty()) data.colors.assign(data.positions.size(), Vec4(1.f));
    // The starting box is inside out, so the first position replaces both corners. The lower limit
    // is -max() because min() is the smallest positive float.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& p : data.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vec3 c = (lo + hi) * 0.5f;
    float r2 = 0.f;
    // The radius is measured from the box centre to the farthest vertex, not to the box corner.
    // For a 2 by 2 by 2 box both agree, at about 1.732.
    for (const Vec3& p : data.positions) r2 = std::max(r2, glm::dot(p - c, p - c));
    data_ = std::move(data);
    boundsMin_ = lo;
    boundsMax_ = hi;
    boundsRadius_ = std::sqrt(r2);
    // Raised only on success; GlRenderer uploads the mesh again when this changes.
    ++version_;
    return true;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // Two rings give three rows, pole, equator and pole, the fewest Revolve can close.
    rings = std::max(rings, 2);
    std::vector<Row> rows;
    for (int i = 0; i <= rings; ++i) rows.push_back({kPi * float(i) / float(rings), 0.f});
    return Revolve(radius, segments, rows, 2.f * radius, "sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    // A height below the diameter is raised to it. Radius 0.5 and height 0.6 become height 1 and
    // lift 0, a plain sphere.
    height = std::max(height, 2.f * radius);
    const float lift = height * 0.5f - radius;
    const int half = std::max(segments / 4, 2);  // rows per hemisphere
    std::vector<Row> rows;
    for (int i = 0; i <= half; ++i) rows.push_back({0.5f * kPi * float(i) / float(half), lift});
    // The equator row appears twice, at +lift and -lift; the band between the two is the straight
    // side of the capsule.
    for (int i = 0; i <= half; ++i) rows.push_back({0.5f * kPi * (1.f + float(i) / float(half)), -lift});
    return Revolve(radius, segments, rows, height, "capsule");
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    Builder b;
    const Vec3 half = size * 0.5f;
    // Each face has its own four vertices, 24 in all, so normals are not shared and the edges stay
    // sharp.
    for (const FaceAxes& f : kBoxFaces) {
        const Vec3 right = RightOf(f.normal, f.up);
        const float hr = Component(half, right), hu = Component(half, f.up);
        b.Grid(f.normal * Component(half, f.normal), f.normal, right, f.up, Even(hr, 1), Even(hu, 1), hr, hu);
    }
    return Make(std::move(b.d), "box");
}

std::shared_ptr<Mesh> Mesh::RoundedBox(const Vec3& size, float radius, int segments) {
    segments = std::max(segments, 1);
    const Vec3 half = size * 0.5f;
    // A radius above the smallest half extent would turn the inner box inside out and break the
    // clamp to it below.
    radius = std::clamp(radius, 0.f, std::min({half.x, half.y, half.z}));
    const Vec3 inner = half - Vec3(radius);
    // Grid lines bunch up in the rounded strip so the corners stay smooth.
    auto Coordinates = [&](float h) {
        const float flat = h - radius;
        std::vector<float> v;
        // For h = 1, radius 0.5 and two segments the lines fall at -1, -0.854, -0.5, 0.5, 0.854
        // and 1: the flat middle is a single cell.
        for (int k = segments; k >= 0; --k) v.push_back(-(flat + radius * std::sin(0.5f * kPi * float(k) / float(segments))));
        if (flat > 1e-5f) v.push_back(flat);
        else v.back() = 0.f;
        for (int k = 1; k <= segments; ++k) v.push_back(flat + radius * std::sin(0.5f * kPi * float(k) / float(segments)));
        return v;
    };
    Builder b;
    for (const FaceAxes& f : kBoxFaces) {
        const Vec3 right = RightOf(f.normal, f.up);
        const float hr = Component(half, right), hu = Component(half, f.up);
        b.Grid(f.normal * Component(half, f.normal), f.normal, right, f.up, Coordinates(hr), Coordinates(hu), hr, hu);
    }
    // Pull every point onto the box shrunk by the radius, then out along the offset by the radius.
    for (size_t i = 0; i < b.d.positions.size(); ++i) {
        // With half 1 and radius 0.5, corner (1, 1, 1) has core (0.5, 0.5, 0.5) and moves to about
        // 0.789 on each axis, while (0.5, 0.5, 1) stays put. Vertices of two faces that meet on an
        // edge get the same position and normal, so no crease shows. The uvs remain those of the
        // flat grid.
        const Vec3 p = b.d.positions[i];
        const Vec3 core = glm::clamp(p, -inner, inner);
        const Vec3 offset = p - core;
        const float len = glm::length(offset);
        // With radius 0 every point is its own core, so it keeps its place and its face normal.
        if (len > 1e-6f) {
            b.d.normals[i] = offset / len;
            b.d.positions[i] = core + b.d.normals[i] * radius;
        }
    }
    return Make(std::move(b.d), "rounded box");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    // Side vertices come in pairs, bottom at 2j and top at 2j + 1, with the seam column repeated
    // for the texture.
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.f * kPi * float(j) / float(segments);
        const Vec3 n(std::cos(phi), 0.f, std::sin(phi));
        const float u = float(j) / float(segments);
        b.Vertex(n * radius + Vec3(0, -h, 0), n, Vec2(u, 0.f));
        b.Vertex(n * radius + Vec3(0, h, 0), n, Vec2(u, 1.f));
    }
    for (int j = 0; j < segments; ++j) {
        const uint32_t b0 = uint32_t(2 * j), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        b.Triangle(b0, t0, b1);
        b.Triangle(t0, t1, b1);
    }
    // The caps get their own rim vertices, because the side's normals point outward and theirs
    // point along y. With three segments that makes 8 side and 10 cap vertices.
    for (const float side : {1.f, -1.f}) {
        const Vec3 n(0.f, side, 0.f);
        const uint32_t center = b.Vertex(Vec3(0.f, side * h, 0.f), n, Vec2(0.5f));
        const uint32_t first = uint32_t(b.d.positions.size());
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.f * kPi * float(j) / float(segments);
            const Vec2 c(std::cos(phi), std::sin(phi));
            b.Vertex(Vec3(c.x * radius, side * h, c.y * radius), n, Vec2(0.5f) + c * 0.5f);
        }
        for (int j = 0; j < segments; ++j) {
            const uint32_t r0 = first + uint32_t(j), r1 = r0 + 1;
            // The rim runs the same way round for both caps, so the order is swapped to make each
            // face away from the cylinder.
            if (side > 0.f) b.Triangle(center, r1, r0);
            else b.Triangle(center, r0, r1);
        }
    }
    return Make(std::move(b.d), "cylinder");
}

// Lies at y = 0 facing up, with size.y running along z. Four divisions give 25 vertices and 32
// triangles.
std::shared_ptr<Mesh> Mesh::Plane(const Vec2& size, int divisions) {
    divisions = std::max(divisions, 1);
    Builder b;
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    b.Grid(Vec3(0.f), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Even(hx, divisions), Even(hz, divisions), hx, hz);
    return Make(std::move(b.d), "plane");
}

// A flat band at y = 0 facing up. The texture is bent around it: u follows the circle and v goes
// from the inner to the outer edge.
std::shared_ptr<Mesh> Mesh::Ring(float innerRadius, float outerRadius, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const Vec3 up(0, 1, 0);
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.f * kPi * float(j) / float(segments);
        const Vec3 dir(std::cos(phi), 0.f, std::sin(phi));
        const float u = float(j) / float(segments);
        b.Vertex(dir * innerRadius, up, Vec2(u, 0.f));
        b.Vertex(dir * outerRadius, up, Vec2(u, 1.f));
    }
    for (int j = 0; j < segments; ++j) {
        // Inner and outer vertices alternate, so the next spoke starts two indices later.
        const uint32_t i0 = uint32_t(2 * j), o0 = i0 + 1, i1 = i0 + 2, o1 = i0 + 3;
        b.Triangle(i0, o1, o0);
        b.Triangle(i0, i1, o1);
    }
    return Make(std::move(b.d), "ring");
}

// Faces -z, so a viewer looking along +z sees it upright with +x to the right.
std::shared_ptr<Mesh> Mesh::Quad(const Vec2& size) {
    Builder b;
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    b.Grid(Vec3(0.f), Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(0, 1, 0), Even(hx, 1), Even(hy, 1), hx, hy);
    return Make(std::move(b.d), "quad");
}

}  // namespace pf
