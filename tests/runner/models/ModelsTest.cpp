// Ball, trail and rider models: every skin and character is built, each recognisably its own.
#include "data/GameConfigSO.h"
#include "platform/anim/Animator.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextRaster.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "runner/models/BallModel.h"
#include "runner/models/ModelBuilders.h"
#include "runner/models/RiderModel.h"
#include "runner/models/SkinTexture.h"
#include "runner/models/TrailModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {

// Builds the ball, trail and rider models from the real content file and checks them for shape,
// skin, animation and colour. All tests share one configuration, loaded on first use and handed
// out as const. The model tests run on a fixture with an engine and a headless backend, while the
// skin tests mostly paint or fetch images without one. Skins are compared by a hash of their
// pixels when they must differ, and by pointer when they must be shared. Tests that look for drawn
// letters or digits are skipped on machines without fonts.
const GameConfigSO& Config() {
    static const GameConfigSO config = [] {
        GameConfigSO c;
        std::string error;
        // The path starts from a source folder set at build time, so the working directory does
        // not matter. A failed load is recorded against whichever test asked first; later tests
        // get the same object without a second attempt.
        if (!c.LoadFile(std::string(NUMROLL_SOURCE_DIR) + "/content/game_config.json", error)) ADD_FAILURE() << error;
        return c;
    }();
    return config;
}

// Covers the pixel bytes alone, not the width or height, so it suits images painted at the same
// size.
size_t PixelHash(const pf::Texture& t) { return std::hash<std::string>{}(std::string(t.Pixels().begin(), t.Pixels().end())); }

class Models : public ::testing::Test {
protected:
    // The backend is built with a reference to the engine, so the engine has to be declared first:
    // members are constructed in this order and destroyed in reverse.
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};

    template <class T> static std::vector<T*> All(pf::GameObject* root) {
        std::vector<T*> out;
        root->GetComponentsInChildren<T>(out, true);
        return out;
    }
};

TEST_F(Models, EveryBallHasItsOwnSkinOnAUnitSphereThatCollides) {
    ASSERT_EQ(Config().playerBallList.size(), 26u);
    std::set<size_t> skins;
    for (int i = 0; i < EnumCount<BallId>(); ++i) {
        const BallId id = EnumAt<BallId>(i);
        SCOPED_TRACE(std::string(ToString(id)));
        const BallLook& look = *Config().PlayerBall(id);
        pf::GameObject* ball = BuildBallModel(id, look);
        ASSERT_NE(ball, nullptr);
        const auto* renderer = ball->GetComponent<pf::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->material, nullptr);
        ASSERT_NE(renderer->material->texture, nullptr);
        // A height of 1 means a diameter of 1, which matches the collider radius of 0.5 checked
        // below. If one changed without the other, the ball would seem to float or sink.
        EXPECT_NEAR(renderer->mesh->BoundsMax().y - renderer->mesh->BoundsMin().y, 1.f, 1e-4f);
        const auto* collider = ball->GetComponent<pf::SphereCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FLOAT_EQ(collider->Radius(), 0.5f);
        skins.insert(PixelHash(*renderer->material->texture));
        // A second model of the same ball shares the skin.
        EXPECT_EQ(BuildBallModel(id, look)->GetComponent<pf::MeshRenderer>()->material, renderer->material);
        // The shop preview: the same skin, posed, without a collider.
        pf::GameObject* display = BuildBallDisplay(id, look, *Config().PlayerBallUI(id));
        // The preview must carry no collider of any kind, hence the search for the base class.
        EXPECT_TRUE(All<pf::Collider>(display).empty());
        ASSERT_EQ(All<pf::MeshRenderer>(display).size(), 1u);
        EXPECT_EQ(All<pf::MeshRenderer>(display).front()->material, renderer->material);
    }
    // Equal hashes fall together in a set, so 26 entries mean that no two balls look the same.
    EXPECT_EQ(skins.size(), 26u);
}

TEST(BallSkins, EveryContentPatternIsPaintedAndPaintingRepeats) {
    const std::vector<std::string>& known = BallPatternNames();
    for (const BallLook& look : Config().playerBallList)
        EXPECT_NE(std::find(known.begin(), known.end(), look.pattern), known.end()) << look.pattern;
    const BallLook& ocean = *Config().PlayerBall(BallId::DeepOcean);
    // Painted twice at a small size and compared pixel by pixel: painting must depend on nothing
    // but the look and the size, or a skin made again later would differ.
    const SkinImage a = PaintBallSkin(ocean, 64, 32), b = PaintBallSkin(ocean, 64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(a.Get(x, y), b.Get(x, y));

    BallLook odd = ocean;
    // With a pattern name that is not one of the content's, the pixel read below must be exactly
    // the base colour, so the ball is still painted.
    odd.pattern = "tartan";
    pf::LogCapture log;
    const SkinImage plain = PaintBallSkin(odd, 16, 8);
    EXPECT_EQ(plain.Get(3, 1), odd.base);  // away from the equator's seam
}

TEST(BallSkins, ALookSharesOneSkinWhileHeldAndLetsItGoAfter) {
    // A copy, because the shared configuration is const and the colour is changed below.
    BallLook look = *Config().PlayerBall(BallId::DeepOcean);
    look.base = Color(0.123f, 0.456f, 0.789f, 1.f);  // a look no other test paints
    std::shared_ptr<pf::Texture> first = BallSkin(look);
    ASSERT_TRUE(first);
    EXPECT_EQ(BallSkin(look), first);
    std::shared_ptr<pf::Material> material = BallMaterial(look);
    EXPECT_EQ(material->texture, first);
    EXPECT_EQ(BallMaterial(look), material);
    // A weak pointer lets the test watch the texture without keeping it alive itself.
    const std::weak_ptr<pf::Texture> watch = first;
    first.reset();
    EXPECT_FALSE(watch.expired()) << "the material still shows it";
    const std::weak_ptr<pf::Material> watchMaterial = material;
    material.reset();
    // With the last outside owner gone, both objects must be freed. This holds only while the
    // caches keep weak references; a shared pointer stored in either would fail here.
    EXPECT_TRUE(watchMaterial.expired());
    EXPECT_TRUE(watch.expired());
    // Painted again on demand, the same pixels.
    const std::shared_ptr<pf::Texture> again = BallSkin(look);
    // Pixels are compared, not pointers, since the earlier texture no longer exists.
    EXPECT_EQ(again->Pixels(), PaintBallSkin(look).ToTexture()->Pixels());
}

TEST(BallSkins, PatternsUseBothColoursOfTheirLook) {
    // A pattern that showed only one colour would make two balls of the same base look alike.
    for (const BallLook& look : Config().playerBallList) {
        SCOPED_TRACE(look.pattern);
        const SkinImage skin = PaintBallSkin(look, 128, 64);
        int nearBase = 0, nearAccent = 0;
        for (int y = 0; y < skin.Height(); ++y)
            for (int x = 0; x < skin.Width(); ++x) {
                const Color c = skin.Get(x, y);
                // Measures the distance in red, green and blue, leaving out alpha. The limit
                // allows slight shading: a shift of 0.08 in each channel gives about 0.139 and
                // counts, while 0.09 gives about 0.156 and does not.
                if (glm::distance(glm::vec3(c), glm::vec3(look.base)) < 0.15f) ++nearBase;
                if (glm::distance(glm::vec3(c), glm::vec3(look.accent)) < 0.15f) ++nearAccent;
            }
        EXPECT_GT(nearBase, 0);
        EXPECT_GT(nearAccent, 0);
    }
}

TEST(BallSkins, SphereTexelsAndDirectionsAgree) {
    // All four have length 1, as with 0.8 and 0.6, because the result is compared with directions
    // on a unit sphere.
    for (const pf::Vec3 d : {pf::Vec3(0, 0, 1), pf::Vec3(1, 0, 0), pf::Vec3(0, 0.8f, 0.6f), pf::Vec3(-0.6f, -0.8f, 0)}) {
        const pf::Vec2 uv = SphereUv(d);
        // Image rows count downwards while v grows upwards, hence the 1 minus v.
        const int x = int(uv.x * 256.f), y = int((1.f - uv.y) * 128.f);
        // A coordinate of exactly 1 would give column 256 or row 128, one past the end, so both
        // are clamped. The tolerance covers rounding to a whole texel, which at 256 columns round
        // the equator is about 0.025 wide.
        EXPECT_LT(glm::distance(SphereDirection(std::min(x, 255), std::min(y, 127), 256, 128), d), 0.05f);
    }
}

TEST(BallSkins, PoolBallsShowTheirNumberFrontAndBack) {
    if (!pf::TextRaster::Available()) GTEST_SKIP() << "no fonts on this machine";
    for (const BallId id : {BallId::EightPool, BallId::NinePool}) {
        const BallLook& look = *Config().PlayerBall(id);
        const SkinImage skin = PaintBallSkin(look, 256, 128);
        for (const float u : {0.25f, 0.75f}) {
            // Dark digit pixels inside the white disc around the front and back.
            int dark = 0;
            // Gives columns 64 and 192. The window around each is 24 columns by 32 rows, or 768
            // texels, of which more than 20 must be dark.
            const int cx = int(u * 256.f);
            for (int y = 48; y < 80; ++y)
                for (int x = cx - 12; x < cx + 12; ++x)
                    if (glm::length(glm::vec3(skin.Get(x, y))) < 0.5f) ++dark;
            EXPECT_GT(dark, 20) << ToString(id) << " at u " << u;
        }
    }
}

TEST_F(Models, EveryRiderStandsOnItsFeetAndPlaysTheRiderAnimations) {
    ASSERT_EQ(Config().alphabetList.size(), 48u);
    size_t letterParts = 0;
    for (int i = 0; i < EnumCount<ItemId>(); ++i) {
        const ItemId id = EnumAt<ItemId>(i);
        SCOPED_TRACE(std::string(ToString(id)));
        const CharacterLook& look = *Config().Alphabet(id);
        // Opened before the model is built, so that a complaint about a prop made during building
        // is caught.
        pf::LogCapture log;
        pf::GameObject* rider = BuildRiderModel(id, look);
        backend.Step();
        EXPECT_FALSE(log.Contains("unknown prop"));
        pf::Animator* animator = rider->GetComponent<pf::Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* name : {"Idle", "Run", "Die", "Kick", "Dance", "DownUp"}) EXPECT_TRUE(animator->HasState(name)) << name;
        EXPECT_EQ(animator->CurrentState(), "Idle");
        animator->SetTrigger("Run");
        // The state is read only after a step, which gives the animator the chance to act on the
        // trigger.
        backend.Step();
        EXPECT_EQ(animator->CurrentState(), "Run");

        const size_t parts = All<pf::MeshRenderer>(rider).size();
        // Relies on the 26 letters coming first in the enumeration. The largest part count among
        // them becomes the mark each later character has to exceed: if the letters reach 5 parts,
        // a named character needs at least 6.
        if (i < 26) letterParts = std::max(letterParts, parts);
        else EXPECT_GT(parts, letterParts) << "a named character carries a prop";
        // Removes the rider so that they do not pile up in the engine over the loop.
        pf::Destroy(rider);
    }
}

TEST(RiderSkins, EachLetterIsOnItsOwnBody) {
    if (!pf::TextRaster::Available()) GTEST_SKIP() << "no fonts on this machine";
    std::set<size_t> bodies;
    for (int i = 0; i < 26; ++i) {
        CharacterLook look = *Config().Alphabet(EnumAt<ItemId>(i));
        look.body = Color(0.5f, 0.5f, 0.5f, 1.f);  // the same colours: only the letter tells them apart
        look.accent = Color(1.f);
        // Hashed within the same expression, since the returned pointer is a temporary and nothing
        // here keeps the skin afterwards.
        bodies.insert(PixelHash(*RiderBodySkin(look)));
    }
    EXPECT_EQ(bodies.size(), 26u);
}

// Unwatched headless runs get one-texel skins of the main colour; a watched run later in the
// same process still gets the painted ones, and each kind stays cached apart.
TEST(BallSkins, UnwatchedRunsSkipThePaintButWatchedOnesStillPaint) {
    BallLook look;
    look.pattern = "stars";
    look.base = Color(0.2f, 0.4f, 0.6f, 1.f);
    look.accent = Color(1.f, 0.9f, 0.2f, 1.f);
    CharacterLook rider = *Config().Alphabet(EnumAt<ItemId>(0));
    // A switch for the whole process, so it must be turned off again before other tests run. That
    // happens ahead of the first ASSERT, which would otherwise leave the test early with the
    // switch still on.
    pf::App::SetSkipUnseenWork(true);
    const std::shared_ptr<pf::Texture> unseen = BallSkin(look), unseenRider = RiderBodySkin(rider);
    const std::shared_ptr<pf::Texture> again = BallSkin(look);
    pf::App::SetSkipUnseenWork(false);
    // The one-texel skins are still held at this point, so a cache that ignored the switch would
    // return them here instead of painting.
    const std::shared_ptr<pf::Texture> seen = BallSkin(look), seenRider = RiderBodySkin(rider);
    ASSERT_TRUE(unseen && seen && unseenRider && seenRider);
    EXPECT_EQ(unseen, again);
    EXPECT_EQ(unseen->Width() * unseen->Height(), 1);
    // The base colour in bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, with full alpha.
    EXPECT_EQ(unseen->Pixels(), (std::vector<uint8_t>{51, 102, 153, 255}));
    EXPECT_EQ(unseenRider->Width() * unseenRider->Height(), 1);
    const SkinImage painted = PaintBallSkin(look);
    EXPECT_EQ(seen->Width(), painted.Width());
    EXPECT_EQ(seen->Height(), painted.Height());
    EXPECT_GT(seenRider->Width(), 1);
}

TEST_F(Models, TrailsTakeTheirBallsColourAndFadeOut) {
    for (int i = 0; i < EnumCount<BallId>(); ++i) {
        const BallId id = EnumAt<BallId>(i);
        const TrailLook& look = *Config().Trail(id);
        pf::GameObject* trail = BuildTrailModel(id, look);
        const auto* r = trail->GetComponent<pf::TrailRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->colorStart, look.color);
        // Only the alpha of the end colour is fixed: the trail has to fade to nothing, whatever
        // its hue there.
        EXPECT_EQ(r->colorEnd.a, 0.f);
        EXPECT_EQ(r->widthStart, look.width);
        EXPECT_EQ(r->time, look.time);
    }
}

TEST_F(Models, InstalledBuildersFillEveryModelTemplateOfTheConfiguration) {
    // Works on a copy, because installing the builders changes the configuration and the shared
    // one must stay without them.
    GameConfigSO config = Config();
    pf::LogCapture before;
    EXPECT_EQ(config.PlayerBallTemplate(BallId::FootBall)(), nullptr);  // an empty slot is a set-up fault
    EXPECT_TRUE(before.Contains("ballBuilder is not set"));
    InstallModelBuilders(config);
    // A second capture, opened after the installation, so the message provoked above is not among
    // its lines and any line at all is a failure.
    pf::LogCapture log;
    EXPECT_NE(config.PlayerBallTemplate(BallId::FootBall)(), nullptr);
    EXPECT_NE(config.PlayerBallUITemplate(BallId::Universe)(), nullptr);
    EXPECT_NE(config.StackBallTemplate(3)(), nullptr);
    EXPECT_NE(config.TrailTemplate(BallId::LavaBall)(), nullptr);
    EXPECT_NE(config.AlphabetTemplate(ItemId::batman)(), nullptr);
    EXPECT_NE(config.AlphabetUITemplate(ItemId::M)(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
