// Render textures without a GPU: their sizes, and how cameras drawing into them enter a frame.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

TEST(RenderTexture, SizesOutsideOneToTheLimitAreRefused) {
    struct Case {
        int w, h;
        bool ok;
    };
    // The limit itself is a valid size: kMaxSize x 8 is accepted and kMaxSize + 1 refused, so an
    // off-by-one in the check shows up here.
    const Case cases[] = {{256, 144, true}, {1, 1, true}, {RenderTexture::kMaxSize, 8, true}, {0, 8, false},
                          {8, -2, false},   {RenderTexture::kMaxSize + 1, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        LogCapture log;
        const auto t = RenderTexture::Create(c.w, c.h);
        ASSERT_EQ(bool(t), c.ok);
        // The log line must appear exactly when Create returns null, so a silent refusal fails the
        // test, and so does a warning for a valid size.
        EXPECT_EQ(log.Contains("outside 1.."), !c.ok);
        if (!t) continue;
        EXPECT_TRUE(t->IsRenderTarget());
        EXPECT_EQ(t->Width(), c.w);
        EXPECT_EQ(t->Height(), c.h);
        EXPECT_TRUE(t->Pixels().empty());
        EXPECT_FALSE(t->repeat);
    }
    EXPECT_FALSE(Texture::Create(1, 1, std::vector<uint8_t>(4))->IsRenderTarget());
}

TEST(RenderTexture, ResizeBumpsTheVersionOnlyForANewValidSize) {
    auto t = RenderTexture::Create(64, 64);
    ASSERT_TRUE(t);
    const uint64_t v = t->Version();
    // Asking for the current size counts as success but must leave the version alone, because a
    // higher version means the texture has changed.
    EXPECT_TRUE(t->Resize(64, 64));
    EXPECT_EQ(t->Version(), v);
    EXPECT_TRUE(t->Resize(128, 32));
    EXPECT_EQ(t->Width(), 128);
    EXPECT_EQ(t->Height(), 32);
    EXPECT_GT(t->Version(), v);

    LogCapture log;
    const uint64_t v2 = t->Version();
    EXPECT_FALSE(t->Resize(0, 32));
    EXPECT_TRUE(log.Contains("new size 0x32"));
    EXPECT_EQ(t->Width(), 128);
    EXPECT_EQ(t->Version(), v2);

    // Its pixels come from its camera only.
    t->Update(std::vector<uint8_t>(size_t(128) * 32 * 4, 1));
    // The bytes passed in match 128 x 32 RGBA exactly, so the refusal comes from the kind of
    // texture and not from a wrong size.
    EXPECT_TRUE(log.Contains("update ignored"));
    EXPECT_TRUE(t->Pixels().empty());
    EXPECT_EQ(t->Version(), v2);
}

class TargetCameraTest : public ::testing::Test {
protected:
    TargetCameraTest() : backend(engine) {
        engine.AddSystem(&render);
        GameObject* go = GameObject::Create("Main Camera");
        screen = go->AddComponent<Camera>();
        target = RenderTexture::Create(200, 100);
        eye = GameObject::Create("Chest Camera")->AddComponent<Camera>();
        eye->targetTexture = target;
        // Screen cameras draw in rising depth order, so a depth of 50 would put this one late;
        // coming first has to follow from its target.
        eye->depth = 50;
    }

    // Members are built in declaration order, so the engine must stay above the backend, which
    // takes it in its constructor.
    Engine engine;
    HeadlessBackend backend;
    RenderSystem render{RenderBackendKind::Null};
    Camera* screen = nullptr;
    Camera* eye = nullptr;
    std::shared_ptr<RenderTexture> target;
};

TEST_F(TargetCameraTest, ItsPassComesFirstInTheTexturesPixelsAndItIsNeverTheMainCamera) {
    // The left half of the 200 x 100 target is 100 x 100 pixels, which gives the pass its size and
    // the camera an aspect of 1.
    eye->viewport = Vec4(0.f, 0.f, 0.5f, 1.f);
    backend.Step();
    const RenderFrame& f = render.LastFrame();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].camera, eye);
    EXPECT_EQ(f.passes[0].target, target);
    EXPECT_EQ(f.passes[0].width, 100);
    EXPECT_EQ(f.passes[0].height, 100);
    EXPECT_FALSE(f.passes[1].target);
    EXPECT_EQ(f.passes[1].width, App::ScreenWidth());
    EXPECT_FLOAT_EQ(eye->Aspect(), 1.f);
    EXPECT_EQ(Camera::Main(), screen);

    // Hidden, it draws nothing; given back to the screen, it is an ordinary camera again.
    eye->Owner()->SetActive(false);
    backend.Step();
    EXPECT_EQ(render.LastFrame().passes.size(), 1u);
    eye->Owner()->SetActive(true);
    eye->targetTexture.reset();
    // Without a target, depth decides again: -5 puts this camera first among the two screen passes
    // and makes it the main camera.
    eye->depth = -5;
    backend.Step();
    ASSERT_EQ(render.LastFrame().passes.size(), 2u);
    EXPECT_EQ(render.LastFrame().passes[0].camera, eye);
    EXPECT_EQ(Camera::Main(), eye);
}

}  // namespace
}  // namespace pf
