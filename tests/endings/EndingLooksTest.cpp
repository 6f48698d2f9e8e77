// How the endings look where it is decided by the game's rules: the wall's road tiling, the chest
// camera, the creatures' emoji and the payout labels that ride along with the ball.
#include "tests/endings/EndingScene.h"
#include "endings/BreakBlockBuilder.h"
#include "endings/ChestEnd.h"
#include "endings/NewEnding.h"
#include "endings/PoorCreature.h"
#include "endings/PopTextDisplayer.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "runner/MapInstance.h"

#include <glm/geometric.hpp>

namespace {

using namespace endingtest;

// --- the wall's road ------------------------------------------------------------------------------

struct RoadCase {
    bool curved;
    int extraRows;
    float length;  // frontOffset × (rows + 2)
};

// EndingTest already brings the test base class, so only the parameter interface is added here.
class WallRoad : public EndingTest, public testing::WithParamInterface<RoadCase> {};

TEST_P(WallRoad, OnCurvedMapsTheSingleRoadStretchesUnderTheWallAndTilesOneSlabPerSixUnits) {
    const RoadCase c = GetParam();
    // The extra rows go into the game data through Start's callback, because the wall is already
    // built when Start returns.
    Start(kWallMap, [&](GameData& d) { d.rowIncreament = c.extraRows; });
    BreakBlockBuilder* wall = BreakBlockBuilder::Ins();
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->numOfRow, 15 + c.extraRows);
    // The wall built at load time is taken back and built again as on a map of the case's kind.
    Levels().CurMap->isBeizerPath = c.curved;
    wall->RetrieveBlock();
    wall->Build();
    const pf::Vec3 scale = wall->singleRoad->GetTransform()->LocalScale();
    if (c.curved) {
        EXPECT_NEAR(scale.z, c.length, 1e-3f);
        EXPECT_GT(scale.x, 0.f);
        EXPECT_FLOAT_EQ(wall->roadMaterial->textureTiling.x, 1.f);
        // One repeat per six units of road: 81.94 gives about 13.66 repeats and 106.04 about
        // 17.67.
        EXPECT_NEAR(wall->roadMaterial->textureTiling.y, c.length / 6.f, 1e-4f);
        ASSERT_TRUE(wall->roadMaterial->texture);  // tiling shows only on a textured road
    } else {
        // Off curved maps the single road is scaled to nothing and its material keeps a tiling of
        // one.
        EXPECT_EQ(scale, pf::Vec3(0.f));
        EXPECT_EQ(wall->roadMaterial->textureTiling, pf::Vec2(1.f));
    }
}

// With 15 base rows, 81.94 is 17 times a front offset of 4.82 and 106.04 is 22 times it, so the
// second case shows that the road grows with the extra rows. The last case expects a zero scale
// and does not compare its length.
INSTANTIATE_TEST_SUITE_P(Maps, WallRoad,
                         testing::Values(RoadCase{true, 0, 81.94f}, RoadCase{true, 5, 106.04f}, RoadCase{false, 0, 81.94f}));

// --- the chest camera -------------------------------------------------------------------------------

class ChestCamera : public EndingTest {
protected:
    // The headless game draws nothing; a null renderer shows which cameras a frame would draw.
    void Watch() {
        render = std::make_unique<pf::RenderSystem>(pf::RenderBackendKind::Null);
        // The engine gets a raw pointer while the fixture keeps ownership, so the renderer must
        // outlive the stepping. A frame has to be stepped after this before LastFrame can tell
        // anything.
        engine.AddSystem(render.get());
    }
    // Compares addresses, so a null target would match a pass that has no texture of its own.
    bool FrameDrawsInto(const pf::Texture* target) const {
        for (const pf::CameraPass& p : render->LastFrame().passes)
            if (p.target.get() == target) return true;
        return false;
    }
    std::unique_ptr<pf::RenderSystem> render;
};

// Follows one run on the kick map in order: the camera's setup before the run, the landing, the
// roll into the chest, and the end screen. Each stage starts from the state the one before left
// behind.
TEST_F(ChestCamera, ItShowsTheChestOnTheGatesScreenUntilTheBallRollsIntoTheChest) {
    Start(kKickMap);
    Watch();
    backend.Step();
    NewEnding* ending = NewEnding::Instance();
    ASSERT_NE(ending, nullptr);
    ASSERT_NE(ending->cameraRederChestObj, nullptr);
    pf::Camera* lens = ending->cameraRederChestObj->GetComponent<pf::Camera>();
    ASSERT_NE(lens, nullptr);
    ASSERT_TRUE(lens->targetTexture);
    EXPECT_EQ(lens->targetTexture->Width(), NewEnding::kChestViewWidth);
    EXPECT_EQ(lens->targetTexture->Height(), NewEnding::kChestViewHeight);
    ASSERT_NE(ending->chestScreen, nullptr);
    // The gate's screen and the camera must hold the same texture object; that sharing is what
    // brings the picture onto the screen.
    EXPECT_EQ(ending->chestScreen->material->texture, lens->targetTexture);
    EXPECT_TRUE(ending->chestScreen->Owner()->ActiveInHierarchy());

    // Shown from the level's start, aimed at the chest, and never the game's main camera.
    EXPECT_TRUE(ending->cameraRederChestObj->ActiveInHierarchy());
    EXPECT_TRUE(FrameDrawsInto(lens->targetTexture.get()));
    EXPECT_NE(pf::Camera::Main(), lens);
    // x and y are pixels in the camera's view and z is the depth, so a positive z puts the chest
    // in front of the lens and the bounds below keep it inside the picture.
    const pf::Vec3 seen = lens->WorldToScreenPoint(ending->chest->GetTransform()->Position());
    EXPECT_GT(seen.z, 0.f);
    EXPECT_GT(seen.x, 0.f);
    EXPECT_LT(seen.x, float(NewEnding::kChestViewWidth));
    EXPECT_GT(seen.y, 0.f);
    EXPECT_LT(seen.y, float(NewEnding::kChestViewHeight));

    RunToEnding(50);
    ASSERT_TRUE(backend.RunUntil([this] { return Bonus()->isMovable; }, 60 * 5)) << "the ball never landed";
    EXPECT_TRUE(ending->cameraRederChestObj->ActiveInHierarchy()) << "still shown while the ball rolls to the chest";

    // Hidden the moment the ball enters the chest, before the chest opens.
    ASSERT_TRUE(backend.RunUntil([&] { return !ending->cameraRederChestObj->ActiveInHierarchy(); }, 60 * 30));
    EXPECT_FALSE(ending->chest->IsOpened());
    // Measured before another step, so the distance belongs to the frame in which the camera was
    // found hidden.
    const float toChest = glm::distance(Player().playerBall->transform->Position(), ending->chest->GetTransform()->Position());
    EXPECT_LT(toChest, 6.f);
    // One more step, so that LastFrame describes a frame begun with the camera already off.
    backend.Step();
    EXPECT_FALSE(FrameDrawsInto(lens->targetTexture.get()));
    PlayToEndScreen();
    EXPECT_TRUE(ending->chest->IsOpened());
    EXPECT_FALSE(ending->cameraRederChestObj->ActiveInHierarchy());
}

class NoChestCamera : public ChestCamera, public testing::WithParamInterface<int> {};

// Plays each of the other maps through to the end screen and then checks both the camera object
// and the passes of the last frame, so a camera left drawing would show up too.
TEST_P(NoChestCamera, TheOtherEndingsNeverShowIt) {
    Start(GetParam());
    Watch();
    RunToEnding(kRunScore);
    PlayToEndScreen();
    NewEnding* ending = NewEnding::Instance();
    ASSERT_NE(ending, nullptr);
    EXPECT_FALSE(ending->cameraRederChestObj->ActiveInHierarchy());
    EXPECT_FALSE(FrameDrawsInto(ending->cameraRederChestObj->GetComponent<pf::Camera>()->targetTexture.get()));
}

INSTANTIATE_TEST_SUITE_P(Maps, NoChestCamera, testing::Values(kWallMap, kCheckpointMap));

// --- the checkpoint road's fireworks -------------------------------------------------------------

TEST_F(EndingTest, FireworksBurstWhileTheCheckpointRoadStartsAndStopBeforeTheEndScreen) {
    Start(kCheckpointMap);
    NewEnding* ending = NewEnding::Instance();
    ASSERT_EQ(ending->fireworks.size(), 2u);
    for (const pf::ParticleSystem* p : ending->fireworks) EXPECT_FALSE(p->IsPlaying());
    RunToEnding(kRunScore);
    for (const pf::ParticleSystem* p : ending->fireworks) EXPECT_TRUE(p->IsPlaying());
    // Sixty steps are one second, at the same 60 frames a second used for kFireworkSeconds below.
    for (int i = 0; i < 60; ++i) backend.Step();
    for (const pf::ParticleSystem* p : ending->fireworks) {
        EXPECT_TRUE(p->IsPlaying()) << "a second in, still bursting";
        EXPECT_GT(p->ParticleCount(), 0);
    }
    // These steps come on top of the second already played, so the whole burst time has passed
    // with a second to spare.
    for (int i = 0; i < int(NewEnding::kFireworkSeconds * 60.f); ++i) backend.Step();
    for (const pf::ParticleSystem* p : ending->fireworks) EXPECT_FALSE(p->IsPlaying());
    // The end screen is not due yet, so the fireworks did not stop because of it.
    EXPECT_FALSE(Bonus()->EndScreenDue());
}

// --- the creatures' emoji -----------------------------------------------------------------------------

std::vector<int> Shown(const NewEnding& ending) {
    // One entry per creature in list order, with -1 for a creature that shows no face. Comparing
    // the whole vector makes a single wrong creature fail the test.
    std::vector<int> out;
    for (const PoorCreature* c : ending.poorCreatureList) out.push_back(c->ShownEmoji());
    return out;
}

TEST_F(EndingTest, CreaturesLookCalmThenScaredOnceTheyRunAndKnockedOutWhenHit) {
    Start(kKickMap);
    RunToEnding(50);
    NewEnding* ending = NewEnding::Instance();
    ASSERT_FALSE(ending->poorCreatureList.empty());
    // The emoji constants index this list, so its size is checked before any face is looked up.
    for (const PoorCreature* c : ending->poorCreatureList) ASSERT_EQ(int(c->emojiObjs.size()), PoorCreature::kEmojiCount);
    const size_t n = ending->poorCreatureList.size();
    EXPECT_EQ(Shown(*ending), std::vector<int>(n, PoorCreature::kCalmEmoji)) << "before the kick lands";

    ASSERT_TRUE(backend.RunUntil([this] { return Bonus()->isMovable; }, 60 * 5));
    backend.Step();
    EXPECT_EQ(Shown(*ending), std::vector<int>(n, PoorCreature::kScaredEmoji)) << "running from the ball";

    PoorCreature* first = nullptr;
    ASSERT_TRUE(backend.RunUntil(
        [&] {
            // The loop does not stop at a match: if several creatures are hit in the same frame
            // the last in the list is kept, and any of them serves the checks below.
            for (PoorCreature* c : ending->poorCreatureList)
                if (c->IsHit()) first = c;
            return first != nullptr;
        },
        60 * 30));
    EXPECT_EQ(first->ShownEmoji(), PoorCreature::kHitEmoji);
    EXPECT_FALSE(first->human.Get()->ActiveSelf());
    // The height is read in the frame of the hit and in local space, as the starting point for the
    // rise checked 20 frames later.
    const float risenFrom = first->emojiObjs[PoorCreature::kHitEmoji]->GetTransform()->LocalPosition().y;
    for (int i = 0; i < 20; ++i) backend.Step();
    EXPECT_GT(first->emojiObjs[PoorCreature::kHitEmoji]->GetTransform()->LocalPosition().y, risenFrom) << "the face rises";
    // By now 80 frames have passed since the hit, and the face must be gone.
    for (int i = 0; i < 60; ++i) backend.Step();
    EXPECT_EQ(first->ShownEmoji(), -1) << "and goes";
    for (const PoorCreature* c : ending->poorCreatureList) {
        // More creatures may have been hit during those frames, so they are left out. The rest
        // must still look scared, which shows that a hit changes only the creature it strikes.
        if (c->IsHit()) continue;
        EXPECT_EQ(c->ShownEmoji(), PoorCreature::kScaredEmoji);
    }
}

// --- payout labels ------------------------------------------------------------------------------------

TEST_F(EndingTest, ACreaturesPayoutLabelRidesAlongWithTheBall) {
    Start(kKickMap);
    RunToEnding(50);
    NewEnding* ending = NewEnding::Instance();
    pf::Transform* carrier = Player().transform;
    // Looks only at the carrier's direct children and needs both the component and the name to
    // match, so finding the label also proves what it is attached to. It gives null when there is
    // none.
    const auto label = [carrier]() -> pf::Transform* {
        for (int i = 0; i < carrier->ChildCount(); ++i)
            if (carrier->Child(i)->Owner()->GetComponent<PopTextDisplayer>() && carrier->Child(i)->Owner()->Name() == "PayoutText")
                return carrier->Child(i);
        return nullptr;
    };
    ASSERT_TRUE(backend.RunUntil(
        [&] {
            for (const PoorCreature* c : ending->poorCreatureList)
                if (c->IsHit()) return true;
            return false;
        },
        60 * 30));
    pf::Transform* text = label();
    ASSERT_NE(text, nullptr) << "the label hangs from the ball's carrier";
    // The offset is taken in world space right after the hit, and the label has to keep it while
    // the carrier moves.
    const pf::Vec3 offset = text->Position() - carrier->Position();
    const pf::Vec3 start = carrier->Position();
    for (int i = 0; i < 10; ++i) backend.Step();
    // Without real movement the offset check below would pass even for a label left standing in
    // the world, so the carrier must first have covered more than one unit in ten frames.
    ASSERT_GT(glm::distance(carrier->Position(), start), 1.f) << "the ball rolled on";
    EXPECT_LT(glm::distance(text->Position() - carrier->Position(), offset), 0.05f);
}

}  // namespace
