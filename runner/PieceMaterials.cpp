/*
 * Supplies the track pieces with shared materials and unit-sized meshes, and hangs them on child
 * objects. A request for a solid or glass colour goes through a fast table keyed by the exact
 * float values; a miss there falls back on a table keyed by printed text, and an empty slot is
 * then filled by the caller. The meshes and the striped material are built on first use and kept
 * in function statics. Whoever gets a shared material must not change it for one piece alone,
 * since the others with that colour draw with it too.
 */
#include "runner/PieceMaterials.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

namespace PieceLook {
namespace {

// Colours are rounded to three decimals and glow to two, so near-equal requests share one
// material: glows 0.251 and 0.254 both print as 0.25. The first request's exact values are the
// ones the material keeps.
std::string Key(const char* kind, const Color& c, float glow) {
    char key[80];
    std::snprintf(key, sizeof key, "%s %.3f %.3f %.3f %.3f %.2f", kind, c.r, c.g, c.b, c.a, glow);
    return key;
}

std::unordered_map<std::string, std::shared_ptr<pf::Material>>& Materials() {
    static std::unordered_map<std::string, std::shared_ptr<pf::Material>> materials;
    return materials;
}

// The same colour asked for again (every piece of a kind asks for its few colours) finds its
// material by the exact values, without printing the key.
struct ExactKey {
    // Only the first letter of the kind is stored, enough to tell "solid" from "glass". A new kind
    // starting with s or g would be handed the wrong material.
    char kind;
    // These five floats must stay adjacent and in this order: the comparison and the hash both
    // read 20 bytes starting at r.
    float r, g, b, a, glow;
    bool operator==(const ExactKey& o) const {
        // Compares bits, not values, to agree with the hash: 0 and -0 count as different keys, and
        // a NaN equals itself.
        return kind == o.kind && std::memcmp(&r, &o.r, 5 * sizeof(float)) == 0;
    }
};
struct ExactHash {
    size_t operator()(const ExactKey& k) const {
        uint32_t bits[5];
        std::memcpy(bits, &k.r, sizeof bits);
        size_t h = size_t(k.kind);
        // The multiplication binds before the xor, so the position of a value matters: red 1,
        // green 0 hashes differently from red 0, green 1.
        for (const uint32_t b : bits) h = h * 0x9E3779B97F4A7C15ull ^ b;
        return h;
    }
};

// Returns the shared slot by reference, empty on the first request, and the caller must fill it in
// place. Several exact keys may point at one slot when they print the same text.
std::shared_ptr<pf::Material>& Slot(const char* kind, const Color& c, float glow) {
    static std::unordered_map<ExactKey, std::shared_ptr<pf::Material>*, ExactHash> exact;
    const ExactKey key{kind[0], c.r, c.g, c.b, c.a, glow};
    std::shared_ptr<pf::Material>*& slot = exact[key];
    // The fast table holds bare pointers into Materials(), so no entry there may be erased while
    // this table lives.
    if (!slot) slot = &Materials()[Key(kind, c, glow)];  // map nodes stay put
    return *slot;
}

}  // namespace

std::shared_ptr<pf::Material> Solid(const Color& color, float glow) {
    auto& m = Slot("solid", color, glow);
    if (!m) {
        m = pf::Material::Create(color, true);
        // The emission is the colour scaled by glow: kGold at glow 0.5 gives (0.5, 0.4, 0.08).
        // Alpha plays no part.
        m->emission = pf::Vec3(color) * glow;
        m->gloss = glow > 0.f ? 0.6f : 0.25f;
    }
    return m;
}

// Makes a new material on every call, so a piece can change its alpha without touching others.
// Glass fills its shared slot from here too, which keeps both kinds looking alike.
std::shared_ptr<pf::Material> OwnGlass(const Color& color) {
    std::shared_ptr<pf::Material> m = pf::Material::Create(color, true);
    m->transparent = true;
    m->doubleSided = true;
    m->gloss = 0.8f;
    return m;
}

std::shared_ptr<pf::Material> Glass(const Color& color) {
    auto& m = Slot("glass", color, 0.f);
    if (!m) m = OwnGlass(color);
    return m;
}

std::shared_ptr<pf::Material> Striped() {
    static const std::shared_ptr<pf::Material> material = [] {
        // Eight bands along the cylinder's height, red at the ends.
        constexpr int kBands = 8;
        std::vector<uint8_t> rgba;
        for (int row = 0; row < kBands; ++row) {
            const Color& c = row % 2 ? kHazardWhite : kHazardRed;
            // Two texels per row, four bytes each. Adding 0.5 before the cast rounds to the
            // nearest byte: 0.97 × 255 = 247.35 becomes 247.
            for (int x = 0; x < 2; ++x)
                for (int i = 0; i < 4; ++i) rgba.push_back(uint8_t(c[i] * 255.f + 0.5f));
        }
        std::shared_ptr<pf::Texture> texture = pf::Texture::Create(2, kBands, std::move(rgba));
        texture->smooth = false;
        std::shared_ptr<pf::Material> m = pf::Material::Create(Color(1.f), true);
        m->texture = texture;
        m->gloss = 0.35f;
        return m;
    }();
    return material;
}

std::shared_ptr<pf::Mesh> Sphere() {
    static const std::shared_ptr<pf::Mesh> mesh = pf::Mesh::Sphere(0.5f, 24, 12);
    return mesh;
}
std::shared_ptr<pf::Mesh> Box() {
    static const std::shared_ptr<pf::Mesh> mesh = pf::Mesh::Box(pf::Vec3(1.f));
    return mesh;
}
std::shared_ptr<pf::Mesh> Rounded() {
    static const std::shared_ptr<pf::Mesh> mesh = pf::Mesh::RoundedBox(pf::Vec3(1.f), 0.15f, 3);
    return mesh;
}
std::shared_ptr<pf::Mesh> Cylinder() {
    static const std::shared_ptr<pf::Mesh> mesh = pf::Mesh::Cylinder(0.5f, 1.f, 24);
    return mesh;
}

// Each of the 16 segments brings its own six vertices, three for the side and three for the base.
// Sharing them would force one normal on both, while the side needs its own slanted normal and the
// base points straight down.
std::shared_ptr<pf::Mesh> Cone() {
    static const std::shared_ptr<pf::Mesh> mesh = [] {
        pf::MeshData d;
        constexpr int kSegments = 16;
        const pf::Vec3 tip(0.f, 0.5f, 0.f), centre(0.f, -0.5f, 0.f);
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = 6.2831853f * float(i) / kSegments, a1 = 6.2831853f * float(i + 1) / kSegments;
            const pf::Vec3 p0(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0));
            const pf::Vec3 p1(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1));
            const uint32_t base = uint32_t(d.positions.size());
            const pf::Vec3 side = glm::normalize(glm::cross(tip - p0, p1 - p0));
            d.positions.insert(d.positions.end(), {p0, tip, p1, p0, p1, centre});
            d.normals.insert(d.normals.end(), {side, side, side, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}});
            d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
        }
        return pf::Mesh::Create(std::move(d));
    }();
    return mesh;
}

std::shared_ptr<pf::Mesh> Wedge() {
    static const std::shared_ptr<pf::Mesh> mesh = [] {
        // Bottom at y −0.5, the slope rising from the front edge (z −0.5) to the back top (z +0.5).
        pf::MeshData d;
        const pf::Vec3 a(-0.5f, -0.5f, -0.5f), b(0.5f, -0.5f, -0.5f), c(0.5f, -0.5f, 0.5f), e(-0.5f, -0.5f, 0.5f);
        const pf::Vec3 f(0.5f, 0.5f, 0.5f), g(-0.5f, 0.5f, 0.5f);
        // Adds one flat convex face from corners listed in order around its edge. The corners are
        // copied per face, so neighbouring faces keep separate normals and a sharp edge.
        const auto face = [&](std::initializer_list<pf::Vec3> quad, const pf::Vec3& outward) {
            std::vector<pf::Vec3> p(quad);
            const uint32_t base = uint32_t(d.positions.size());
            const pf::Vec3 n = glm::normalize(outward);
            for (const pf::Vec3& v : p) {
                d.positions.push_back(v);
                d.normals.push_back(n);
            }
            // A fan from the first corner: four corners give triangles 0-1-2 and 0-2-3, three
            // corners give just one.
            for (size_t i = 1; i + 1 < p.size(); ++i) {
                uint32_t i0 = base, i1 = base + uint32_t(i), i2 = base + uint32_t(i + 1);
                // Turns a triangle round when its winding opposes the outward normal, so corners
                // may be listed either way. For the slope, a-b-f has cross product (0, -1, 1),
                // which opposes (0, 1, -1), so its last two indices are swapped.
                if (glm::dot(glm::cross(p[i] - p[0], p[i + 1] - p[0]), n) < 0.f) std::swap(i1, i2);
                d.indices.insert(d.indices.end(), {i0, i1, i2});
            }
        };
        face({a, b, f, g}, {0.f, 1.f, -1.f});  // the slope
        face({a, b, c, e}, {0.f, -1.f, 0.f});
        face({e, c, f, g}, {0.f, 0.f, 1.f});
        face({b, c, f}, {1.f, 0.f, 0.f});
        face({a, e, g}, {-1.f, 0.f, 0.f});
        return pf::Mesh::Create(std::move(d));
    }();
    return mesh;
}

pf::GameObject* Part(pf::Transform* parent, const char* name, std::shared_ptr<pf::Mesh> mesh,
                     std::shared_ptr<pf::Material> material, const pf::Vec3& position, const pf::Vec3& scale,
                     const pf::Vec3& euler) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    pf::Transform* t = go->GetTransform();
    // The meshes are one unit in size, so the scale is the part's size: a Box at (2, 0.5, 1) is 2
    // wide and 0.5 high, before the parent's own scale applies.
    t->SetLocalPosition(position);
    t->SetLocalEuler(euler);
    t->SetLocalScale(scale);
    go->AddComponent<pf::MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

}  // namespace PieceLook
