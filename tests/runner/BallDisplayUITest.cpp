// The number over a ball: where it sits for a ball size, its pulse on a new score, and its reset.
#include "runner/BallDisplayUI.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Builds a label by hand, a root carrying the display component over a child carrying the world
// text, and drives it frame by frame on the headless backend. The tween system is registered
// before the label exists, and stepping the backend is what moves a pulse along. Each test calls
// the component directly, then reads the child's scale for the pulse or the root's local height
// for the placement. Scale is read from x alone, so only the reset test, which compares the whole
// vector, checks all three axes.
class BallLabel : public ::testing::Test {
protected:
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::TweenSystem tweens;
    BallDisplayUI* label = nullptr;
    pf::Transform* text = nullptr;

    BallLabel() {
        engine.AddSystem(&tweens);
        pf::BuildScope build;  // fields first, then the creation hook, as a template does
        pf::GameObject* root = pf::GameObject::Create("ScoreLabel");
        pf::GameObject* words = pf::GameObject::Create("Text", root->GetTransform());
        words->AddComponent<pf::WorldText>("1");
        label = root->AddComponent<BallDisplayUI>();
        // Assigned while the build scope is still open, so the creation hook, which runs when the
        // scope closes, already sees 2.9 and derives trueOffset from it.
        label->rootOffset = 2.9f;
        text = words->GetTransform();
    }
    float Scale() const { return text->LocalScale().x; }
    float Height() const { return label->GetTransform()->LocalPosition().y; }
};

TEST_F(BallLabel, SitsTheRootOffsetAboveABallOfSizeOnePlusTheSizeAndTheExtra) {
    EXPECT_FLOAT_EQ(label->trueOffset, 1.9f);  // 2.9 − 1, set when created
    EXPECT_EQ(label->levelText, text->Owner()->GetComponent<pf::WorldText>());
    EXPECT_EQ(label->LevelTextTrans, text);
    const struct {
        // Height is trueOffset + size + extra: 1.9 + 1.3 + 0.75 = 3.95, and a negative extra
        // lowers the label, 1.9 + 2.2 − 0.5 = 3.6.
        float size, extra, height;
    } cases[] = {{1.f, 0.f, 2.9f}, {1.3f, 0.f, 3.2f}, {2.2f, 0.f, 4.1f}, {1.3f, 0.75f, 3.95f}, {2.2f, -0.5f, 3.6f}};
    for (const auto& c : cases) {
        label->addictiveOffset = c.extra;
        label->UpdateOffset(c.size);
        EXPECT_NEAR(Height(), c.height, 1e-5f) << "size " << c.size << " extra " << c.extra;
        EXPECT_EQ(label->GetTransform()->LocalPosition().x, 0.f);
        EXPECT_EQ(label->GetTransform()->LocalPosition().z, 0.f);
    }
}

TEST_F(BallLabel, ANewScoreShowsItsNumberAndPulsesTheTextOutAndBack) {
    label->UpdateScore(1234);
    EXPECT_EQ(label->levelText->text, "1234");
    std::vector<float> scales;
    for (int i = 0; i < 30; ++i) {
        backend.Step();
        scales.push_back(Scale());
    }
    const auto peak = std::max_element(scales.begin(), scales.end());
    // Out to 1 + 3 × 0.12 about 0.12 s in (the curve's peak at 0.3 of 0.4 s), then back to 1.
    EXPECT_NEAR(*peak, 1.36f, 0.02f);
    // The first sample is taken after one step, so index 0 stands for one frame of elapsed time;
    // hence the + 1.
    EXPECT_NEAR(float(peak - scales.begin() + 1) * pf::HeadlessBackend::kFrameTime, 0.12f, 0.03f);
    // The range ends at peak + 1 so that the peak itself is part of the rising half; the falling
    // half starts from it again.
    EXPECT_TRUE(std::is_sorted(scales.begin(), peak + 1));
    EXPECT_TRUE(std::is_sorted(peak, scales.end(), std::greater<>()));
    EXPECT_FLOAT_EQ(scales.back(), 1.f);
    EXPECT_FALSE(label->curZoomTween.IsActive());
}

TEST_F(BallLabel, ScoresFasterThanThePulseNeverLeaveTheTextLarger) {
    for (int i = 0; i < 12; ++i) {
        label->UpdateScore(i);
        backend.RunFrames(3);  // each one completes the last before it starts
    }
    // The last pulse is still running here. If a new pulse took the enlarged scale as its base,
    // the growth would add up over the twelve calls and the final scale would miss 1.
    EXPECT_GT(Scale(), 1.f);
    backend.RunFrames(30);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(BallLabel, ResetEndsAPulseAtScaleOne) {
    label->UpdateScore(7);
    backend.RunFrames(6);
    ASSERT_GT(Scale(), 1.1f);
    label->Reset();
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    EXPECT_FALSE(label->curZoomTween.IsActive());
    // Running on past the pulse's length shows that the ended tween no longer writes to the scale.
    backend.RunFrames(30);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    // From a scale left elsewhere, too.
    text->SetLocalScale(pf::Vec3(2.5f));
    // No pulse is active now, so Reset has to write the scale itself and not merely finish a
    // tween.
    label->Reset();
    EXPECT_EQ(text->LocalScale(), pf::Vec3(1.f));
}

TEST_F(BallLabel, ShowAndAlpha) {
    EXPECT_TRUE(label->IsShown());
    label->Show(false);
    EXPECT_FALSE(label->IsShown());
    label->Show(true);
    EXPECT_TRUE(label->IsShown());
    // Alpha is held to 0..1: −1 reads back as 0 and 3 as 1.
    const struct {
        float set, read;
    } cases[] = {{0.4f, 0.4f}, {-1.f, 0.f}, {3.f, 1.f}};
    for (const auto& c : cases) {
        label->SetAlpha(c.set);
        EXPECT_FLOAT_EQ(label->Alpha(), c.read);
    }
}

}  // namespace
