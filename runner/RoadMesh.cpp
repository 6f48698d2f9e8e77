/*
 * Sweeps a road's cross-section along a sampled path and hangs the result under a node as a row of
 * mesh pieces. The section is a list of flat coloured faces in (side, height); at each step along
 * the path these faces are joined between the frame behind and the frame ahead, and the quads
 * gather in a writer that is emptied into a new mesh at each piece border. All pieces share one
 * material, since the colours travel in the vertices.
 */
#include "runner/RoadMesh.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using pf::Vec2;
using pf::Vec3;

constexpr float kDash = 2.f, kDashPeriod = 5.f;   // the centre line: 2 units drawn every 5
constexpr float kLineHalfWidth = 0.07f;
constexpr float kLineLift = 0.01f;                 // above the surface, so it never flickers

// One flat face of the cross-section: from `a` to `b` in (side, height), facing `normal`.
struct Edge {
    Vec2 a, b, normal;
    Color color;
};

// Heights count from the road surface at 0: rails rise to `railHeight`, flanks drop to -`depth`.
// Rails need both a width and a height above 0, otherwise the section is a plain slab.
std::vector<Edge> Profile(const RoadLook& look, const RoadShape& shape) {
    const float w = shape.halfWidth, rw = look.railWidth, rh = look.railHeight, d = look.depth;
    const Color surface = shape.raised ? look.raised : look.surface;
    std::vector<Edge> edges;
    edges.push_back({{-w, 0.f}, {w, 0.f}, {0.f, 1.f}, surface});
    if (rh > 0.f && rw > 0.f) {
        // `s` mirrors one rail to both sides: the inner face looks back at the road (-s), the
        // outer one away from it (s).
        for (const float s : {-1.f, 1.f}) {
            const float inner = s * w, outer = s * (w + rw);
            edges.push_back({{inner, 0.f}, {inner, rh}, {-s, 0.f}, look.rail});
            edges.push_back({{inner, rh}, {outer, rh}, {0.f, 1.f}, look.rail});
            edges.push_back({{outer, rh}, {outer, 0.f}, {s, 0.f}, look.rail});
        }
    }
    // The flanks start under the rails' outer faces, so the slab carries the rails: half width 3
    // and rail width 0.2 put them at 3.2 either side.
    const float edge = w + (rh > 0.f ? rw : 0.f);
    edges.push_back({{-edge, 0.f}, {-edge, -d}, {-1.f, 0.f}, look.side});
    edges.push_back({{edge, 0.f}, {edge, -d}, {1.f, 0.f}, look.side});
    edges.push_back({{-edge, -d}, {edge, -d}, {0.f, -1.f}, look.side});
    return edges;
}

class MeshWriter {
public:
    // `a0`, `b0` lie on the near section and `a1`, `b1` on the far one. Each quad owns its four
    // vertices, because neighbouring faces need their own normal and colour for a hard edge.
    void Quad(const Vec3& a0, const Vec3& b0, const Vec3& a1, const Vec3& b1, const Vec3& normal, const Color& color) {
        const uint32_t base = uint32_t(d_.positions.size());
        for (const Vec3& p : {a0, b0, a1, b1}) {
            d_.positions.push_back(p);
            d_.normals.push_back(normal);
            d_.colors.push_back(color);
        }
        // Front faces wind so that cross(b - a, c - a) points out along the face's normal.
        const bool flip = glm::dot(glm::cross(b0 - a0, a1 - a0), normal) < 0.f;
        // Swapping the winding here lets the profile list an edge's ends in either order, as its
        // mirrored rails and flanks do.
        if (flip) d_.indices.insert(d_.indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
        else d_.indices.insert(d_.indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    bool Empty() const { return d_.positions.empty(); }
    std::shared_ptr<pf::Mesh> Take() {
        std::shared_ptr<pf::Mesh> mesh = pf::Mesh::Create(std::move(d_));
        // The reset makes the next piece's indices count from 0 again.
        d_ = {};
        return mesh;
    }

private:
    pf::MeshData d_;
};

Vec3 At(const PathFrame& f, const Vec2& p) { return f.position + f.right * p.x + f.up * p.y; }
// A direction, so the frame's position stays out of it.
Vec3 Normal(const PathFrame& f, const Vec2& n) { return glm::normalize(f.right * n.x + f.up * n.y); }

}  // namespace

// Must match how BuildRoadMeshes cuts the path, so change both together. The division rounds up:
// 21 steps at 10 to a piece give 30 / 10 = 3 pieces, closed after steps 10, 20 and 21.
size_t RoadPieceCount(const PathSamples& path) {
    if (path.Empty() || path.Length() <= 0.f) return 0;
    const int steps = std::max(1, int(std::ceil(path.Length() / kRoadStep)));
    const int stepsPerPiece = std::max(1, int(kRoadPieceLength / kRoadStep));
    return size_t((steps + stepsPerPiece - 1) / stepsPerPiece);
}

std::vector<std::shared_ptr<pf::Mesh>> BuildRoadMeshes(const PathSamples& path, const RoadLook& look,
                                                       const RoadShape& shape) {
    std::vector<std::shared_ptr<pf::Mesh>> meshes;
    if (path.Empty() || path.Length() <= 0.f) return meshes;
    const std::vector<Edge> profile = Profile(look, shape);
    const float length = path.Length();
    const int steps = std::max(1, int(std::ceil(length / kRoadStep)));
    const int stepsPerPiece = std::max(1, int(kRoadPieceLength / kRoadStep));

    MeshWriter writer;
    PathFrame prev = FrameAt(path, 0.f);
    float prevS = 0.f;
    for (int i = 1; i <= steps; ++i) {
        // The last step is cut to the path's end: a path 2.5 steps long takes 3 steps, the third
        // half as long.
        const float s = std::min(length, float(i) * kRoadStep);
        const PathFrame next = FrameAt(path, s);
        for (const Edge& e : profile) {
            // Flat shading per face: the normal of the section in the middle of the step.
            const Vec3 n = glm::normalize(Normal(prev, e.normal) + Normal(next, e.normal));
            writer.Quad(At(prev, e.a), At(prev, e.b), At(next, e.a), At(next, e.b), n, e.color);
        }
        // The step's start decides for the whole step: one starting at 6 is drawn (6 mod 5 = 1),
        // one at 8 is not (3). Distance runs on across pieces, so the dashes do too.
        if (shape.centreLine && std::fmod(prevS, kDashPeriod) < kDash) {
            const Vec2 a(-kLineHalfWidth, kLineLift), b(kLineHalfWidth, kLineLift);
            writer.Quad(At(prev, a), At(prev, b), At(next, a), At(next, b), Normal(prev, {0.f, 1.f}), look.centreLine);
        }
        // Carrying the frame over a piece border gives both pieces the same edge there, leaving no
        // gap.
        prev = next;
        prevS = s;
        if (i % stepsPerPiece == 0 || i == steps) {
            if (std::shared_ptr<pf::Mesh> mesh = writer.Take()) meshes.push_back(std::move(mesh));
        }
    }
    return meshes;
}

std::shared_ptr<pf::Material> RoadMaterial() {
    // Made on the first call and kept; a change to it would show on every road.
    static const std::shared_ptr<pf::Material> material = [] {
        // Unlit: the road keeps its light warm grey under every theme's light; the rails and flanks
        // carry the shape.
        std::shared_ptr<pf::Material> m = pf::Material::Create(Color(1.f), false);
        return m;
    }();
    return material;
}

pf::GameObject* BuildRoad(pf::Transform* parent, const std::string& name, const PathSamples& path,
                          const RoadLook& look, const RoadShape& shape) {
    pf::GameObject* root = pf::GameObject::Create(name, parent);
    // An unwatched headless run draws no road: the same pieces, with no surface to draw.
    const bool unseen = pf::App::SkipsUnseenWork();
    const std::vector<std::shared_ptr<pf::Mesh>> meshes =
        unseen ? std::vector<std::shared_ptr<pf::Mesh>>(RoadPieceCount(path)) : BuildRoadMeshes(path, look, shape);
    // An empty or zero-length path gives no pieces, and the caller still gets the bare root.
    for (size_t i = 0; i < meshes.size(); ++i) {
        pf::GameObject* piece = pf::GameObject::Create("Piece " + std::to_string(i), root->GetTransform());
        piece->AddComponent<pf::MeshRenderer>(meshes[i], RoadMaterial());
    }
    return root;
}
