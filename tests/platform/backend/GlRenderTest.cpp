// The GL backend in a real window under Xvfb: what reaches the pixels. Colours are checked
// roughly (basic facts such as "red here, sky there"), never pixel for pixel.
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "tests/common/XServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace pf {
namespace {

// Draws small scenes through the GL renderer and compares chosen pixels with the colours the scene
// must give. SetUp opens the window first, then builds the render system on it and a main camera
// that clears to black. A test adds objects, quads or cameras, calls Draw, and looks at the result
// through At or Centre; these read the copy the last Draw made, so a change to the scene shows
// only after another Draw. Render settings and submitted quads are global and would carry over
// from test to test, so SetUp and TearDown both reset them.
class GlRender : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_XSERVER();
        window = std::make_unique<SdlBackend>(engine);
        WindowOptions o;
        o.vsync = false;
        ASSERT_EQ(window->Open(o), WindowOpen::Ok) << window->LastError();
        render = std::make_unique<RenderSystem>(RenderBackendKind::GL);
        engine.AddSystem(render.get());
        RenderSettings::Reset();
        RenderSettings::Current().fog = false;
        Draw2D::Clear();
        GameObject* go = GameObject::Create("Main Camera");
        camera = go->AddComponent<Camera>();
        camera->clear = CameraClear::Color;
        camera->clearColor = Vec4(0.f, 0.f, 0.f, 1.f);
        window->Step();
    }
    // gtest calls this even when SetUp stopped early, so render may still be null here; resetting
    // an empty pointer does nothing. The render system goes while the window is still open, since
    // the window member is destroyed only later, with the fixture.
    void TearDown() override {
        Draw2D::Clear();
        RenderSettings::Reset();
        render.reset();
    }

    // Draws a frame and reads it back (top row first).
    void Draw() {
        render->Render();
        // ReadPixels also fills width and height with the size of the whole window, bars included,
        // at four bytes a pixel.
        pixels = render->ReadPixels(width, height);
        ASSERT_EQ(pixels.size(), size_t(width) * size_t(height) * 4);
    }
    // Pixel of the game's screen, from its bottom-left like every screen coordinate.
    glm::ivec3 At(int x, int y) const {
        // The read-back has its top row first while y counts from the bottom, so the row is
        // flipped after the bar offset is added. In a window 960 high without bars, y = 5 reads
        // row 954. A Draw must have filled pixels, and the point must lie inside the window.
        const Letterbox b = window->Screen();
        const int row = height - 1 - (b.y + y), col = b.x + x;
        const uint8_t* p = &pixels[(size_t(row) * size_t(width) + size_t(col)) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    }
    glm::ivec3 Centre() const { return At(App::ScreenWidth() / 2, App::ScreenHeight() / 2); }
    GameObject* Thing(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m, const Vec3& at) {
        GameObject* go = GameObject::Create("Thing");
        go->GetTransform()->SetPosition(at);
        go->AddComponent<MeshRenderer>(mesh, m);
        return go;
    }

    Engine engine;
    std::unique_ptr<SdlBackend> window;
    std::unique_ptr<RenderSystem> render;
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

std::string Str(const glm::ivec3& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The tolerance holds for each channel by itself: against pure red, 215,40,40 still passes and
// 214,0,0 does not. Tests that need a nearly exact colour pass a smaller one.
bool Near(const glm::ivec3& c, const glm::ivec3& want, int tolerance = 40) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
}

TEST_F(GlRender, SkyGradientAndAnUnlitBox) {
    camera->clear = CameraClear::Sky;
    RenderSettings& s = RenderSettings::Current();
    s.skyTop = Vec3(0, 0, 1);
    s.skyHorizon = Vec3(0, 1, 0);
    s.skyBottom = Vec3(1, 0, 0);
    // Unlit, so the box shows its plain material colour and no light is needed in the scene.
    Thing(Mesh::Box(), Material::Create(Vec4(1, 0, 0, 1), false), Vec3(0, 0, 5));
    Draw();
    EXPECT_TRUE(Near(Centre(), {255, 0, 0})) << Str(Centre());
    const glm::ivec3 top = At(App::ScreenWidth() / 2, App::ScreenHeight() - 2);
    const glm::ivec3 bottom = At(App::ScreenWidth() / 2, 1);
    EXPECT_GT(top.b, top.g);   // above the horizon: towards the top colour
    // Red belongs to the bottom colour alone, so it must be all but absent above the horizon.
    EXPECT_LT(top.r, 20);
    EXPECT_GT(bottom.r, 200);  // looking down: the bottom colour
}

TEST_F(GlRender, LightFacingTheViewerBrightensWhatFacesIt) {
    // Winding, culling and normals together: the lit front of a sphere faces the camera.
    RenderSettings::Current().ambient = Vec3(0.1f);
    // This material leaves out the false that the other tests pass, so it is lit, and white gives
    // the light's full strength in every channel.
    Thing(Mesh::Sphere(1.f), Material::Create(Vec4(1.f)), Vec3(0, 0, 6));
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 1.f;
    struct Case {
        Vec3 forward;
        bool bright;
    };
    // The camera looks along +Z. A light pointing the same way strikes the side of the sphere that
    // faces the viewer; turned to -Z it strikes the far side and only the ambient light is left in
    // the centre. The limits apply to the sum of three channels, at most 765.
    for (const Case& c : {Case{{0, 0, 1}, true}, Case{{0, 0, -1}, false}}) {
        sun->GetTransform()->SetForward(c.forward);
        Draw();
        const int brightness = Centre().r + Centre().g + Centre().b;
        if (c.bright) EXPECT_GT(brightness, 500);
        else EXPECT_LT(brightness, 200);
    }
}

TEST_F(GlRender, ManyInstancesOfOneMeshLandWhereTheirObjectsAre) {
    auto green = Material::Create(Vec4(0, 1, 0, 1), false);
    // Cubes 0.3 wide at steps of 0.5 leave gaps of 0.2: the one at 0 ends at 0.15 and the next
    // begins at 0.35, so the point 0.25 tested below lies in the middle of a gap.
    auto cube = Mesh::Box(Vec3(0.3f));
    for (int y = -5; y <= 5; ++y)
        for (int x = -5; x <= 5; ++x) Thing(cube, green, Vec3(float(x) * 0.5f, float(y) * 0.5f, 10.f));
    Draw();
    // All 121 cubes share one mesh and one material, which is what lets them go out as a single
    // instanced call. A material made per cube would defeat this check.
    EXPECT_EQ(render->LastDrawCalls(), 1);
    const int checks[][2] = {{-5, -5}, {5, 5}, {-5, 5}, {0, 0}, {3, -2}};
    for (const auto& k : checks) {
        // WorldToScreenPoint answers in screen pixels from the bottom-left, the same origin At
        // expects, so the camera's own projection says where each cube must appear.
        const Vec3 s = camera->WorldToScreenPoint(Vec3(float(k[0]) * 0.5f, float(k[1]) * 0.5f, 10.f));
        EXPECT_TRUE(Near(At(int(s.x), int(s.y)), {0, 255, 0})) << k[0] << "," << k[1];
    }
    // Between the cubes: the clear colour.
    const Vec3 gap = camera->WorldToScreenPoint(Vec3(0.25f, 0.25f, 10.f));
    EXPECT_TRUE(Near(At(int(gap.x), int(gap.y)), {0, 0, 0}));
}

TEST_F(GlRender, QuadShapesAreCutInTheFragmentShader) {
    const int cx = App::ScreenWidth() / 2, cy = App::ScreenHeight() / 2;
    struct Case {
        Shape2D shape;
        float radius, thickness;
        bool centreFilled, cornerFilled, edgeMiddleFilled;
    };
    // The quad is 200 px square and the corner sample lies 3 px in from both sides. With radius 40
    // the rounding's centre is 37 px away on each axis, about 52 px in all, so the corner is cut.
    // The edge sample is 95 px from the centre: inside the circle's 100, and inside the ring,
    // which with thickness 20 runs from 80 to 100.
    const Case cases[] = {
        {Shape2D::Rect, 0, 0, true, true, true},
        {Shape2D::RoundedRect, 40, 0, true, false, true},
        {Shape2D::Circle, 0, 0, true, false, true},
        {Shape2D::Ring, 0, 20, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shape));
        // Submitted quads stay from frame to frame until cleared; without this the previous circle
        // would fill the empty centre of the ring.
        Draw2D::Clear();
        Quad2D q;
        q.min = Vec2(float(cx - 100), float(cy - 100));
        q.max = Vec2(float(cx + 100), float(cy + 100));
        q.color = Vec4(1, 0, 1, 1);
        q.shape = c.shape;
        q.radius = c.radius;
        q.thickness = c.thickness;
        Draw2D::Submit(0, q);
        Draw();
        const glm::ivec3 magenta(255, 0, 255), black(0);
        EXPECT_TRUE(Near(Centre(), c.centreFilled ? magenta : black)) << Str(Centre());
        EXPECT_TRUE(Near(At(cx - 97, cy - 97), c.cornerFilled ? magenta : black));
        EXPECT_TRUE(Near(At(cx - 95, cy), c.edgeMiddleFilled ? magenta : black));
        EXPECT_TRUE(Near(At(cx - 110, cy), black));  // outside the quad
    }
    // The clip rect cuts the quad.
    Draw2D::Clear();
    Quad2D q;
    q.min = Vec2(float(cx - 100), float(cy - 100));
    q.max = Vec2(float(cx + 100), float(cy + 100));
    // The clip holds the left, bottom, right and top limits. Only the left one bites here, at the
    // middle of the quad, so the sample at cx - 50 is cut away and the one at cx + 50 stays.
    q.clip = Vec4(float(cx), -1e9f, 1e9f, 1e9f);
    Draw2D::Submit(0, q);
    Draw();
    EXPECT_TRUE(Near(At(cx - 50, cy), {0, 0, 0}));
    EXPECT_TRUE(Near(At(cx + 50, cy), {255, 255, 255}));
}

TEST_F(GlRender, TexturesShowUprightOnQuadsAndMeshes) {
    // Rows top first: the top row red, the bottom row blue.
    auto t = Texture::Create(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    // Without smoothing the two texels do not blend, so each half of the quad is one flat colour.
    t->smooth = false;
    t->repeat = false;
    const int cx = App::ScreenWidth() / 2, cy = App::ScreenHeight() / 2;
    Quad2D q;
    q.min = Vec2(float(cx - 50), float(cy - 50));
    q.max = Vec2(float(cx + 50), float(cy + 50));
    q.texture = t;
    Draw2D::Submit(0, q);
    Draw();
    // Each texel covers 50 of the quad's 100 px, so 25 px above and below the centre is the middle
    // of each.
    EXPECT_TRUE(Near(At(cx, cy + 25), {255, 0, 0}));
    EXPECT_TRUE(Near(At(cx, cy - 25), {0, 0, 255}));

    Draw2D::Clear();
    auto m = Material::Create(Vec4(1.f), false);
    m->texture = t;
    Thing(Mesh::Quad(Vec2(2.f)), m, Vec3(0, 0, 4));
    Draw();
    // 60 px from the centre is beyond the 50 px reach of the earlier quad, so these colours can
    // come only from the mesh.
    EXPECT_TRUE(Near(At(cx, cy + 60), {255, 0, 0}));
    EXPECT_TRUE(Near(At(cx, cy - 60), {0, 0, 255}));
}

TEST_F(GlRender, AModelCameraDrawsOverTheQuadsUpToItsSortOrder) {
    // Layer 8 is hidden from the main camera and is the only layer the preview camera sees, so any
    // red on the screen was drawn by the preview.
    camera->cullingMask = ~(1u << 8);
    GameObject* box = Thing(Mesh::Box(), Material::Create(Vec4(1, 0, 0, 1), false), Vec3(0, 0, 5));
    box->SetLayer(8);
    GameObject* previewObject = GameObject::Create("Preview Camera");
    Camera* preview = previewObject->AddComponent<Camera>();
    preview->overlay = true;
    // Clearing depth alone keeps the picture already drawn beneath the model.
    preview->clear = CameraClear::DepthOnly;
    preview->cullingMask = 1u << 8;
    Quad2D panel;
    panel.max = Vec2(float(App::ScreenWidth()), float(App::ScreenHeight()));
    Draw2D::Submit(3, panel);
    struct Case {
        int order;
        glm::ivec3 centre;
    };
    // The panel has sort order 3. A camera of order 3 draws after it and the red box covers it; at
    // order 2 the panel comes later and paints the centre white.
    for (const Case& c : {Case{3, {255, 0, 0}}, Case{2, {255, 255, 255}}}) {
        preview->overlaySortOrder = c.order;
        Draw();
        EXPECT_TRUE(Near(Centre(), c.centre)) << "sort order " << c.order << ": " << Str(Centre());
    }
}

TEST_F(GlRender, AWideWindowKeepsTheScreenPortraitWithBlackBars) {
    SDL_SetWindowSize(window->Window(), 960, 960);
    // The new size arrives as a window event that Step has to handle, so the loop polls for up to
    // a second. A 960 px high window gives a screen 960 * 9 / 16 = 540 wide, which leaves (960 -
    // 540) / 2 = 210 on each side.
    for (int i = 0; i < 50 && window->Screen().x != 210; ++i) {
        SDL_Delay(20);
        window->Step();
    }
    ASSERT_EQ(window->Screen().x, 210);
    ASSERT_EQ(App::ScreenWidth(), 540);
    ASSERT_EQ(App::ScreenHeight(), 960);
    camera->clearColor = Vec4(1, 1, 0, 1);
    Draw();
    ASSERT_EQ(width, 960);
    // At adds the bar offset and so counts from the game's screen; this reads plain window pixels,
    // which the bars need. The screen covers columns 210 to 749: 100 and 860 are in the bars, 215
    // is just inside the left edge.
    const auto raw = [&](int x, int yFromTop) {
        const uint8_t* p = &pixels[(size_t(yFromTop) * size_t(width) + size_t(x)) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    EXPECT_TRUE(Near(raw(100, 480), {0, 0, 0}));
    EXPECT_TRUE(Near(raw(860, 480), {0, 0, 0}));
    EXPECT_TRUE(Near(raw(480, 480), {255, 255, 0}));
    EXPECT_TRUE(Near(raw(215, 10), {255, 255, 0}));
}

// A multisampled screen is drawn offscreen and resolved into the window: the same picture, its
// slanted edges blended with what lies behind, the letterbox bars still black.
TEST_F(GlRender, AMultisampledScreenSmoothsEdgesAndShowsTheSamePicture) {
    // The turn of 30 degrees gives the box slanted edges; upright ones could fall on pixel borders
    // and show no blending.
    Thing(Mesh::Box(Vec3(2.f)), Material::Create(Vec4(1, 0, 0, 1), false), Vec3(0, 0, 6))->GetTransform()->SetEuler(Vec3(0, 0, 30));
    // An unlit red box on black yields a red channel of 0 or 255, so values between 41 and 214
    // come only from smoothed edges. Without multisampling the count must be exactly zero.
    const auto blended = [&] {
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] > 40 && pixels[i] < 215) ++n;  // between black and red
        return n;
    };
    struct Case {
        int samples;
        bool smooth;
    };
    // The last case goes back to 0 after 4, so that leaving multisampling is tested as well as
    // entering it.
    for (const Case& c : {Case{0, false}, Case{4, true}, Case{0, false}}) {
        SCOPED_TRACE(c.samples);
        render->SetScreenSamples(c.samples);
        Draw();
        EXPECT_EQ(render->ScreenSamples(), c.samples);
        EXPECT_TRUE(Near(Centre(), {255, 0, 0}, 2)) << Str(Centre());
        EXPECT_TRUE(Near(At(5, 5), {0, 0, 0}, 2)) << Str(At(5, 5));
        if (c.smooth) EXPECT_GT(blended(), 200);
        else EXPECT_EQ(blended(), 0);
    }
    // A resize remakes the buffer: the bars beside the portrait screen stay black.
    render->SetScreenSamples(4);
    SDL_SetWindowSize(window->Window(), 960, 960);
    for (int i = 0; i < 50 && window->Screen().x != 210; ++i) {
        SDL_Delay(20);
        window->Step();
    }
    ASSERT_EQ(window->Screen().x, 210);
    render->SetScreenSamples(4);
    Draw();
    ASSERT_EQ(width, 960);
    EXPECT_EQ(render->ScreenSamples(), 4);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}, 2)) << Str(Centre());
    // Row 480, column 100 of the 960 px wide window, which lies in the left bar.
    EXPECT_TRUE(Near(glm::ivec3(pixels[(480 * 960 + 100) * 4], pixels[(480 * 960 + 100) * 4 + 1], pixels[(480 * 960 + 100) * 4 + 2]),
                     {0, 0, 0}, 2));
    EXPECT_GT(blended(), 200);
}

TEST_F(GlRender, ACameraDrawsIntoItsRenderTextureWhichShowsThisFramesPicture) {
    // The box is seen only by the texture's camera; the screen sees it through a quad.
    camera->cullingMask = ~(1u << 9);
    auto paint = Material::Create(Vec4(1, 0, 0, 1), false);
    GameObject* box = Thing(Mesh::Box(), paint, Vec3(0, 0, 4));
    box->SetLayer(9);
    auto target = RenderTexture::Create(64, 64);
    ASSERT_TRUE(target);
    Camera* eye = GameObject::Create("Texture Camera")->AddComponent<Camera>();
    eye->targetTexture = target;
    eye->cullingMask = 1u << 9;
    eye->clear = CameraClear::Color;
    eye->clearColor = Vec4(0, 0, 1, 1);
    eye->depth = 10;  // above the screen camera: a target still draws first
    const int cx = App::ScreenWidth() / 2, cy = App::ScreenHeight() / 2;
    Quad2D q;
    q.min = Vec2(float(cx - 100), float(cy - 100));
    q.max = Vec2(float(cx + 100), float(cy + 100));
    q.texture = target;
    Draw2D::Submit(0, q);

    Draw();
    EXPECT_TRUE(Near(Centre(), {255, 0, 0})) << Str(Centre());
    // 5 px in from the corner of a 200 px quad showing 64 texels is texel 1, clear of the box, so
    // the texture camera's blue shows.
    EXPECT_TRUE(Near(At(cx - 95, cy + 95), {0, 0, 255})) << Str(At(cx - 95, cy + 95));
    EXPECT_TRUE(Near(At(cx, cy + 150), {0, 0, 0}));  // beside the quad: the screen camera's clear
    int w = 0, h = 0;
    std::vector<uint8_t> picture = render->ReadPixels(*target, w, h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    // Picture and w are captured by reference, so after the resize below the same lambda indexes
    // the new picture with its new width.
    const auto texel = [&](int x, int yFromTop) {
        const uint8_t* p = &picture[(size_t(yFromTop) * size_t(w) + size_t(x)) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    EXPECT_TRUE(Near(texel(32, 32), {255, 0, 0}));
    EXPECT_TRUE(Near(texel(1, 1), {0, 0, 255}));

    // The same frame's picture, not the last one's.
    paint->color = Vec4(0, 1, 0, 1);
    Draw();
    EXPECT_TRUE(Near(Centre(), {0, 255, 0})) << Str(Centre());

    // A resize makes the framebuffer again at the new size; the camera's aspect follows it.
    ASSERT_TRUE(target->Resize(128, 32));
    // The aspect comes from the texture's own size, 128 / 32, and is right before anything is
    // drawn again.
    EXPECT_FLOAT_EQ(eye->Aspect(), 4.f);
    Draw();
    picture = render->ReadPixels(*target, w, h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 32);
    EXPECT_TRUE(Near(texel(64, 16), {0, 255, 0}));
    EXPECT_TRUE(Near(texel(2, 16), {0, 0, 255}));  // wide view: the box no longer reaches the sides
    // Still one: the resized framebuffer replaced the old one instead of joining it.
    EXPECT_EQ(render->GpuRenderTargets(), 1);

    // Nothing holds the texture any more: its framebuffer goes.
    eye->targetTexture.reset();
    Draw2D::Clear();
    q.texture.reset();
    target.reset();
    Draw();
    render->ReleaseUnused();
    EXPECT_EQ(render->GpuRenderTargets(), 0);
}

TEST_F(GlRender, AMaterialsTilingRepeatsItsTexture) {
    // Left texel red, right texel green, on a quad filling a known stretch of the screen.
    auto t = Texture::Create(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    t->smooth = false;
    auto m = Material::Create(Vec4(1.f), false);
    m->texture = t;
    Thing(Mesh::Quad(Vec2(2.f)), m, Vec3(0, 0, 4));
    const auto colourAt = [&](float x) {
        const Vec3 s = camera->WorldToScreenPoint(Vec3(x, 0.f, 4.f));
        return At(int(s.x), int(s.y));
    };
    struct Case {
        Vec2 tiling;
        glm::ivec3 at[4];  // at x = -0.75, -0.25, 0.25, 0.75
    };
    const glm::ivec3 red{255, 0, 0}, green{0, 255, 0};
    // The quad spans x from -1 to 1, so the four points fall at 0.125, 0.375, 0.625 and 0.875
    // across the texture. Tiling 2 doubles these to 0.25, 0.75, 1.25 and 1.75, and the last two
    // wrap round to red and green again.
    const Case cases[] = {{Vec2(1.f), {red, red, green, green}}, {Vec2(2.f, 1.f), {red, green, red, green}}};
    for (const Case& c : cases) {
        m->textureTiling = c.tiling;
        Draw();
        const float xs[] = {-0.75f, -0.25f, 0.25f, 0.75f};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(colourAt(xs[i]), c.at[i])) << "tiling " << c.tiling.x << " at x " << xs[i] << ": " << Str(colourAt(xs[i]));
    }
}

// Needs no window or context, since the version string is passed in. Strings naming OpenGL ES or
// WebGL give the ES dialect; a plain number or null gives the desktop one.
TEST(GlslDialectTest, TheContextVersionChoosesTheShaderHeader) {
    struct Case {
        const char* version;
        GlslDialect dialect;
    };
    const Case cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", GlslDialect::Desktop330},
        {"3.3.0 NVIDIA 535.54", GlslDialect::Desktop330},
        {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", GlslDialect::Es300},
        {"OpenGL ES 3.2 Mesa 22.3.6", GlslDialect::Es300},
        {"WebGL 2.0", GlslDialect::Es300},
        {nullptr, GlslDialect::Desktop330},
    };
    for (const Case& c : cases) EXPECT_EQ(DialectForVersion(c.version), c.dialect) << (c.version ? c.version : "null");
    // A match at position 0 means the header starts with this line. GLSL wants the version
    // directive before any other code, and ES fragment shaders have no default precision for
    // floats.
    EXPECT_EQ(ShaderHeader(GlslDialect::Desktop330).rfind("#version 330 core\n", 0), 0u);
    const std::string es = ShaderHeader(GlslDialect::Es300);
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    EXPECT_NE(es.find("precision highp float;"), std::string::npos);
}

// The browser's shaders (GLSL ES 3.00) in this desktop context, on the same frame: the picture
// must be the one the desktop shaders draw. Covers every program: sky, lit and fogged meshes,
// sprites (a particle-like quad through the trail path is not needed: the sprite program is
// shared), UI shapes and textures.
TEST_F(GlRender, TheWebShadersDrawTheDesktopPicture) {
    camera->clear = CameraClear::Sky;
    RenderSettings& s = RenderSettings::Current();
    s.skyTop = Vec3(0.2f, 0.4f, 0.9f);
    s.skyHorizon = Vec3(0.9f, 0.8f, 0.6f);
    s.skyBottom = Vec3(0.3f, 0.2f, 0.1f);
    // The three objects stand at depths 6, 11 and 7, all between the fog's start and end.
    s.fog = true;
    s.fogStart = 4.f;
    s.fogEnd = 14.f;
    s.fogColor = Vec3(0.7f, 0.7f, 0.8f);
    s.ambient = Vec3(0.2f);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 1.f;
    sun->GetTransform()->SetForward(glm::normalize(Vec3(0.4f, -0.6f, 1.f)));
    auto glossy = Material::Create(Vec4(0.9f, 0.3f, 0.2f, 1.f));
    glossy->gloss = 0.8f;
    Thing(Mesh::Sphere(1.f), glossy, Vec3(-1.f, 0.f, 6.f));
    Thing(Mesh::Box(), Material::Create(Vec4(0.2f, 0.8f, 0.3f, 1.f)), Vec3(1.5f, -1.f, 11.f));
    auto see = Material::Create(Vec4(0.2f, 0.3f, 1.f, 0.5f), false);
    Thing(Mesh::Box(Vec3(3.f, 0.5f, 0.5f)), see, Vec3(0.f, 1.5f, 7.f));
    auto checker = Texture::Create(2, 2, {255, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 255});
    checker->smooth = false;
    const int cx = App::ScreenWidth() / 2, cy = App::ScreenHeight() / 2;
    const Shape2D shapes[] = {Shape2D::Rect, Shape2D::RoundedRect, Shape2D::Circle, Shape2D::Ring};
    // The quads take 100 px each at steps of 120, from x = 20 to 480, so they fit the 540 px
    // screen without touching. Their alpha of 0.8 brings blending with the scene into the
    // comparison.
    for (int i = 0; i < 4; ++i) {
        Quad2D q;
        q.min = Vec2(float(20 + i * 120), float(40));
        q.max = Vec2(float(120 + i * 120), float(140));
        q.color = Vec4(1.f, 0.5f, float(i) / 3.f, 0.8f);
        q.shape = shapes[i];
        q.radius = 25.f;
        q.thickness = 12.f;
        if (i == 0) q.texture = checker;
        Draw2D::Submit(0, q);
    }
    Quad2D clipped;
    clipped.min = Vec2(float(cx - 60), float(cy + 150));
    clipped.max = Vec2(float(cx + 60), float(cy + 210));
    clipped.clip = Vec4(float(cx), -1e9f, 1e9f, 1e9f);
    Draw2D::Submit(1, clipped);

    Draw();
    // Kept for the comparison. The second read-back goes into its own vector, so pixels still
    // holds the desktop frame when Centre looks at it in the end.
    const std::vector<uint8_t> desktop = pixels;

    // A second renderer in the same GL context, with its own programs. As a local it is destroyed
    // before TearDown, while the window is still open.
    GlRenderer es;
    ASSERT_TRUE(es.Init(GlslDialect::Es300)) << "this context does not take GLSL ES 3.00";
    const Letterbox b = window->Screen();
    // Replays the frame already recorded, with the same settings and screen rectangle, so only the
    // shaders can make a difference.
    es.Execute(render->LastFrame(), RenderSettings::Current(), width, height, b.x, b.y, b.width, b.height);
    const std::vector<uint8_t> web = es.ReadPixels(width, height);
    ASSERT_EQ(web.size(), desktop.size());

    int differing = 0, worst = 0;
    for (size_t i = 0; i < web.size(); ++i) {
        const int d = std::abs(int(web[i]) - int(desktop[i]));
        worst = std::max(worst, d);
        // Compared byte by byte, alpha included; a step of 1 or 2 passes as rounding.
        if (d > 2) ++differing;
    }
    EXPECT_EQ(differing, 0) << "largest difference " << worst;
    // Not a blank picture: the scene is really there.
    EXPECT_FALSE(Near(Centre(), {0, 0, 0}, 10));
}

}  // namespace
}  // namespace pf
