// Pop texts over the ball: their text and colour, their rise and fade, and the pool.
#include "endings/PopText.h"
#include "endings/PopTextDisplayer.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

namespace {

// Pops score changes through a displayer on a headless engine and follows each text through its
// life. Pop takes a text from the pool, or makes one when the pool is empty, and leaves it in the
// displayer's text field; stepping frames then raises and fades it until it returns to the pool.
// Tests compare the created count with the pool size to tell reuse from growth.
class PopTexts : public ::testing::Test {
protected:
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::TweenSystem tweens;
    PopTextDisplayer* displayer = nullptr;

    PopTexts() {
        engine.AddSystem(&tweens);
        pf::BuildScope scope;
        displayer = pf::GameObject::Create("PopTextDisplayer")->AddComponent<PopTextDisplayer>();
    }
    // Whole frames rounded up plus one spare, so a run of this length outlasts the given time.
    static int Frames(float seconds) { return int(std::ceil(seconds / pf::HeadlessBackend::kFrameTime)) + 1; }
};

TEST(PopTextFormat, ZeroAndGainsShowAPlusAndLossesTheirOwnMinus) {
    const std::pair<int, const char*> cases[] = {{0, "+0"}, {7, "+7"}, {101, "+101"}, {-1, "-1"}, {-45, "-45"}};
    for (const auto& [num, text] : cases) EXPECT_EQ(PopTextDisplayer::TextOf(num), text);
}

TEST_F(PopTexts, ChangesPopInThePlusOrMinusColourAndFace) {
    // The two sizes differ so that the label's size tells which face was used.
    displayer->plusFont.size = 1.1f;
    displayer->minusFont.size = 0.7f;
    const std::tuple<int, pf::Vec4, float> cases[] = {
        {0, displayer->plusColor, 1.1f}, {3, displayer->plusColor, 1.1f}, {-2, displayer->minusColor, 0.7f}};
    for (const auto& [num, color, size] : cases) {
        displayer->Pop(num);
        const pf::WorldText* label = displayer->text->text;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, PopTextDisplayer::TextOf(num));
        // Alpha is left out because the text fades in and out.
        EXPECT_EQ(pf::Vec3(label->color), pf::Vec3(color));
        EXPECT_EQ(label->size, size);
    }
}

TEST_F(PopTexts, ATextRisesFadesInAndOutAndGoesBackToThePool) {
    displayer->height = 2.f;
    displayer->duration = 0.8f;
    displayer->Pop(5);
    PopText* text = displayer->text.Get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->transform->LocalPosition(), pf::Vec3(0.f));
    backend.RunFrames(Frames(0.4f));
    EXPECT_GT(text->Alpha(), 0.9f);  // held visible in the middle of its life
    const float midHeight = text->transform->LocalPosition().y;
    EXPECT_GT(midHeight, 0.5f);
    EXPECT_LT(midHeight, 2.f);
    EXPECT_FALSE(displayer->IsPooled(text));
    // Two runs of just over 0.4 s pass the 0.8 s duration, so the text has ended and been pooled.
    backend.RunFrames(Frames(0.4f));
    EXPECT_TRUE(displayer->IsPooled(text));
    EXPECT_EQ(text->Alpha(), 0.f);
    const pf::Vec3 top = text->transform->LocalPosition();
    EXPECT_NEAR(top.y, 2.f, 1e-4f);
    // The path also moves along z, so a text with height 2 ends at y 2 and z 0.2.
    EXPECT_NEAR(top.z, 0.2f, 1e-4f);

    // The next pop reuses it from its start.
    displayer->Pop(1);
    EXPECT_EQ(displayer->text.Get(), text);
    EXPECT_EQ(text->transform->LocalPosition(), pf::Vec3(0.f));
    EXPECT_EQ(displayer->CreatedCount(), 1);
}

TEST_F(PopTexts, PoppingFasterThanATextLivesMakesMoreAndAllComeBack) {
    for (int i = 0; i < 5; ++i) {
        displayer->Pop(i);
        // One frame between pops is far shorter than a text's life, so no earlier text is back in
        // time and each pop makes its own.
        backend.Step();
    }
    EXPECT_EQ(displayer->CreatedCount(), 5);
    backend.RunFrames(Frames(displayer->duration));
    EXPECT_EQ(displayer->pool.size(), 5u);
    // Five pops with no frame between them take exactly the five pooled texts; a sixth would have
    // to create one.
    for (int i = 0; i < 5; ++i) displayer->Pop(-i);
    EXPECT_EQ(displayer->CreatedCount(), 5);  // the pool only grows when it must
    backend.RunFrames(Frames(displayer->duration));
    EXPECT_EQ(displayer->pool.size(), 5u);
}

TEST_F(PopTexts, PushingATextTwiceKeepsOneEntry) {
    displayer->Pop(2);
    PopText* text = displayer->text.Get();
    // Pushed by hand while its animation has yet to finish. A duplicate entry would let two later
    // pops take the same object.
    displayer->Push(text);
    displayer->Push(text);
    EXPECT_EQ(displayer->pool.size(), 1u);
    backend.RunFrames(Frames(displayer->duration));  // its own end does not push it again
    EXPECT_EQ(displayer->pool.size(), 1u);
}

}  // namespace
