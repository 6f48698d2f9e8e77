/*
 * Turns the scene's cameras and render components into a RenderFrame, then hands that to the GL
 * backend if this system has one. Render clears the frame and calls BuildFrame, which sorts the
 * cameras and calls AddPass for each active one, with AddQuads placing the 2D quads between the
 * overlay passes. Both append draw records in execution order, and a record points into the shared
 * instance, sprite or quad arrays by its start index and count. The working lists in Scratch are
 * refilled as they are needed and keep their capacity between frames.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Draw2D.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldText.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace pf {
namespace {

// The system that Current returns: the newest one constructed, or null once that one is destroyed.
RenderSystem* g_current = nullptr;

struct Frustum {
    Vec4 planes[6];

    explicit Frustum(const Mat4& m) {
        // glm stores columns first, so m[column][row] has to be gathered across columns to get a
        // row of the matrix.
        const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // A point is inside when its clip x, y and z each lie between -w and w. Each of those six
        // tests is a row sum or difference, which gives the plane directly in world space when m
        // is projection times view.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // With unit normals the plane equation yields a real distance, which Sees can compare with
        // a radius. The floor prevents a division by zero.
        for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
    }
    // Rejects a sphere only when it lies wholly behind one plane. A sphere near a corner may pass
    // although it is outside, which costs a draw but never hides a visible object.
    bool Sees(const Vec3& center, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

// The length of the longest basis column, used to grow a bounding radius. A scale of (1, 2, 3)
// gives 3, so the sphere still encloses the mesh under uneven scaling.
float MaxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// A soft round dot: the default particle.
std::shared_ptr<Texture> MakeSoftDisc() {
    constexpr int kSize = 64;
    std::vector<uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres and maps them to -1..1, so the disc is symmetric in the
            // image.
            const float dx = (float(x) + 0.5f) / kSize * 2.f - 1.f, dy = (float(y) + 0.5f) / kSize * 2.f - 1.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Solid up to 0.6 of the radius, then fading to nothing at the edge. At distance 0.8
            // the ramp is 0.5, and the smoothstep below keeps that at 0.5, for an alpha of 127.
            const float a = std::clamp((1.f - d) * 2.5f, 0.f, 1.f);
            uint8_t* p = &px[size_t(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * a * (3.f - 2.f * a) * 255.f);
        }
    auto t = Texture::Create(kSize, kSize, std::move(px));
    t->repeat = false;
    return t;
}

// Appends the corners around the quad's outline, starting at minus right, minus up. Both vectors
// are half extents, so callers pass half the size. Quads are counted as four vertices each, so
// this order and number must hold for whatever is added to the array.
void PushSpriteQuad(std::vector<SpriteVertex>& out, const Vec3& c, const Vec3& right, const Vec3& up, const Vec4& color,
                    const Vec4& uv = Vec4(0.f, 0.f, 1.f, 1.f)) {
    out.push_back({c - right - up, Vec2(uv.x, uv.y), color});
    out.push_back({c + right - up, Vec2(uv.z, uv.y), color});
    out.push_back({c + right + up, Vec2(uv.z, uv.w), color});
    out.push_back({c - right + up, Vec2(uv.x, uv.w), color});
}

}  // namespace

int RenderFrame::DrawCalls() const {
    int n = 0;
    for (const DrawRecord& d : draws)
        if (d.kind != DrawKind::Pass) ++n;
    return n;
}

int RenderFrame::Count(DrawKind kind) const {
    int n = 0;
    for (const DrawRecord& d : draws)
        if (d.kind == kind) ++n;
    return n;
}

// Leaves the screen size and the light alone, because BuildFrame overwrites them for each frame.
void RenderFrame::Clear() {
    passes.clear();
    draws.clear();
    instances.clear();
    sprites.clear();
    quads.clear();
}

struct RenderSystem::Scratch {
    struct Item {
        uint64_t materialId, meshId;
        float depth;
        MeshRenderer* renderer;
        // The matrix is copied here so that grouping and instance output read it from the sorted
        // item instead of going back to the transform.
        Mat4 model;
    };
    std::vector<Item> opaque, transparent;
    std::vector<std::pair<float, WorldText*>> texts;
    std::vector<const Camera*> targets, cameras, overlays;
    std::shared_ptr<Texture> softDisc = MakeSoftDisc();
};

RenderSystem::RenderSystem(RenderBackendKind kind) : kind_(kind), scratch_(std::make_unique<Scratch>()) {
    if (g_current) Log::Warning("a second RenderSystem replaces the first");
    g_current = this;
}

RenderSystem::~RenderSystem() {
    if (Engine::Exists()) Engine::Current().RemoveSystem(this);
    // A later system may have taken over as current; destroying the older one must not unset it.
    if (g_current == this) g_current = nullptr;
}

RenderSystem& RenderSystem::Current() {
    if (!g_current) {
        Log::Error("no RenderSystem exists");
        std::abort();
    }
    return *g_current;
}

RenderSystem* RenderSystem::CurrentOrNull() { return g_current; }

void RenderSystem::SetOutput(int drawableWidth, int drawableHeight, int x, int y, int width, int height) {
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
    outX_ = x;
    outY_ = y;
    outWidth_ = width;
    outHeight_ = height;
    outputSet_ = true;
}

std::vector<uint8_t> RenderSystem::ReadPixels(int& width, int& height) {
    width = drawableWidth_;
    height = drawableHeight_;
    // With no backend or no drawable area the result is empty and both sizes are zero, so a caller
    // can test either.
    if (!gl_ || width <= 0 || height <= 0) {
        width = height = 0;
        return {};
    }
    return gl_->ReadPixels(width, height);
}

std::vector<uint8_t> RenderSystem::ReadPixels(const RenderTexture& target, int& width, int& height) {
    width = height = 0;
    if (!gl_ || !gl_->Ready()) return {};
    return gl_->ReadPixels(target, width, height);
}

void RenderSystem::ReleaseUnused() {
    if (gl_ && gl_->Ready()) gl_->Sweep();
}

int RenderSystem::GpuRenderTargets() const { return gl_ ? gl_->RenderTargetCount() : 0; }

int RenderSystem::ScreenSamples() const { return gl_ ? gl_->ScreenSamples() : 0; }

void RenderSystem::Render() {
    frame_.Clear();
    // The frame is built for every backend kind, so its records can be inspected without OpenGL.
    BuildFrame();
    if (kind_ != RenderBackendKind::GL) return;
    // The backend is created at the first GL render, which therefore needs a current context. If
    // Init fails the object is kept, so the error is logged once and Init is not tried again.
    if (!gl_) {
        gl_ = std::make_unique<GlRenderer>();
        if (!gl_->Init()) Log::Error("render: OpenGL 3.3 is not available; nothing will be drawn");
    }
    if (!gl_->Ready()) return;
    // If no output was set before the first drawn frame, the drawable and the output area both
    // take the screen's size, at offset zero.
    if (!outputSet_) SetOutput(frame_.screenWidth, frame_.screenHeight, 0, 0, frame_.screenWidth, frame_.screenHeight);
    gl_->SetScreenSamples(screenSamples_);
    gl_->Execute(frame_, RenderSettings::Current(), drawableWidth_, drawableHeight_, outX_, outY_, outWidth_, outHeight_);
}

void RenderSystem::BuildFrame() {
    frame_.screenWidth = App::ScreenWidth();
    frame_.screenHeight = App::ScreenHeight();
    if (const Light* light = Light::Main()) {
        frame_.light.direction = glm::normalize(light->Direction());
        frame_.light.color = light->color * light->intensity;
    } else {
        frame_.light = FrameLight{};
    }

    Scratch& s = *scratch_;
    s.targets.clear();
    s.cameras.clear();
    s.overlays.clear();
    for (const Camera* c : Camera::All()) {
        if (!c->IsActive()) continue;
        (c->targetTexture ? s.targets : c->overlay ? s.overlays : s.cameras).push_back(c);
    }
    const auto byDepth = [](const Camera* a, const Camera* b) { return a->depth < b->depth; };
    // Stable sorting keeps cameras of equal depth in list order, so their passes do not swap from
    // frame to frame.
    std::stable_sort(s.targets.begin(), s.targets.end(), byDepth);
    std::stable_sort(s.cameras.begin(), s.cameras.end(), byDepth);
    std::stable_sort(s.overlays.begin(), s.overlays.end(), [](const Camera* a, const Camera* b) {
        return a->overlaySortOrder != b->overlaySortOrder ? a->overlaySortOrder < b->overlaySortOrder : a->depth < b->depth;
    });
    // Texture passes come first so that the screen passes can show what was rendered in this same
    // frame.
    for (const Camera* c : s.targets) AddPass(*c);
    for (const Camera* c : s.cameras) AddPass(*c);

    // Screen space: quads by sort order, each model camera right after the quads it covers.
    size_t next = 0;
    for (const Camera* c : s.overlays) {
        // The cursor next carries on from camera to camera. With overlay cameras at orders 5 and
        // 10, quads up to 5 come first, then the first model, then quads from 6 to 10, then the
        // second model, and the last call adds the rest.
        AddQuads(next, c->overlaySortOrder, true);
        AddPass(*c);
    }
    AddQuads(next, INT_MAX, false);
}

void RenderSystem::AddPass(const Camera& camera) {
    Scratch& s = *scratch_;
    CameraPass pass;
    pass.camera = &camera;
    pass.target = camera.targetTexture;
    const Vec4 rect = camera.PixelRect();
    pass.x = int(std::lround(rect.x));
    pass.y = int(std::lround(rect.y));
    // At least one pixel each way, so the aspect ratio below never divides by zero.
    pass.width = std::max(1, int(std::lround(rect.z)));
    pass.height = std::max(1, int(std::lround(rect.w)));
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix(float(pass.width) / float(pass.height));
    pass.position = camera.GetTransform()->Position();
    pass.clear = camera.clear;
    pass.clearColor = camera.clearColor;
    pass.overlay = camera.overlay && !camera.targetTexture;
    const int passIndex = int(frame_.passes.size());
    frame_.passes.push_back(pass);

    DrawRecord begin;
    begin.kind = DrawKind::Pass;
    begin.pass = passIndex;
    frame_.draws.push_back(begin);
    if (camera.clear == CameraClear::Sky) {
        DrawRecord sky;
        sky.kind = DrawKind::Sky;
        sky.pass = passIndex;
        frame_.draws.push_back(sky);
    }

    // Culling uses this pass's own matrices, so each camera makes its own selection of meshes.
    const Frustum frustum(pass.projection * pass.view);
    const Vec3 forward = camera.GetTransform()->Forward();
    const Vec3 right = camera.GetTransform()->Right();
    const Vec3 up = camera.GetTransform()->Up();

    // Meshes: opaque grouped by material then mesh, transparent far to near.
    s.opaque.clear();
    s.transparent.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->IsVisible() || !camera.SeesLayer(r->Owner()->Layer())) continue;
        const Mat4& model = r->GetTransform()->LocalToWorld();
        const Vec3 center = Vec3(model * Vec4(r->mesh->BoundsCenter(), 1.f));
        if (!frustum.Sees(center, r->mesh->BoundsRadius() * MaxScale(model))) continue;
        // Depth is measured along the view direction, not as straight distance, so objects in a
        // plane parallel to the screen count as equally far.
        Scratch::Item item{r->material->Id(), r->mesh->Id(), glm::dot(center - pass.position, forward), r, model};
        (r->material->transparent ? s.transparent : s.opaque).push_back(item);
    }
    // Brings equal material and mesh pairs together so that they share one instanced draw. The
    // order among equal items does not matter, as they end up in the same group.
    std::sort(s.opaque.begin(), s.opaque.end(), [](const Scratch::Item& a, const Scratch::Item& b) {
        return a.materialId != b.materialId ? a.materialId < b.materialId : a.meshId < b.meshId;
    });
    std::stable_sort(s.transparent.begin(), s.transparent.end(),
                     [](const Scratch::Item& a, const Scratch::Item& b) { return a.depth > b.depth; });

    // Joins runs of neighbouring items with the same mesh and material into one record. It never
    // reorders, so the far to near sequence survives: transparent items A, A, B, A become three
    // draws with 2, 1 and 1 instances.
    auto emitGroups = [&](const std::vector<Scratch::Item>& items, bool transparent) {
        for (size_t i = 0; i < items.size();) {
            size_t j = i;
            DrawRecord d;
            d.kind = DrawKind::Mesh;
            d.pass = passIndex;
            d.meshId = items[i].meshId;
            d.materialId = items[i].materialId;
            d.mesh = items[i].renderer->mesh;
            d.material = items[i].renderer->material;
            d.textureId = d.material->texture ? d.material->texture->Id() : 0;
            d.transparent = transparent;
            d.first = uint32_t(frame_.instances.size());
            for (; j < items.size() && items[j].meshId == d.meshId && items[j].materialId == d.materialId; ++j) {
                const Mat4& m = items[j].model;
                // Normals need the inverse transpose to stay perpendicular to the surface under
                // uneven scale.
                const glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
                frame_.instances.push_back({m, Vec4(n[0], 0.f), Vec4(n[1], 0.f), Vec4(n[2], 0.f)});
            }
            d.instanceCount = int(j - i);
            frame_.draws.push_back(std::move(d));
            i = j;
        }
    };
    emitGroups(s.opaque, false);
    emitGroups(s.transparent, true);

    // Particles: camera-facing quads.
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (!ps->IsVisible() || ps->ParticleCount() == 0 || !camera.SeesLayer(ps->Owner()->Layer())) continue;
        DrawRecord d;
        d.kind = DrawKind::Sprites;
        d.source = SpriteSource::Particles;
        d.pass = passIndex;
        d.transparent = true;
        d.additive = ps->additive;
        d.texture = ps->texture ? ps->texture : s.softDisc;
        d.textureId = d.texture->Id();
        // Counts vertices, not quads: after three quads the next record starts at 12.
        d.first = uint32_t(frame_.sprites.size());
        const Mat4 toWorld = ps->worldSpace ? Mat4(1.f) : ps->GetTransform()->LocalToWorld();
        for (const Particle& p : ps->Particles()) {
            // Particles simulated in local space follow the emitter, so they are transformed at
            // draw time; world space ones are used as stored.
            const Vec3 c = ps->worldSpace ? p.position : Vec3(toWorld * Vec4(p.position, 1.f));
            const float h = p.size * 0.5f;
            PushSpriteQuad(frame_.sprites, c, right * h, up * h, p.color);
        }
        d.quadCount = ps->ParticleCount();
        frame_.draws.push_back(std::move(d));
    }

    // Trails: a strip through the recorded points up to the object, widening towards it.
    for (TrailRenderer* tr : TrailRenderer::All()) {
        if (!tr->IsVisible() || !camera.SeesLayer(tr->Owner()->Layer())) continue;
        const auto& pts = tr->Points();
        const Vec3 head = tr->GetTransform()->Position();
        // The live position extends the strip while emitting, so it does not lag behind the
        // object. It is left out when it nearly coincides with the last point, which would give a
        // segment without direction.
        const bool withHead = tr->emitting && !pts.empty() && glm::distance(pts.back().position, head) > 1e-4f;
        const size_t count = pts.size() + (withHead ? 1 : 0);
        if (count < 2) continue;
        const double now = Engine::Exists() ? Time().time : 0.0;
        auto pointAt = [&](size_t i) { return i < pts.size() ? pts[i].position : head; };
        auto life = [&](size_t i) {  // 0 at the object, 1 at the end of its life
            if (i >= pts.size() || tr->time <= 0.f) return 0.f;
            // A point born 0.5 s ago in a trail of 2 s gives 0.25. The times are subtracted as
            // doubles and narrowed afterwards, which keeps small ages precise late in a long run.
            return std::clamp(float((now - pts[i].born) / double(tr->time)), 0.f, 1.f);
        };
        DrawRecord d;
        d.kind = DrawKind::Sprites;
        d.source = SpriteSource::Trail;
        d.pass = passIndex;
        d.transparent = true;
        d.texture = tr->texture;
        d.textureId = tr->texture ? tr->texture->Id() : 0;
        d.first = uint32_t(frame_.sprites.size());
        // Finds the two border points of the strip at point i. Neighbouring segments call it for
        // their shared point and get the same result, so their quads meet without a gap.
        auto edge = [&](size_t i, Vec3& left, Vec3& rightOut, Vec4& color, float& width) {
            const Vec3 p = pointAt(i);
            // The direction runs from the previous point to the next, which smooths bends; at
            // either end the point itself stands in for the missing neighbour.
            const Vec3 a = pointAt(i > 0 ? i - 1 : i), b = pointAt(i + 1 < count ? i + 1 : i);
            Vec3 along = b - a;
            if (glm::length(along) < 1e-6f) along = forward;
            // Perpendicular to both the trail and the line to the camera, so the strip turns its
            // flat side to the viewer. When the trail points straight at the camera the cross
            // product vanishes, and the camera's right axis is used.
            Vec3 side = glm::cross(glm::normalize(along), glm::normalize(pass.position - p));
            if (glm::length(side) < 1e-6f) side = right;
            side = glm::normalize(side);
            const float t = life(i);
            width = glm::mix(tr->widthStart, tr->widthEnd, t);
            color = glm::mix(tr->colorStart, tr->colorEnd, t);
            left = p - side * (width * 0.5f);
            rightOut = p + side * (width * 0.5f);
        };
        for (size_t i = 0; i + 1 < count; ++i) {
            Vec3 l0, r0, l1, r1;
            Vec4 c0, c1;
            float w0, w1;
            edge(i, l0, r0, c0, w0);
            edge(i + 1, l1, r1, c1, w1);
            // The texture's u spans the whole strip by point index: three points get 0, 0.5 and 1,
            // whatever their spacing.
            const float u0 = float(i) / float(count - 1), u1 = float(i + 1) / float(count - 1);
            frame_.sprites.push_back({l0, Vec2(u0, 0.f), c0});
            frame_.sprites.push_back({l1, Vec2(u1, 0.f), c1});
            frame_.sprites.push_back({r1, Vec2(u1, 1.f), c1});
            frame_.sprites.push_back({r0, Vec2(u0, 1.f), c0});
        }
        d.quadCount = int(count - 1);
        frame_.draws.push_back(std::move(d));
    }

    // World texts, far to near so their soft edges blend over each other.
    s.texts.clear();
    for (WorldText* t : WorldText::All()) {
        if (!t->IsVisible() || !camera.SeesLayer(t->Owner()->Layer())) continue;
        const Vec3 p = t->GetTransform()->Position();
        s.texts.emplace_back(glm::dot(p - pass.position, forward), t);
    }
    std::stable_sort(s.texts.begin(), s.texts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [depth, t] : s.texts) {
        const RasterText& raster = t->Raster();
        // A text without a raster texture has nothing to draw and adds no record.
        if (!raster.texture) continue;
        const Vec2 size = t->WorldSize();
        const Transform* tf = t->GetTransform();
        const Vec3 r = t->faceCamera ? right : tf->Right();
        const Vec3 u = t->faceCamera ? up : tf->Up();
        DrawRecord d;
        d.kind = DrawKind::Sprites;
        d.source = SpriteSource::WorldText;
        d.pass = passIndex;
        d.transparent = true;
        d.fog = false;
        d.texture = raster.texture;
        d.textureId = raster.texture->Id();
        d.first = uint32_t(frame_.sprites.size());
        // The vertex colour is white and takes only alpha from the text's colour.
        PushSpriteQuad(frame_.sprites, tf->Position(), r * (size.x * 0.5f), u * (size.y * 0.5f), Vec4(1.f, 1.f, 1.f, t->color.a));
        d.quadCount = 1;
        frame_.draws.push_back(std::move(d));
    }
}

// Consumes quads from next onwards and leaves it at the first one not taken. It stops at the first
// order above the limit, so it relies on the list being in ascending order. When bounded is false
// the limit is ignored.
void RenderSystem::AddQuads(size_t& next, int upToOrder, bool bounded) {
    const auto& quads = Draw2D::Frame();
    DrawRecord* open = nullptr;
    while (next < quads.size() && (!bounded || quads[next].first <= upToOrder)) {
        const auto& [order, q] = quads[next++];
        const Vec2 half = (q.max - q.min) * 0.5f;
        // Empty and fully transparent quads are skipped without ending the current batch. This
        // also keeps the division by half below away from zero.
        if (half.x <= 0.f || half.y <= 0.f || q.color.a <= 0.f) continue;
        const uint64_t textureId = q.texture ? q.texture->Id() : 0;
        // Starts a new record only when the texture changes, because draw order must be kept:
        // textures A, A, B, A give three draws. The record's sortOrder is that of its first quad.
        if (!open || open->textureId != textureId) {
            DrawRecord d;
            d.kind = DrawKind::Quads2D;
            d.texture = q.texture;
            d.textureId = textureId;
            d.transparent = true;
            d.depthTest = false;
            d.sortOrder = order;
            d.first = uint32_t(frame_.quads.size());
            frame_.draws.push_back(std::move(d));
            // This pointer would dangle if the vector grew, so it is taken again after each push,
            // and nothing else may add draws inside the loop.
            open = &frame_.draws.back();
        }
        // Shaped quads get a pixel of margin so the anti-aliased rim is not cut off.
        const float margin = q.shape == Shape2D::Rect ? 0.f : 1.f;
        const Vec2 center = (q.min + q.max) * 0.5f;
        const float a = glm::radians(q.rotationDegrees);
        const float ca = std::cos(a), sa = std::sin(a);
        const Vec2 corners[4] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};
        for (const Vec2& k : corners) {
            QuadVertex v;
            v.local = k * (half + Vec2(margin));
            // Rotates the corner offset around the quad's centre, while local keeps the unrotated
            // offset.
            v.position = center + Vec2(ca * v.local.x - sa * v.local.y, sa * v.local.x + ca * v.local.y);
            v.halfSize = half;
            v.shape = Vec2(q.radius, q.thickness);
            v.color = q.color;
            // With a half width of 10 and a margin of 1, the left corner at -11 gives -0.05. The
            // texture coordinates thus run on past the edge, and the image keeps its size inside
            // the quad.
            const Vec2 f = (v.local + half) / (2.f * half);  // 0..1 across the quad, past it in the margin
            v.uv = Vec2(glm::mix(q.uv.x, q.uv.z, f.x), glm::mix(q.uv.y, q.uv.w, f.y));
            v.clip = q.clip;
            v.kind = float(int(q.shape));
            frame_.quads.push_back(v);
        }
        ++open->quadCount;
    }
}

}  // namespace pf
