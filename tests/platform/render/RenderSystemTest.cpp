// The renderer with the null backend: what a frame draws, how it is grouped and in which order.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldText.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace pf {
namespace {

// Runs whole engine frames and reads back what the renderer recorded: draws, instances, sprites,
// quads and passes. The fixture uses the null backend; one separate test uses GL without a
// context. Tests place objects, step a frame, then pick out the draws of one kind. A draw refers
// to the frame's shared arrays by a first index and a count, so checks on single instances or
// vertices go through both. The Draw2D list is static, so the fixture clears it before and after
// each test to keep quads from leaking into the next.
class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() : backend(engine) {
        engine.AddSystem(&render);
        Draw2D::Clear();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
    }
    ~RenderSystemTest() override { Draw2D::Clear(); }

    // Mesh and material are shared: objects made with the same two can be grouped into one
    // instanced draw, so pass the same pointers when a test counts draws.
    GameObject* Object(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, const Vec3& at) {
        GameObject* go = GameObject::Create("Thing");
        go->GetTransform()->SetPosition(at);
        go->AddComponent<MeshRenderer>(mesh, material);
        return go;
    }
    const RenderFrame& Frame() {
        backend.Step();
        return render.LastFrame();
    }
    // The pointers lead into the renderer's last frame, so use them before stepping another one.
    std::vector<const DrawRecord*> Draws(DrawKind kind) const {
        std::vector<const DrawRecord*> out;
        for (const DrawRecord& d : render.LastFrame().draws)
            if (d.kind == kind) out.push_back(&d);
        return out;
    }
    // Sums instance counts, not draws, since one draw can cover many objects.
    int Instances() const {
        int n = 0;
        for (const DrawRecord* d : Draws(DrawKind::Mesh)) n += d->instanceCount;
        return n;
    }

    Engine engine;
    HeadlessBackend backend;
    RenderSystem render{RenderBackendKind::Null};
    Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, FiveHundredObjectsOfThreeMeshesAndTwoMaterialsTakeSixInstancedCalls) {
    const std::shared_ptr<Mesh> meshes[] = {Mesh::Sphere(), Mesh::Box(), Mesh::Cylinder()};
    const std::shared_ptr<Material> materials[] = {Material::Create(Vec4(1, 0, 0, 1)), Material::Create(Vec4(0, 1, 0, 1))};
    // The mesh changes with every object and the material with every third, so the pair repeats
    // after six and all six combinations occur. Depths run from 10 to 59 near the view axis, so
    // culling should remove none.
    for (int i = 0; i < 500; ++i)
        Object(meshes[i % 3], materials[(i / 3) % 2], Vec3(float(i % 10) * 0.5f - 2.f, float(i % 7) * 0.3f - 1.f, 10.f + float(i % 50)));
    const RenderFrame& f = Frame();
    const auto meshDraws = Draws(DrawKind::Mesh);
    ASSERT_EQ(meshDraws.size(), 6u);
    std::set<std::pair<uint64_t, uint64_t>> pairs;
    for (const DrawRecord* d : meshDraws) pairs.insert({d->meshId, d->materialId});
    EXPECT_EQ(pairs.size(), 6u);
    EXPECT_EQ(Instances(), 500);
    EXPECT_EQ(f.instances.size(), 500u);
    EXPECT_EQ(f.Count(DrawKind::Sky), 1);
    // Six mesh draws and the sky.
    EXPECT_EQ(render.LastDrawCalls(), 7);
    // Each instance carries its object's matrix.
    for (const DrawRecord* d : meshDraws)
        for (int k = 0; k < d->instanceCount; ++k) {
            // Column 3 of the matrix holds the translation. Objects were placed at z = 10 or
            // beyond, so an identity matrix, with z = 0, would fail the check.
            const Vec3 t(f.instances[d->first + uint32_t(k)].model[3]);
            EXPECT_GE(t.z, 10.f);
        }
}

TEST_F(RenderSystemTest, OnlyVisibleObjectsAreDrawn) {
    struct Case {
        std::string name;
        std::function<void(GameObject*, Camera*)> hide;
    };
    const std::vector<Case> cases = {
        {"inactive object", [](GameObject* g, Camera*) { g->SetActive(false); }},
        {"disabled renderer", [](GameObject* g, Camera*) { g->GetComponent<MeshRenderer>()->enabled = false; }},
        {"inactive parent",
         [](GameObject* g, Camera*) {
             // The child itself stays active, so it can only be hidden through its parent. The
             // name lets the clean-up below find this extra object.
             GameObject* parent = GameObject::Create("Parent");
             g->GetTransform()->SetParent(parent->GetTransform());
             parent->SetActive(false);
         }},
        {"no material", [](GameObject* g, Camera*) { g->GetComponent<MeshRenderer>()->material = nullptr; }},
        {"destroyed this frame", [](GameObject* g, Camera*) { Destroy(g); }},
        {"behind the camera", [](GameObject* g, Camera*) { g->GetTransform()->SetPosition(Vec3(0, 0, -10)); }},
        {"beyond the far clip", [](GameObject* g, Camera* c) { g->GetTransform()->SetPosition(Vec3(0, 0, c->farClip + 5.f)); }},
        {"far to the side", [](GameObject* g, Camera*) { g->GetTransform()->SetPosition(Vec3(80, 0, 10)); }},
        {"layer not in the mask",
         [](GameObject* g, Camera* c) {
             g->SetLayer(5);
             c->cullingMask = ~(1u << 5);
         }},
    };
    const auto mesh = Mesh::Box();
    const auto material = Material::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layer case leaves bit 5 of the mask cleared, so each case starts again from a camera
        // that sees all layers.
        camera->cullingMask = 0xFFFFFFFFu;
        std::vector<GameObject*> made;
        // A Ref can be tested after its object is gone, which the "destroyed this frame" case
        // needs: a raw pointer in made would dangle by then.
        std::vector<Ref<GameObject>> refs;
        for (int i = 0; i < 4; ++i) {
            made.push_back(Object(mesh, material, Vec3(float(i) - 1.5f, 0, 8)));
            refs.emplace_back(made.back());
        }
        // This first frame shows that all four are visible, so the drop to 3 is due to the hiding
        // alone.
        Frame();
        EXPECT_EQ(Instances(), 4);
        c.hide(made[1], camera);
        Frame();
        EXPECT_EQ(Instances(), 3);
        // Parents are only collected here and destroyed in the next loop, so the object list isn't
        // changed while it is walked. They also come after the four things in refs, so a child
        // goes before its parent.
        for (GameObject* g : engine.Objects())
            if (g && g->Name() == "Parent") refs.emplace_back(g);
        for (auto& r : refs)
            if (r) engine.DestroyImmediate(r.Get());
        refs.clear();
    }
}

TEST_F(RenderSystemTest, TransparentObjectsComeAfterOpaqueOnesFarthestFirst) {
    const auto mesh = Mesh::Sphere();
    auto glassA = Material::Create(Vec4(1, 1, 1, 0.5f));
    glassA->transparent = true;
    auto glassB = Material::Create(Vec4(1, 0, 0, 0.5f));
    glassB->transparent = true;
    // The nearest glass is made first and the opaque object last, so the expected order can't come
    // from creation order.
    GameObject* nearA = Object(mesh, glassA, Vec3(0, 0, 4));
    Object(mesh, glassB, Vec3(0.5f, 0, 30));
    Object(mesh, glassA, Vec3(-0.5f, 0, 20));
    Object(mesh, Material::Create(), Vec3(0, 0, 50));
    Frame();
    // A reference into the renderer's frame, not a copy: after the second Frame below, depths()
    // reads the new instances through it.
    const auto& inst = render.LastFrame().instances;
    auto depths = [&] {
        std::vector<std::pair<bool, std::vector<float>>> out;  // per draw: transparent, instance depths
        for (const DrawRecord* d : Draws(DrawKind::Mesh)) {
            std::vector<float> z;
            for (int k = 0; k < d->instanceCount; ++k) z.push_back(inst[d->first + uint32_t(k)].model[3].z);
            out.emplace_back(d->transparent, z);
        }
        return out;
    };
    // Opaque first; then far to near, neighbours sharing mesh and material in one call.
    using Draw = std::pair<bool, std::vector<float>>;
    EXPECT_EQ(depths(), (std::vector<Draw>{{false, {50.f}}, {true, {30.f}}, {true, {20.f, 4.f}}}));
    // At 20 and 4 the two glassA objects were neighbours and shared a call. At 40, the moved one
    // has glassB's 30 between it and the other, and merging them would break the far-to-near
    // order.
    nearA->GetTransform()->SetPosition(Vec3(0, 0, 40));
    Frame();
    EXPECT_EQ(depths(), (std::vector<Draw>{{false, {50.f}}, {true, {40.f}}, {true, {30.f}}, {true, {20.f}}}));
}

TEST_F(RenderSystemTest, WorldTextsRasteriseOnlyWhenTheirTextChanges) {
    std::vector<WorldText*> texts;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("Label");
        go->GetTransform()->SetPosition(Vec3(float(i % 10) - 5.f, float(i / 10), 12.f));
        // Each label needs its own string, because equal text in an equal style would come from
        // the cache and add no raster.
        texts.push_back(go->AddComponent<WorldText>("cache test " + std::to_string(i)));
    }
    // The counter is static and may already have run in other tests, so the checks compare with
    // this value instead of zero.
    const uint64_t before = TextRaster::RasterCount();
    Frame();
    EXPECT_EQ(TextRaster::RasterCount(), before + 50);
    int textDraws = 0;
    for (const DrawRecord* d : Draws(DrawKind::Sprites)) textDraws += d->source == SpriteSource::WorldText;
    EXPECT_EQ(textDraws, 50);
    backend.RunFrames(5);
    EXPECT_EQ(TextRaster::RasterCount(), before + 50);

    texts[7]->text = "cache test changed";
    Frame();
    EXPECT_EQ(TextRaster::RasterCount(), before + 51);
    // Fading is applied when drawing: no new raster.
    texts[8]->color.a = 0.25f;
    Frame();
    EXPECT_EQ(TextRaster::RasterCount(), before + 51);
    // Unlike the alpha above, a change of hue is part of the raster, so the total becomes 50
    // labels plus one text change plus this one.
    texts[9]->color = Vec4(1, 0, 0, 1);
    Frame();
    EXPECT_EQ(TextRaster::RasterCount(), before + 52);
}

TEST_F(RenderSystemTest, ParticlesAndTrailsBecomeCameraFacingQuads) {
    GameObject* fx = GameObject::Create("Burst");
    fx->GetTransform()->SetPosition(Vec3(0, 0, 10));
    ParticleSystem* ps = nullptr;
    {
        // Playing on awake must be off before the creation hooks run, or the system could emit
        // particles beyond the 20 counted below.
        BuildScope build;
        ps = fx->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
    }
    // Five seconds outlast the six frames stepped below, so no particle dies before the count.
    ps->lifetime = Vec2(5.f);
    ps->Emit(20);

    GameObject* runner = GameObject::Create("Runner");
    runner->GetTransform()->SetPosition(Vec3(0, 0, 8));
    TrailRenderer* trail = runner->AddComponent<TrailRenderer>();
    // Each move of 0.2 is well over this minimum distance.
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i < 6; ++i) {
        runner->GetTransform()->SetPosition(Vec3(0.2f * float(i), 0, 8));
        backend.Step();
    }
    const RenderFrame& f = render.LastFrame();
    const DrawRecord* particles = nullptr;
    const DrawRecord* trailDraw = nullptr;
    for (const DrawRecord* d : Draws(DrawKind::Sprites)) {
        if (d->source == SpriteSource::Particles) particles = d;
        if (d->source == SpriteSource::Trail) trailDraw = d;
    }
    // An assertion that ends the test, because the next lines dereference the pointer.
    ASSERT_TRUE(particles);
    EXPECT_EQ(particles->quadCount, 20);
    EXPECT_TRUE(particles->texture);  // the default soft disc
    ASSERT_TRUE(trailDraw);
    // A trail of n points has n - 1 segments, with one quad for each.
    EXPECT_EQ(trailDraw->quadCount, int(trail->Points().size()) - 1);
    // A particle quad faces the camera: its corners share the particle's depth.
    for (uint32_t k = 0; k < 4; ++k) EXPECT_NEAR(f.sprites[particles->first + k].position.z, f.sprites[particles->first].position.z, 1e-4f);
    // Four vertices per quad; the equality also shows that nothing else added sprites to this
    // frame.
    EXPECT_EQ(f.sprites.size(), size_t(4 * (particles->quadCount + trailDraw->quadCount)));
}

TEST_F(RenderSystemTest, CamerasDrawByDepthAndModelCamerasGoBetweenTheQuads) {
    // The camera made first gets the higher depth, so the pass order expected below can't come
    // from creation order.
    camera->depth = 5;
    camera->clear = CameraClear::Color;
    GameObject* second = GameObject::Create("Background Camera");
    Camera* background = second->AddComponent<Camera>();
    background->depth = -1;
    GameObject* model = GameObject::Create("Model Camera");
    Camera* preview = model->AddComponent<Camera>();
    preview->overlay = true;
    // Order 1 puts the model after the quads of order 1 and before those of order 5.
    preview->overlaySortOrder = 1;
    preview->clear = CameraClear::DepthOnly;

    auto icon = Texture::Create(1, 1, std::vector<uint8_t>(4, 255));
    Quad2D q;
    q.min = Vec2(10.f);
    q.max = Vec2(50.f);
    // Submitted as 5, 0, 1, 0, so the list must be sorted before drawing. Each lambda changes a
    // copy and leaves q plain for the next call.
    Draw2D::Submit(5, [&] { Quad2D t = q; t.texture = icon; return t; }());
    Draw2D::Submit(0, q);
    Draw2D::Submit(1, [&] { Quad2D t = q; t.texture = icon; return t; }());
    Draw2D::Submit(0, [&] { Quad2D t = q; t.shape = Shape2D::Circle; return t; }());
    Frame();
    const RenderFrame& f = render.LastFrame();
    ASSERT_EQ(f.passes.size(), 3u);
    EXPECT_EQ(f.passes[0].camera, background);
    EXPECT_EQ(f.passes[1].camera, camera);
    EXPECT_EQ(f.passes[2].camera, preview);
    EXPECT_EQ(f.Count(DrawKind::Sky), 1);  // only the background camera clears to the sky

    // Screen space after the world passes: [order 0 ×2] [order 1] model camera [order 5].
    std::vector<std::string> order;
    for (const DrawRecord& d : f.draws) {
        if (d.kind == DrawKind::Quads2D) order.push_back("quads" + std::to_string(d.sortOrder) + "x" + std::to_string(d.quadCount));
        if (d.kind == DrawKind::Pass && d.pass == 2) order.push_back("model");
    }
    const std::vector<std::string> expected = {"quads0x2", "quads1x1", "model", "quads5x1"};
    EXPECT_EQ(order, expected);
    // Four quads of four vertices make 16. Both quads of order 0 come first in the sequence they
    // were submitted, so vertex 4 opens the circle; its shape is stored in the vertex as a float.
    EXPECT_EQ(f.quads.size(), 16u);
    EXPECT_EQ(f.quads[4].kind, float(int(Shape2D::Circle)));
    // The circle has a pixel of margin for its soft rim; the rect has none.
    EXPECT_FLOAT_EQ(f.quads[0].position.x, 10.f);
    EXPECT_FLOAT_EQ(f.quads[4].position.x, 9.f);
}

TEST_F(RenderSystemTest, QuadsBatchUntilTheTextureChanges) {
    // The two textures have equal pixels, so the batch break between them shows that batching goes
    // by texture, not by content.
    auto a = Texture::Create(1, 1, std::vector<uint8_t>(4, 255));
    auto b = Texture::Create(1, 1, std::vector<uint8_t>(4, 255));
    // The runs are two, three, one and one long. The last untextured quad can't join the first
    // two, because only neighbours are merged and the drawing order is kept.
    const std::shared_ptr<Texture> sequence[] = {nullptr, nullptr, a, a, a, b, nullptr};
    for (const auto& t : sequence) {
        Quad2D q;
        q.max = Vec2(20.f);
        q.texture = t;
        Draw2D::Submit(0, q);
    }
    Frame();
    std::vector<int> batches;
    for (const DrawRecord* d : Draws(DrawKind::Quads2D)) batches.push_back(d->quadCount);
    EXPECT_EQ(batches, (std::vector<int>{2, 3, 1, 1}));
}

TEST_F(RenderSystemTest, CameraMapsBetweenWorldAndScreen) {
    camera->GetTransform()->SetPosition(Vec3(1, 2, -3));
    camera->GetTransform()->SetEuler(Vec3(20, 10, 0));
    // Whatever the camera's pose, a point on its forward axis lands in the middle of the screen,
    // with its distance of 7 as screen z.
    const Vec3 ahead = camera->GetTransform()->Position() + camera->GetTransform()->Forward() * 7.f;
    const Vec3 s = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, float(App::ScreenWidth()) / 2.f, 0.01f);
    EXPECT_NEAR(s.y, float(App::ScreenHeight()) / 2.f, 0.01f);
    EXPECT_NEAR(s.z, 7.f, 1e-3f);
    const Vec3 points[] = {{0, 0, 5}, {2, 3, 9}, {-4, 1, 20}};
    for (const Vec3& p : points) {
        const Vec3 screen = camera->WorldToScreenPoint(p);
        const Vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, p), 0.f, 1e-3f);
        // Without z the screen point has no depth, so only the direction can be compared: a dot
        // product of 1 between unit vectors means the ray runs through the point.
        const Ray ray = camera->ScreenPointToRay(Vec2(screen));
        const Vec3 toPoint = glm::normalize(p - ray.origin);
        EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.f, 1e-5f);
    }
    // A point up and to the right lands up and to the right on screen (origin bottom-left).
    const Vec3 ur = camera->WorldToScreenPoint(ahead + camera->GetTransform()->Right() + camera->GetTransform()->Up());
    EXPECT_GT(ur.x, s.x);
    EXPECT_GT(ur.y, s.y);
    EXPECT_EQ(Camera::Main(), camera);
}

TEST(RenderSystemWithoutWindow, TheGlBackendWithoutAContextSaysSoOnceAndStillBuildsFrames) {
    Engine engine;
    HeadlessBackend backend(engine);
    RenderSystem gl(RenderBackendKind::GL);
    engine.AddSystem(&gl);
    GameObject::Create("Camera")->AddComponent<Camera>();
    LogCapture log;
    // Three frames, so a message logged in each one would be counted three times instead of once.
    backend.RunFrames(3);
    EXPECT_EQ(log.Count("no current OpenGL context"), 1);
    EXPECT_EQ(gl.LastFrame().Count(DrawKind::Sky), 1);
    int w = -1, h = -1;
    EXPECT_TRUE(gl.ReadPixels(w, h).empty());
}

}  // namespace
}  // namespace pf
