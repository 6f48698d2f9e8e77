// The three endings played through the real main scene: what each one earns, when the end screen
// is asked for, and what the record keeps (best distances, wall rows, the creature tutorial).
#include "tests/endings/EndingScene.h"
#include "tests/common/TempFolder.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "endings/BreakBlock.h"
#include "endings/BreakBlockBuilder.h"
#include "endings/Checkpoint.h"
#include "endings/ChestEnd.h"
#include "endings/NewEnding.h"
#include "endings/PlayerBonusState.h"
#include "endings/PoorCreature.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "runner/LevelManager.h"
#include "runner/MapInstance.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerRunningState.h"
#include "runner/RunnerLinks.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"
#include "screens/CanvasGameplay.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace endingtest;

// --- the wall -------------------------------------------------------------------------------------

TEST_F(EndingTest, AWallOf15RowsHas45BlocksOfWhichFourOrFiveAreTall) {
    // Start writes the map index into the record, reloads the level and waits for the map and
    // player to exist, so Ins() below refers to the wall of the reloaded level.
    Start(kWallMap);
    BreakBlockBuilder* wall = BreakBlockBuilder::Ins();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->numOfRow, 15);
    const std::vector<BreakBlock*> blocks = wall->Blocks();
    // Three blocks a row give 15 × 3 = 45. Tall blocks are part of that total, since the loop
    // below finds them in this same list by isBigger.
    EXPECT_EQ(blocks.size(), 45u);
    int tall = 0;
    for (const BreakBlock* b : blocks) tall += b->isBigger ? 1 : 0;
    // The number of tall blocks is checked as a range because either four or five is a valid
    // layout; the total of 45 holds in both cases.
    EXPECT_GE(tall, 4);
    EXPECT_LE(tall, 5);
    const MapInstance* map = Levels().CurMap;
    EXPECT_NEAR(glm::distance(map->endEndPoint->Position(), wall->transform->Position()), 81.94f, 1e-3f);
    EXPECT_EQ(map->standPoint, wall->standPoint);
}

TEST_F(EndingTest, RowDamagesAre2ForFourRowsThenGrowBy2) {
    // From the fifth row on the value is 2 × (row − 3): row 5 gives 4 and row 15 gives 24. Rows
    // are numbered from 1, hence the row - 1 index into this table.
    const int expected[] = {2, 2, 2, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
    for (int row = 1; row <= 15; ++row) EXPECT_EQ(BreakBlockBuilder::RowDamage(row), expected[row - 1]) << "row " << row;
}

TEST_F(EndingTest, ReturningTheWallToItsPoolCountsNothing) {
    Start(kWallMap);
    // Unloading switches blocks off without a ball having broken them. The destroyed count and
    // Check() must both stay at 0, or leaving a level would look like a score. Equal pool and
    // spawn sizes show that no block was lost on the way back.
    Levels().UnloadMap();
    EXPECT_EQ(Levels().breakBlockDestroyed, 0);
    EXPECT_EQ(BreakBlockBuilder::Ins()->Check(), 0);
    EXPECT_EQ(BreakBlockBuilder::Ins()->pool.size(), BreakBlockBuilder::Ins()->spawnBreakBlock.size());
}

struct StopCase {
    int level;                          // the saved level index the wall is played at
    // Empty means that no label may be sent for this level, which the test checks separately from
    // the text of a label.
    std::optional<std::string> label;   // its level_check_point_end label
};

class WallStop : public EndingTest, public testing::WithParamInterface<StopCase> {};

TEST_P(WallStop, ABallThatBreaksNoBlockEarnsNothingAndTheScreenOpensTwoSecondsLater) {
    Start(kWallMap, [](GameData& d) { d.level = GetParam().level; });
    RunToEnding(1);  // the first block shows 2: it stays and drains the ball
    const int frames = PlayToEndScreen();
    // The count starts when the end is handled, not when the ball enters the ending, so rolling
    // time is left out. At 60 frames a second, two seconds are 120 frames, with two frames of
    // slack.
    EXPECT_NEAR(frames, 120, 2);
    EXPECT_FALSE(Bonus()->EndReached());
    EXPECT_EQ(Levels().EarnedMoney, 0);
    // A score of 1 against a block of 2 stops at 0 and does not become -1.
    EXPECT_EQ(Player().playerBall->Score, 0);
    EXPECT_TRUE(reachEnd.empty());
    ASSERT_EQ(completed.size(), 1u);
    // The completed level is reported counting from 1, while the record counts from 0: saved level
    // 0 is sent as "1".
    EXPECT_EQ(completed[0], std::to_string(GetParam().level + 1));
    if (GetParam().label) {
        ASSERT_EQ(checkPointEnd.size(), 1u);
        EXPECT_EQ(checkPointEnd[0], *GetParam().label);
    } else {
        EXPECT_TRUE(checkPointEnd.empty());
    }
    // The record gets the level even when no label goes out, as with level 11, so the saved list
    // and the sent labels can differ.
    EXPECT_EQ(Record().levelCheckPointEnd.back(), GetParam().level);
}

// The cases cover the zero padding ("00", "09"), the first index that needs none ("10"), and a
// level without a label (11) between two that have one (10 and 15).
INSTANTIATE_TEST_SUITE_P(Levels, WallStop,
                         testing::Values(StopCase{0, "00"}, StopCase{9, "09"}, StopCase{10, "10"}, StopCase{11, std::nullopt},
                                         StopCase{15, "15"}));

TEST_F(EndingTest, ABallThatCrossesTheWallCountsSixMoreBlocksAndMakesTheNextWallTaller) {
    Start(kWallMap, [](GameData& d) { d.incomeMoneyValue = 3; });
    RunToEnding(kRunScore);
    // The blocks have to be read here, after the money is settled but before the end screen takes
    // the wall back. Later their inactive state would no longer tell which ones the ball broke.
    PlayUntilSettled();
    EXPECT_TRUE(Bonus()->EndReached());
    int counted = 0;
    // The expected count is rebuilt from the blocks themselves, because settling has already reset
    // breakBlockDestroyed. A broken block is one whose root object is inactive; references that no
    // longer resolve are skipped. Normal and tall blocks sit in separate lists, so both are
    // walked.
    for (const pf::Ref<BreakBlock>& ref : BreakBlockBuilder::Ins()->spawnBreakBlock)
        if (const BreakBlock* b = ref.Get(); b && !b->rootObject->ActiveSelf()) counted += b->Count();
    for (const pf::Ref<BreakBlock>& ref : BreakBlockBuilder::Ins()->spawnedTallBlock)
        if (const BreakBlock* b = ref.Get(); b && !b->rootObject->ActiveSelf()) counted += b->Count();
    EXPECT_GT(counted, 0);
    // Each counted block pays the income value plus 2, here 5, and crossing adds six to the count.
    // With 10 counted blocks this would be (10 + 6) × 5 = 80.
    EXPECT_EQ(Levels().EarnedMoney, (counted + 6) * (3 + 2));
    EXPECT_EQ(Levels().breakBlockDestroyed, 0) << "settling clears the count";
    EXPECT_EQ(Record().rowIncreament, 1);
    // The saved increment is added to the 15 rows of a fresh record, so one crossing gives 16 the
    // next time a wall is built.
    EXPECT_EQ(Levels().CalculateBreakBlockRow(), 16);
    EXPECT_GT(Record().bestDist, 80.f);
    EXPECT_EQ(reachEnd.size(), 1u);
}

TEST_F(EndingTest, TheEndScreenOpens2Point8SecondsAfterABallCrossesTheWall) {
    Start(kWallMap);
    RunToEnding(kRunScore);
    // 2.8 seconds at 60 frames a second are 168 frames, longer than the 120 of a ball that stops
    // in the wall.
    EXPECT_NEAR(PlayToEndScreen(), 168, 2);
    EXPECT_TRUE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::EndGame));
}

TEST_F(EndingTest, TheSavedBestDistanceOnlyGrows) {
    // The starting record lies beyond what this run reaches, so a plain overwrite at the end would
    // lower it and fail the check.
    Start(kWallMap, [](GameData& d) { d.bestDist = 1000.f; });
    RunToEnding(kRunScore);
    PlayToEndScreen();
    EXPECT_FLOAT_EQ(Record().bestDist, 1000.f);
}

// --- the checkpoint road ----------------------------------------------------------------------------

TEST(CheckpointValues, MultipliersLevelsAndMoneyByPosition) {
    struct Row {
        int order;
        const char* text;
        int level;
        int money;
    };
    // The multiplier is 1 + order / 10, the level 10 × (order + 1), and the money 25 times the
    // multiplier, rounded down. Order 9 gives 1.9, level 100 and 47.5, paid as 47.
    for (const Row& r : {Row{0, "X1.0", 10, 25}, Row{1, "X1.1", 20, 27}, Row{9, "X1.9", 100, 47}, Row{10, "X2.0", 110, 50},
                         Row{19, "X2.9", 200, 72}, Row{39, "X4.9", 400, 122}}) {
        EXPECT_EQ(Checkpoint::BonusText(Checkpoint::BonusFor(r.order)), r.text) << r.order;
        EXPECT_EQ(Checkpoint::LevelFor(r.order), r.level) << r.order;
        EXPECT_EQ(Checkpoint::MoneyFor(Checkpoint::BonusFor(r.order)), r.money) << r.order;
    }
    // A second decimal is kept when there is one, while a whole multiplier still shows one
    // decimal, as in "X2.0" above.
    EXPECT_EQ(Checkpoint::BonusText(1.25f), "X1.25");
    EXPECT_EQ(NewEnding::SmallRoadCount(40), 27);
}

struct RoadCase {
    int score;      // the ball's score as the ending starts
    int money;      // EarnedMoney: the last ball knocked out, ⌊multiplier × 25⌋
    // This is the index of the ball that stopped the run, counted from 0: a score of 11 passes
    // index 0 and stops at 1. A run that passes all forty stays at the last index, 39.
    int bestDist2;  // the furthest position reached
    bool reached;
};

class CheckpointRoad : public EndingTest, public testing::WithParamInterface<RoadCase> {};

TEST_P(CheckpointRoad, TheLastBallKnockedOutSetsTheMoney) {
    Start(kCheckpointMap);
    const RoadCase& c = GetParam();
    RunToEnding(c.score);
    PlayToEndScreen();
    EXPECT_EQ(Levels().EarnedMoney, c.money);
    EXPECT_EQ(Record().bestDist2, c.bestDist2);
    EXPECT_EQ(Bonus()->EndReached(), c.reached);
    EXPECT_EQ(reachEnd.size(), c.reached ? 1u : 0u);
}

// 10 equals the first ball's level: stopped at once. 25 knocks out 10 (→27) and 20 (→29), then
// 30 stops it. A ball that knocks out all forty reaches the end with the last one's X4.9.
INSTANTIATE_TEST_SUITE_P(Scores, CheckpointRoad,
                         testing::Values(RoadCase{10, 0, 0, false}, RoadCase{11, 25, 1, false}, RoadCase{25, 27, 2, false},
                                         RoadCase{kRunScore, 122, 39, true}));

// --- the kick-ball road ------------------------------------------------------------------------------

TEST_F(EndingTest, CreaturesPayTwoEachAndTheChestFifty) {
    Start(kKickMap);
    // The creature layout depends on this flag, so the count below only holds if the record starts
    // with it set. Playing the ending clears it.
    ASSERT_TRUE(Record().isKillCatTutorial);
    RunToEnding(50);
    PlayToEndScreen();
    EXPECT_TRUE(Bonus()->EndReached());
    NewEnding* ending = NewEnding::Instance();
    ASSERT_NE(ending, nullptr);
    int hit = 0;
    for (const PoorCreature* c : ending->poorCreatureList) hit += c->IsHit() ? 1 : 0;
    // The first kick-ball ending ever puts three abreast at the first place, then one per place.
    const int length = Levels().CurMap->endRoadLength;
    // Three creatures stand at the first place and one at each later place. With 7 usable places
    // that would be 3 + 6 = 9.
    EXPECT_EQ(int(ending->poorCreatureList.size()), 3 + (length - NewEnding::kCreatureFreeRoads - 1));
    EXPECT_FALSE(Record().isKillCatTutorial);
    EXPECT_GT(hit, 0) << "the ball rolls down the middle lane";
    EXPECT_EQ(ending->KillPoorCreatureMoney, 2 * hit);
    ASSERT_TRUE(ending->chest->IsOpened());
    // The chest's 50 comes on top of the creature money: four hits would give 8 + 50 = 58.
    EXPECT_EQ(Levels().EarnedMoney, 2 * hit + 50);
}

TEST_F(EndingTest, AChestOpenedWithTheRecordAtTheMoneyCapStillPaysAndTheCounterDoesNotWrap) {
    constexpr int kCap = std::numeric_limits<int>::max();
    Start(kKickMap);
    RunToEnding(50);
    // Only 10 below the largest int, so the chest's 50 alone is enough to pass the cap.
    Record().money = kCap - 10;
    PlayUntilSettled();
    ASSERT_TRUE(NewEnding::Instance()->chest->IsOpened());
    const int earned = Levels().EarnedMoney;
    EXPECT_GE(earned, 50);
    auto* hud = UIManager::Ins()->GetUICanvas<CanvasGameplay>(UICanvasID::GamePlay);
    ASSERT_NE(hud, nullptr);
    // The sum is widened to 64 bits before the earnings are added, since the same sum in int would
    // overflow. The counter may therefore show more than the record can hold.
    EXPECT_EQ(hud->moneyText->GetText(), std::to_string(std::int64_t(kCap) - 10 + earned));
    PlayToEndScreen();
    // The end screen's payout passes the cap: the record's money stays at most the cap, never wraps.
    EXPECT_GE(Record().money, kCap - 10);
}

TEST_F(EndingTest, AShortKickRoadHasNoCreatures) {
    Start(kKickMap);
    NewEnding* ending = NewEnding::Instance();
    // This is the boundary case with no place left for creatures. The usual count, three plus one
    // for each later place, would give 2 here, so the empty road needs its own handling.
    ending->length = NewEnding::kCreatureFreeRoads;
    ending->SpawnCreature();
    EXPECT_TRUE(ending->poorCreatureList.empty());
}

class PowerOnEntry : public EndingTest, public testing::WithParamInterface<int> {};

TEST_P(PowerOnEntry, APowerBoostStillRunningSlowsTheWallEndingOnly) {
    const int map = GetParam();
    Start(map);
    // Half a second of boost is still left when the ending begins. The time scale is read right
    // after entry, before the boost can run out.
    RunToEnding(50, 0.5f);
    const float scale = pf::Time().timeScale;
    if (map == kWallMap) EXPECT_FLOAT_EQ(scale, PlayerBonusState::kPowerTimeScale);
    else EXPECT_NE(scale, PlayerBonusState::kPowerTimeScale);
}

INSTANTIATE_TEST_SUITE_P(Maps, PowerOnEntry, testing::Values(kWallMap, kCheckpointMap, kKickMap));

struct BlockCase {
    int number;    // the block's number
    int score;     // the ball's score when it meets the block
    bool powered;  // a power boost is on
    bool breaks;
    int after;     // the ball's score after
};

class BlockRules : public EndingTest, public testing::WithParamInterface<BlockCase> {};

// The cost applies to unboosted hits: 21 against 20 breaks the block and leaves 1, while 20
// against 20 leaves the block standing and the ball at 0. Under a boost, 5 against 20 breaks it
// and the score stays 5.
TEST_P(BlockRules, ABlockBreaksOnlyUnderAStrictlyGreaterScoreAndAlwaysCostsItsNumber) {
    const BlockCase& c = GetParam();
    Start(kWallMap);
    BreakBlock* block = BreakBlockBuilder::Ins()->Blocks().front();
    // The number is set by hand so that the case does not depend on what the block's row would
    // normally show.
    block->SetBlockDamage(c.number, block->parent);
    Player().playerBall->SetScore(c.score);
    Player().PowerTimeLeft = c.powered ? 0.5f : 0.f;
    const int before = Levels().breakBlockDestroyed;
    block->BreakHandle(*Player().playerBall);
    EXPECT_EQ(!block->rootObject->ActiveSelf(), c.breaks);
    EXPECT_EQ(Player().playerBall->Score, c.after);
    // The first row has three normal blocks; a boost takes the whole row.
    EXPECT_EQ(Levels().breakBlockDestroyed - before, c.breaks ? (c.powered ? 3 : 1) : 0);
    if (c.powered) {
        EXPECT_FALSE(block->parent->Owner()->ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockRules,
                         testing::Values(BlockCase{20, 20, false, false, 0}, BlockCase{20, 21, false, true, 1},
                                         BlockCase{20, 5, true, true, 5}, BlockCase{2, 1, false, false, 0}));

TEST_F(EndingTest, BlocksBrokenTogetherSoundOnceAndEachCounts) {
    Start(kWallMap);
    BreakBlockBuilder* wall = BreakBlockBuilder::Ins();
    std::vector<BreakBlock*> five;
    // The tall block is picked in a pass of its own because it can stand anywhere in the wall. The
    // second pass fills up with normal blocks, so the five hold exactly one tall block.
    for (BreakBlock* b : wall->Blocks()) {
        if (b->isBigger && five.empty()) five.push_back(b);
    }
    for (BreakBlock* b : wall->Blocks()) {
        if (!b->isBigger && five.size() < 5) five.push_back(b);
    }
    ASSERT_EQ(five.size(), 5u);
    Player().playerBall->SetScore(kRunScore);
    // The delay is static and outlives a fixture, so a value left by an earlier test would carry
    // over into this one. The audio records are cleared for the same reason.
    BreakBlock::delay = -1.f;
    pf::AudioSystem::Current().ClearRecords();
    // No frame is stepped between these calls, so the five breaks fall at the same moment, which
    // is what lets them share one sound.
    for (BreakBlock* b : five) b->BreakHandle(*Player().playerBall);
    int sounds = 0;
    for (const pf::AudioRecord& r : pf::AudioSystem::Current().Records()) sounds += r.clip.find("bonus") != std::string::npos ? 1 : 0;
    EXPECT_EQ(sounds, 1);
    // The tall block counts as 3 and the four normal ones as 1 each. Sharing a sound must not
    // merge their counts.
    EXPECT_EQ(Levels().breakBlockDestroyed, 3 + 4);
}

}  // namespace
