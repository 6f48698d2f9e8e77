// Ownership changes and the ball earned by level progress.
#include "data/Catalogue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Completes levels one by one on a new game until a ball is earned. With gap 25 the 24th level
// gives 24 / 25 = 96 percent and already earns it, so no 25th is needed; with gap 3, 67 is too
// little and the third level decides.
TEST(Catalogue, EndOfLevelProgressEarnsTheNextBallAtNinetySixPercent) {
    struct Case {
        int gap;
        std::vector<int> percents;  // shown after each completed level, the last one earns the ball
    };
    const Case cases[] = {
        {3, {33, 67, 100}},
        {4, {25, 50, 75, 100}},
        {1, {100}},
        {25, {4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        GameData d = GameData::NewGame();
        for (size_t level = 0; level < c.percents.size(); ++level) {
            const BallProgress p = Catalogue::CompleteLevel(d, c.gap);
            const bool last = level + 1 == c.percents.size();
            EXPECT_TRUE(p.hasTarget);
            EXPECT_EQ(p.target, BallId::DeepOcean);
            EXPECT_EQ(p.percent, c.percents[level]);
            // The starting figure has to match the one shown after the previous level, or 0 before
            // the first, so consecutive results join without a jump.
            EXPECT_EQ(p.fromPercent, level == 0 ? 0 : c.percents[level - 1]);
            EXPECT_EQ(p.unlocked, last);
            // The counter rises by one per level and returns to 0 with the level that earns the
            // ball.
            EXPECT_EQ(d.baseUnlockLevel, last ? 0 : int(level) + 1);
        }
        // Earning moves the ball from HardLock to Lock, which is still not owned; claiming it is a
        // separate step.
        EXPECT_EQ(d.ballState.Get(BallId::DeepOcean), BallState::Lock);
        // The next level aims at the next HardLock ball.
        EXPECT_EQ(Catalogue::CompleteLevel(d, c.gap).target, BallId::RockBall);
    }
}

// Halves go to the even neighbour: 1/8 is 12.5 and gives 12, while 3/8 is 37.5 and gives 38. A
// count past the gap stops at 100, as 7/3 does, and a gap of zero or less counts as complete
// instead of being divided by.
TEST(Catalogue, PercentRoundsHalvesToEvenAndCapsAtAHundred) {
    const struct {
        int levels, gap, percent;
    } cases[] = {{1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {1, 200, 0}, {3, 200, 2}, {2, 3, 67}, {7, 3, 100}, {0, 3, 0},
                 {1, 0, 100}, {1, -5, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(Catalogue::UnlockPercent(c.levels, c.gap), c.percent) << c.levels << "/" << c.gap;
}

TEST(Catalogue, NoProgressIsShownOnceEveryBallLeftHardLock) {
    GameData d = GameData::NewGame();
    // DefaultBall is left out because it is already equipped; with the others at Lock, no HardLock
    // ball remains to aim at.
    for (const auto& e : EnumEntries<BallId>())
        if (e.value != BallId::DefaultBall) d.ballState.Set(e.value, BallState::Lock);
    const BallProgress p = Catalogue::CompleteLevel(d, 3);
    EXPECT_FALSE(p.hasTarget);
    EXPECT_EQ(d.unlockTarget, Catalogue::kNoBall);
    // Both markers are one past the last id, and saved records contain them as plain numbers, so
    // adding a ball or character changes what a stored marker means.
    EXPECT_EQ(int(Catalogue::kNoBall), 26);
    EXPECT_EQ(int(Catalogue::kNoCharacter), 48);
}

// Follows one ball through HardLock, Lock, Unlock and Equiped. EarnBall, UnlockBall and EquipBall
// each take one step and return false when the ball is not at the state that step starts from.
TEST(Catalogue, BallsMoveOneWayAndExactlyOneIsEquipped) {
    GameData d = GameData::NewGame();
    EXPECT_FALSE(Catalogue::UnlockBall(d, BallId::Potion));  // HardLock cannot be claimed
    EXPECT_FALSE(Catalogue::EquipBall(d, BallId::Potion));
    EXPECT_TRUE(Catalogue::EarnBall(d, BallId::Potion));
    EXPECT_FALSE(Catalogue::EarnBall(d, BallId::Potion));
    EXPECT_FALSE(Catalogue::EquipBall(d, BallId::Potion));   // Lock is not owned
    EXPECT_TRUE(Catalogue::UnlockBall(d, BallId::Potion));
    EXPECT_TRUE(Catalogue::EquipBall(d, BallId::Potion));
    EXPECT_EQ(d.curBall, BallId::Potion);
    EXPECT_EQ(d.ballState.Get(BallId::DefaultBall), BallState::Unlock);
    EXPECT_EQ(d.ballState.Get(BallId::Potion), BallState::Equiped);

    // The ball offer takes a Lock ball straight to Equiped.
    Catalogue::EarnBall(d, BallId::Pearl);
    EXPECT_TRUE(Catalogue::EquipOfferedBall(d, BallId::Pearl));
    EXPECT_EQ(d.curBall, BallId::Pearl);
    EXPECT_EQ(d.ballState.Get(BallId::Potion), BallState::Unlock);
    int equipped = 0;
    // Counting over the whole list would reveal a second Equiped entry that curBall alone cannot
    // show.
    for (const auto& [id, state] : d.ballState.Entries()) equipped += state == BallState::Equiped;
    EXPECT_EQ(equipped, 1);
}

// Characters start at Lock, so unlike balls they need no earning step before they can be unlocked.
// Equipping one puts the previous one back to Unlock.
TEST(Catalogue, CharactersAreUnlockedAndEquipped) {
    GameData d = GameData::NewGame();
    EXPECT_FALSE(Catalogue::EquipCharacter(d, ItemId::F));
    EXPECT_TRUE(Catalogue::UnlockCharacter(d, ItemId::F));
    EXPECT_TRUE(Catalogue::EquipCharacter(d, ItemId::F));
    EXPECT_EQ(d.curAplhabet, ItemId::F);
    EXPECT_EQ(d.itemState.Get(ItemId::A), ItemState::Unlock);
    EXPECT_TRUE(Catalogue::EquipCharacter(d, ItemId::Squid456));  // owned from the start
    EXPECT_EQ(d.itemState.Get(ItemId::F), ItemState::Unlock);
}

// The gift follows catalogue order, not the order of earning: Universe is earned first, yet
// RockBall is given. With no ball at Lock the call fails and the counter keeps its 7; success
// resets it to 0.
TEST(Catalogue, LevelGiftUnlocksTheFirstLockBall) {
    GameData d = GameData::NewGame();
    d.playProgressUnlockBall = 7;
    EXPECT_FALSE(Catalogue::OpenLevelGift(d));
    EXPECT_EQ(d.playProgressUnlockBall, 7);
    Catalogue::EarnBall(d, BallId::Universe);
    Catalogue::EarnBall(d, BallId::RockBall);
    EXPECT_TRUE(Catalogue::OpenLevelGift(d));
    EXPECT_EQ(d.unlockTarget, BallId::RockBall);
    EXPECT_EQ(d.ballState.Get(BallId::RockBall), BallState::Unlock);
    EXPECT_EQ(d.ballState.Get(BallId::Universe), BallState::Lock);
    EXPECT_EQ(d.playProgressUnlockBall, 0);
}

TEST(Catalogue, CheatOwnsEverything) {
    GameData d = GameData::NewGame();
    // Another character is equipped first to show that unlocking everything also puts the starting
    // one back on.
    Catalogue::EquipCharacter(d, ItemId::Squid456);
    Catalogue::UnlockEverything(d);
    for (const auto& [id, state] : d.ballState.Entries())
        EXPECT_EQ(state, id == BallId::DefaultBall ? BallState::Equiped : BallState::Unlock);
    for (const auto& [id, state] : d.itemState.Entries())
        EXPECT_EQ(state, id == ItemId::A ? ItemState::Equiped : ItemState::Unlock);
    EXPECT_EQ(d.curAplhabet, ItemId::A);
}

TEST(Catalogue, LevelGapsAreAddedOnlyWhereMissing) {
    GameData d = GameData::NewGame();
    // An entry made beforehand keeps both its value and its first place; the missing ones are
    // appended behind it in table order.
    d.ballUnlockLevelGap.Add(BallId::Pearl, 1);
    Catalogue::AddLevelGap(d);
    ASSERT_EQ(d.ballUnlockLevelGap.Count(), 25u);
    EXPECT_EQ(d.ballUnlockLevelGap.Get(BallId::Pearl), 1);
    const std::vector<std::pair<BallId, int>> head{{BallId::Pearl, 1}, {BallId::BaseBall, 2}, {BallId::BasketBall, 2},
                                                   {BallId::Donut, 3}};
    EXPECT_EQ(std::vector(d.ballUnlockLevelGap.Entries().begin(), d.ballUnlockLevelGap.Entries().begin() + 4), head);
    EXPECT_EQ(d.ballUnlockLevelGap.Get(BallId::SpecialB), 4);
    EXPECT_EQ(d.ballUnlockLevelGap.Get(BallId::Potion), 5);
}

}  // namespace
