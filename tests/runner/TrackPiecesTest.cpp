// The track-piece templates: one per type, with the volumes and tags the ball and the pieces'
// behaviour rely on; the player's ball collects the orbs by their tags; the gates' labels.
#include "RunnerFixture.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "runner/GateLook.h"
#include "runner/MapObject.h"
#include "runner/MapObjectTemplates.h"
#include "runner/maps/MapObjectInfo.h"

#include <vector>

namespace runnertest {
namespace {

using Pieces = Runner;

// Checks the templates that map pieces are copied from, mostly as single objects without a running
// game: volumes, names, tags and sizes. The tests walk through every type or a table of cases and
// put the case's name in the trace, so a failure tells which piece is wrong. One test goes further
// and lays orbs on the track for a real ball to collect. The last builds gate looks from gate data
// and compares their labels and colours.
std::vector<pf::Collider*> Colliders(MapObject* piece) {
    std::vector<pf::Collider*> out;
    piece->Owner()->GetComponentsInChildren<pf::Collider>(out, true);
    return out;
}

TEST_F(Pieces, EveryTypeHasAVisibleTemplateWithItsTriggerVolumes) {
    const MapObjectSO so = BuildMapObjectSO();
    // The list is indexed by the position of the type in the enum, so it needs one entry per type
    // in the same order. The size is asserted before the loop indexes it, and the type check
    // inside catches a swapped entry.
    ASSERT_EQ(int(so.mapObjects.size()), EnumCount<MapObjectType>());
    for (int k = 0; k < EnumCount<MapObjectType>(); ++k) {
        const MapObjectType type = EnumAt<MapObjectType>(k);
        SCOPED_TRACE(std::string(ToString(type)));
        MapObject* piece = pf::Instantiate(so.mapObjects[size_t(k)]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->mapObjectType, type);
        EXPECT_EQ(piece->Owner()->Name(), ToString(type));

        std::vector<pf::MeshRenderer*> renderers;
        piece->Owner()->GetComponentsInChildren<pf::MeshRenderer>(renderers, true);
        EXPECT_FALSE(renderers.empty());
        const std::vector<pf::Collider*> volumes = Colliders(piece);
        ASSERT_FALSE(volumes.empty());
        for (const pf::Collider* c : volumes) EXPECT_TRUE(c->IsTrigger());

        const MapObjectInfo info = GetMapObjectInfo(type);
        if (IsFullWidth(type)) {
            // Spans the steering range and the widest ball: no way round it.
            const auto* box = dynamic_cast<const pf::BoxCollider*>(volumes.front());
            ASSERT_NE(box, nullptr);
            // 2 × (2.85 + 0.15) = 6 units at least. Only the first volume is measured, so the one
            // that spans the road has to come first.
            EXPECT_GE(box->Size().x, 2.f * (2.85f + 0.15f));
        }
        if (IsHazard(type)) {
            // The hitting part's volume stays inside the width level content was placed for.
            for (const pf::Collider* c : volumes) {
                const auto* box = dynamic_cast<const pf::BoxCollider*>(c);
                ASSERT_NE(box, nullptr);
                // The outer edge of the volume: its distance from the middle plus half its scaled
                // width. A box 1 wide at x 0.5 with scale 1 reaches 1.0. World positions will do
                // because the copy has not been moved.
                const float reach = std::abs(c->GetTransform()->Position().x) + 0.5f * box->Size().x * c->GetTransform()->LossyScale().x;
                EXPECT_LE(reach, info.halfWidth + 1e-3f);
                // Each volume of a hazard sits on an object with this name, so a new hazard part
                // with a volume needs it as well.
                EXPECT_EQ(c->Owner()->Name(), "Hit");
            }
        }
        // Removed before the next type, so the copies don't pile up on the same spot.
        pf::Destroy(piece->Owner());
    }
}

TEST_F(Pieces, OrbsAreTaggedByColourAndGroupsHoldTheirOrbsLeftToRight) {
    struct Case {
        MapObjectType type;
        std::vector<std::string> tags;  // left to right
    };
    // The tags count, not the type names: the green orb of red_green and green_red is tagged as
    // blue.
    const Case cases[] = {
        {MapObjectType::Orb_blue, {"Orb blue"}},
        {MapObjectType::Orb_yellow, {"Orb yellow"}},
        {MapObjectType::Orb_Red, {"Orb red"}},
        {MapObjectType::Vang_do_xanh, {"Orb yellow", "Orb red", "Orb blue"}},
        {MapObjectType::vang_xanh_do, {"Orb yellow", "Orb blue", "Orb red"}},
        {MapObjectType::xanh_do_vang, {"Orb blue", "Orb red", "Orb yellow"}},
        {MapObjectType::ba_xanh, {"Orb blue", "Orb blue", "Orb blue"}},
        {MapObjectType::red_green, {"Orb red", "Orb blue"}},
        {MapObjectType::green_red, {"Orb blue", "Orb red"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        MapObject* piece = pf::Instantiate(MapObjectTemplate(c.type));
        std::vector<pf::SphereCollider*> orbs;
        piece->Owner()->GetComponentsInChildren<pf::SphereCollider>(orbs, true);
        // Children need not come in order of position, so they are sorted by x before the tags are
        // compared from left to right.
        std::sort(orbs.begin(), orbs.end(), [](const pf::Collider* a, const pf::Collider* b) {
            return a->GetTransform()->LocalPosition().x < b->GetTransform()->LocalPosition().x;
        });
        std::vector<std::string> tags;
        for (const pf::SphereCollider* orb : orbs) {
            tags.push_back(orb->Owner()->Tag());
            // The volume reaches half a unit around the orb's centre, whatever the model's scale.
            EXPECT_NEAR(orb->Radius() * orb->GetTransform()->LossyScale().x, 0.5f, 1e-4f);
        }
        EXPECT_EQ(tags, c.tags);
        // The slots run left to right like the sorted orbs, so the same index means the same orb
        // in both.
        const auto slots = OrbGroupSlots(c.type);
        for (size_t i = 0; i < slots.size(); ++i) EXPECT_FLOAT_EQ(orbs[i]->GetTransform()->LocalPosition().x, slots[i].sideOffset);
    }
}

TEST_F(Pieces, TheTripathMarkersCarryTheTagsTheBallListensFor) {
    const std::pair<MapObjectType, const char*> cases[] = {{MapObjectType::tripath_end, "Tripath End"},
                                                           {MapObjectType::tripath_switch, "Tripath Switch"},
                                                           {MapObjectType::tripath_start, "Tripath Start"}};
    for (const auto& [type, tag] : cases) {
        MapObject* piece = pf::Instantiate(MapObjectTemplate(type));
        // The tag has to be on the object that owns the volume, since that is the object the ball
        // touches; a tag on the piece's root alone would not pass.
        EXPECT_EQ(Colliders(piece).front()->Owner()->Tag(), tag);
    }
}

TEST_F(Pieces, ThePlayersBallCollectsOrbsByColour) {
    // The starting score also sets what yellow and red orbs are worth, so 4 leads to 4 + 1 = 5, 5
    // + 8 = 13, 13 − 4 = 9 and 9 − 4 = 5.
    BuildScene([](GameData& d) { d.playerScore = 4; });
    const std::pair<MapObjectType, float> line[] = {
        {MapObjectType::Orb_blue, 30.f},       // +1
        {MapObjectType::Orb_yellow, 45.f},     // +2 × 4
        {MapObjectType::Orb_Red, 60.f},        // −4
        {MapObjectType::xanh_do_vang, 80.f},   // the centre orb of the group is red: −4
    };
    // A Ref turns false once its object is destroyed, so collected orbs can be tested after the
    // run; a plain pointer would dangle.
    std::vector<pf::Ref<MapObject>> placed;
    for (const auto& [type, z] : line) {
        MapObject* piece = pf::Instantiate(MapObjectTemplate(type));
        piece->GetTransform()->SetPosition(pf::Vec3(0.f, 0.6f, z));
        placed.emplace_back(piece);
    }
    StartRun();
    std::vector<int> scores;
    // Added after the start, so the list holds only the changes made during the run. The ball
    // scores once per orb, in track order.
    PlayerBalls::playerGetScore.Add([&](int score) { scores.push_back(score); });
    backend.RunUntil([&] { return BallNode()->Position().z > 90.f; }, 60 * 20);
    EXPECT_EQ(scores, (std::vector<int>{5, 13, 9, 5}));
    EXPECT_EQ(Ball().Score, 5);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(placed[i]) << "orb " << i << " is collected";
    // The group itself must survive losing its centre orb, because the two side orbs still hang
    // under it.
    ASSERT_TRUE(placed[3]);
    std::vector<pf::SphereCollider*> left;
    placed[3]->Owner()->GetComponentsInChildren<pf::SphereCollider>(left, true);
    EXPECT_EQ(left.size(), 2u);  // the side orbs were out of reach
}

TEST_F(Pieces, GateLabelsShowTheSignAndTheOperandAsRaisedForTheStartingScore) {
    struct Case {
        ScoreHandleType type;
        int operand;
        int playerScore;
        std::string label;
        bool good;
    };
    // Plus and minus operands grow by the starting score, 3 + 5 = 8 and 1 + 5 = 6, while factors
    // and divisors stay as they are. The last label is written as two literals because a hex
    // escape would take the digit 3 as part of itself.
    const Case cases[] = {
        {ScoreHandleType::Plus, 3, 5, "+8", true},
        {ScoreHandleType::Minus, 1, 5, "-6", false},
        {ScoreHandleType::Multiple, 2, 5, "x2", true},
        {ScoreHandleType::Divide, 3, 5, "\xC3\xB7" "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(GateLabel(c.type, GateOperand(c.type, c.operand, c.playerScore)), c.label);
        EXPECT_EQ(IsGoodOperation(c.type), c.good);
        PlusMinusMultipleDivideData data;
        // Both halves get the same operation, so one expected label serves for left and right and
        // only their positions differ.
        data.leftType = data.rightType = c.type;
        data.leftScore = data.rightScore = c.operand;
        const ArithmeticGateLook look = BuildArithmeticGateLook(nullptr, data, c.playerScore);
        ASSERT_NE(look.left.text, nullptr);
        EXPECT_EQ(look.left.text->text, c.label);
        EXPECT_EQ(look.right.text->text, c.label);
        EXPECT_LT(look.left.glass->GetTransform()->LocalPosition().x, 0.f);
        EXPECT_GT(look.right.glass->GetTransform()->LocalPosition().x, 0.f);
        // Green helps, red harms; each half has its own material so it can fade alone.
        const pf::Vec4 tint = look.left.renderer->material->color;
        // Compares two truths: green must outweigh red for a helpful gate and must not for a
        // harmful one.
        EXPECT_EQ(tint.g > tint.r, c.good);
        EXPECT_NE(look.left.renderer->material, look.right.renderer->material);
    }
}

}  // namespace
}  // namespace runnertest
