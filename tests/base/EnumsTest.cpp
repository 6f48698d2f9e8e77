// The shared identifiers: stored numbers that must never move, and their text forms.
#include "base/EnumString.h"
#include "base/Enums.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the table: the number the enum has now, the number it must have, and the name to
// print when they differ.
struct Fixed {
    std::string name;
    int value;
    int stored;
};

// Turns a value of whichever enum into the same plain row, so that different enums can share one
// table. It relies on the unqualified ToString for the name.
template <class E>
Fixed Of(E value, int stored) {
    return {std::string(ToString(value)), int(value), stored};
}

TEST(Enums, StoredValuesAreFixed) {
    // The expected numbers are written out as literals, so inserting or reordering enumerators
    // shows up here. Numbers do not carry over between similar enums: 0 is Lock in ItemState but
    // HardLock in BallState, and 3 is HardLock in the first but Equiped in the second, so a cast
    // from one to the other changes the meaning.
    const Fixed table[] = {
        Of(UICanvasID::Home, 0), Of(UICanvasID::HomeUnlock, 13), Of(UICanvasID::HomeTowerun, 100),
        Of(UICanvasID::LoseTowerun, 103), Of(UICanvasID::HomeSnowbrawl, 200), Of(UICanvasID::SelectMiniGame, 205),
        Of(UICanvasID::EndGameSnowbrawl2, 206), Of(UICanvasID::Inet, 10), Of(UICanvasID::PopupAlpha, 11),
        Of(Scene::Game, 0), Of(Scene::Towerun, 1), Of(Scene::Snowbrawl, 2),
        Of(SoundType::GlassBreak, 0), Of(SoundType::StoreClick, 13), Of(SoundType::NewItemUnlock, 14),
        Of(SoundType::Burn, 20),
        Of(MusicType::Casual, 0),
        Of(EffectType::None, 0), Of(EffectType::GlassBreak, 9), Of(EffectType::TallBreakBolckDestroyed, 17),
        Of(CameraPositionType::CamFolloowOldPPos, 4), Of(CameraPositionType::CamStartPos, 5),
        Of(CameraPositionType::CamTowerun, 10),
        Of(ItemId::A, 0), Of(ItemId::F, 5), Of(ItemId::M, 12), Of(ItemId::Z, 25), Of(ItemId::Squid456, 26),
        Of(ItemId::squid, 27), Of(ItemId::songoku, 44), Of(ItemId::squidsoilder, 46), Of(ItemId::witch, 47),
        Of(ItemState::Lock, 0), Of(ItemState::Unlock, 1), Of(ItemState::Equiped, 2), Of(ItemState::HardLock, 3),
        Of(BallId::DefaultBall, 0), Of(BallId::DeepOcean, 1), Of(BallId::EightPool, 18), Of(BallId::SpecialA, 22),
        Of(BallId::SpecialB, 23), Of(BallId::OrnateBall, 25),
        Of(BallState::HardLock, 0), Of(BallState::Lock, 1), Of(BallState::Unlock, 2), Of(BallState::Equiped, 3),
        Of(PlayerBallEffectBonus::Normal, 0), Of(PlayerBallEffectBonus::Booster, 2),
        Of(BackgroundColor::Bright, 0), Of(BackgroundColor::Gray, 2), Of(BackgroundColor::Orange, 4),
        Of(EndLevelType::Original, 0), Of(EndLevelType::EnemyBall, 1), Of(EndLevelType::KickBall, 2),
        Of(ScoreHandleType::Plus, 0), Of(ScoreHandleType::Minus, 1), Of(ScoreHandleType::Multiple, 2),
        Of(ScoreHandleType::Divide, 3),
        Of(FlyRewardType::Money, 0), Of(BallAnimationType::Idle, 0), Of(BallAnimationType::Spinning, 1),
        Of(MapObjectType::Ban_le, 0), Of(MapObjectType::End_Of_Road, 5), Of(MapObjectType::tripath_switch, 13),
        Of(MapObjectType::tru_bua_quay_counter_clockwise, 15), Of(MapObjectType::Orb_Red, 21),
        Of(MapObjectType::green_red, 27), Of(MapObjectType::Trap_Riu_Vang, 29),
    };
    // EXPECT rather than ASSERT, so one run reports every value that moved, each with its name.
    for (const Fixed& f : table) EXPECT_EQ(f.value, f.stored) << f.name;
}

// Walks the entry table of one enum and checks its size, its order and that name and value lead
// back to each other. The trace puts the enum's name on each failure, since the checks themselves
// do not show it.
template <class E>
void ExpectDeclarationOrder(const char* name, int count) {
    SCOPED_TRACE(name);
    EXPECT_EQ(EnumCount<E>(), count);
    // Starts below zero so that a first value of 0 passes.
    int last = -1;
    for (const auto& e : EnumEntries<E>()) {
        // Strictly greater, so two names for one number fail, while a gap such as 103 followed by
        // 200 is fine.
        EXPECT_GT(int(e.value), last);
        last = int(e.value);
        EXPECT_EQ(ParseEnum<E>(e.name), e.value);
        EXPECT_EQ(ToString(e.value), e.name);
    }
}

// The counts are numbers of names, not highest values. Where the numbers run without a gap the
// count is one more than the last: BallId ends at 25 and has 26. UICanvasID has 25 names although
// its numbers go past 200. Adding an enumerator means raising its count here.
TEST(Enums, EveryValueHasItsNameAndTheCountsHoldTheSentinels) {
    ExpectDeclarationOrder<UICanvasID>("UICanvasID", 25);
    ExpectDeclarationOrder<Scene>("Scene", 3);
    ExpectDeclarationOrder<SoundType>("SoundType", 21);
    ExpectDeclarationOrder<MusicType>("MusicType", 1);
    ExpectDeclarationOrder<EffectType>("EffectType", 18);
    ExpectDeclarationOrder<CameraPositionType>("CameraPositionType", 11);
    ExpectDeclarationOrder<ItemId>("ItemId", 48);
    ExpectDeclarationOrder<ItemState>("ItemState", 4);
    ExpectDeclarationOrder<BallId>("BallId", 26);
    ExpectDeclarationOrder<BallState>("BallState", 4);
    ExpectDeclarationOrder<PlayerBallEffectBonus>("PlayerBallEffectBonus", 3);
    ExpectDeclarationOrder<BackgroundColor>("BackgroundColor", 5);
    ExpectDeclarationOrder<EndLevelType>("EndLevelType", 3);
    ExpectDeclarationOrder<ScoreHandleType>("ScoreHandleType", 4);
    ExpectDeclarationOrder<FlyRewardType>("FlyRewardType", 1);
    ExpectDeclarationOrder<BallAnimationType>("BallAnimationType", 2);
    ExpectDeclarationOrder<MapObjectType>("MapObjectType", 30);
}

TEST(Enums, LettersRunWithoutAGapAndScreenIdsKeepTheirGaps) {
    // Index 0 gives "A" and 25 gives "Z", so a letter can be turned into its ItemId by subtracting
    // 'A'.
    for (int i = 0; i < 26; ++i) EXPECT_EQ(ToString(ItemId(i)), std::string(1, char('A' + i)));
    // 103 is defined, while 14 and 104 each follow directly after a defined number. A check of the
    // range from lowest to highest would accept all three, so IsDefined has to look for the exact
    // value.
    EXPECT_TRUE(IsDefined<UICanvasID>(103));
    EXPECT_FALSE(IsDefined<UICanvasID>(14));
    EXPECT_FALSE(IsDefined<UICanvasID>(104));
    // BallId runs from 0 to 25, so these two are the nearest numbers outside it on either side.
    EXPECT_FALSE(IsDefined<BallId>(26));
    EXPECT_FALSE(IsDefined<BallId>(-1));
    // A number without a name gives empty text and no error.
    EXPECT_EQ(ToString(BallId(26)), "");
    EXPECT_FALSE(ParseEnum<Scene>("game"));  // names are case-sensitive
    EXPECT_EQ(ToString(Scene::Snowbrawl), "Snowbrawl");
}

TEST(EnumString, DisplayNamesSplitBeforeCapitals) {
    const struct {
        BallId id;
        const char* shown;
    } cases[] = {
        {BallId::DefaultBall, "Default Ball"}, {BallId::DeepOcean, "Deep Ocean"}, {BallId::EightPool, "Eight Pool"},
        {BallId::Donut, "Donut"},              {BallId::SpecialA, "Special A"},  {BallId::PorcelainBall, "Porcelain Ball"},
    };
    for (const auto& c : cases) EXPECT_EQ(EnumString::ToFormattedText(c.id), c.shown);
    EXPECT_EQ(EnumString::ToFormattedText("lowerStart"), "lower Start");
    // Each capital after the first character gets a space before it, so a run of capitals comes
    // apart. The first never does, which is why there is no leading space here or in "Default
    // Ball".
    EXPECT_EQ(EnumString::ToFormattedText("ABC"), "A B C");
    EXPECT_EQ(EnumString::ToFormattedText(""), "");
}

}  // namespace
