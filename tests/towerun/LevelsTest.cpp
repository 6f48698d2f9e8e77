// Towerun level content: the JSON form, the validator, the way through a level, the generator, and
// every shipped level (content/levels/towerun) read, checked and made again by the generator.
#include "tests/common/TempFolder.h"
#include "towerun/LevelManagerTowerun.h"
#include "towerun/TowerunContent.h"
#include "towerun/levels/TowerunGeometry.h"
#include "towerun/levels/TowerunLevelFile.h"
#include "towerun/levels/TowerunLevelGenerator.h"
#include "towerun/levels/TowerunLevelValidator.h"
#include "towerun/levels/TowerunRoute.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using TowerunGeometry::kPitch;
// Checks Towerun levels from text to play order: records are written and parsed back, validated,
// solved for a route and generated from a seed. Straight and Piece build small levels that each
// test changes, and Mentions looks for a phrase among the validator's problems. The shipped folder
// then goes through the same loader and validator and is compared with the generator's output.
// Further on, content loading must name the faulty folder or file, and LevelFor must repeat the
// levels.
const std::filesystem::path kShipped = std::filesystem::path(NUMROLL_SOURCE_DIR) / "content/levels/towerun";

// Puts a road point every 20 units from z 20, so a length of 100 gives 20, 40, 60, 80 and 100, and
// sets the finish on the last one. The length must be at least 20, because a shorter one leaves
// the road empty and back() has no element to return.
TowerunLevelRecord Straight(float length = 100.f) {
    TowerunLevelRecord r;
    for (float z = 20.f; z <= length; z += 20.f) r.road.push_back({0.f, 0.f, z});
    r.lastRoadPos = r.road.back();
    return r;
}

// Sets the type and position and leaves all other fields at their defaults. z comes first because
// it is the one coordinate that every caller gives.
TowerunPieceData Piece(TowerunPieceType type, float z, float x = 0.f, float y = 0.f) {
    TowerunPieceData p;
    p.type = type;
    p.position = {x, y, z};
    return p;
}

// One problem containing the text is enough, so a record may have other problems as well and still
// satisfy the check.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

TEST(TowerunLevelFile, ALevelSurvivesWritingAndReading) {
    TowerunLevelRecord r = Straight();
    r.teaches = "walls";
    // A field lost in writing or reading goes unnoticed if it holds its default, so the wall and
    // the lava get values of their own. A new field needs the same here to be covered.
    TowerunPieceData wall = Piece(TowerunPieceType::WallTowerun, 40.f);
    wall.wallType = WallType::TwoLeft;
    wall.wallHeight = 3;
    wall.ballLost = 1;
    r.pieces = {Piece(TowerunPieceType::StackBall, 20.f, 2.f), wall};
    TowerunPieceData lava = Piece(TowerunPieceType::LavarPool, 60.f);
    lava.meltDuration = 0.25f;
    lava.length = 5.f;
    lava.width = 2.f;
    r.pieces.push_back(lava);
    r.highRoads = {{30.f, 50.f, 2}};
    const TowerunLevelLoad back = ParseTowerunLevel(WriteTowerunLevel(r), "test");
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.level, r);
}

// json is the whole file text, and field is the part of the error that says where the fault lies.
struct BadFile {
    const char* json;
    const char* field;
};
class BadLevelFiles : public testing::TestWithParam<BadFile> {};

// Each error must give the file name passed to the parser, the field at fault and what was
// expected there.
TEST_P(BadLevelFiles, NameTheFieldAndWhatWasExpected) {
    const TowerunLevelLoad r = ParseTowerunLevel(GetParam().json, "lvl.json");
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.error.find("lvl.json: "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().field), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("expected"), std::string::npos) << r.error;
}

// A road of one point is refused as well as a missing one, so the shortest road has two. Faults
// inside lists are named with an index from 0, as in road[1] for the second point. 4e38 is above
// the largest float, about 3.4e38, so it is refused although it is a valid double.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelFiles,
    testing::Values(BadFile{"not json", "not valid JSON"}, BadFile{"[]", "(root)"},
                    BadFile{R"({"lastRoadPos":[0,0,0],"pieces":[]})", "road"},
                    BadFile{R"({"road":[[0,0,20]],"lastRoadPos":[0,0,20],"pieces":[]})", "road"},
                    BadFile{R"({"road":[[0,0,20],[0,0,40]],"pieces":[]})", "lastRoadPos"},
                    BadFile{R"({"road":[[0,0,20],[0,0,"x"]],"lastRoadPos":[0,0,40],"pieces":[]})", "road[1]"},
                    BadFile{R"({"road":[[0,0,20],[0,0,40]],"lastRoadPos":[0,0,40],"pieces":[{"type":"Cake","position":[0,0,9]}]})",
                            "pieces[0].type"},
                    BadFile{R"({"road":[[0,0,20],[0,0,40]],"lastRoadPos":[0,0,40],"pieces":[{"type":"WallTowerun","position":[0,0,9],"wallHeight":-1}]})",
                            "pieces[0].wallHeight"},
                    BadFile{R"({"road":[[0,0,20],[0,0,40]],"lastRoadPos":[0,0,40],"pieces":[{"type":"WallTowerun","position":[0,0,9],"wallType":"Four"}]})",
                            "pieces[0].wallType"},
                    BadFile{R"({"road":[[0,0,20],[0,0,40]],"lastRoadPos":[0,0,40],"pieces":[{"type":"IceBox"}]})",
                            "pieces[0].position"},
                    // Finite as doubles, infinite as floats.
                    BadFile{R"({"road":[[0,0,20],[0,0,4e38]],"lastRoadPos":[0,0,40],"pieces":[]})", "road[1]"},
                    BadFile{R"({"road":[[0,0,20],[0,0,40]],"lastRoadPos":[0,0,40],"pieces":[{"type":"WallTowerun","position":[0,0,9],"wallHeight":1e300}]})",
                            "pieces[0].wallHeight"}));

TEST(TowerunLevelValidator, AcceptsAPlainLevelAndRefusesBrokenOnes) {
    // Every broken record below starts as a copy of this one and gets one fault, so a problem
    // reported for it comes from that fault.
    TowerunLevelRecord good = Straight();
    good.pieces = {Piece(TowerunPieceType::StackBall, 20.f)};
    EXPECT_TRUE(ValidateTowerunLevel(good).empty());

    TowerunLevelRecord offRoad = good;
    // The lanes lie at x -2, 0 and 2, so a ball at x 6 is far outside them.
    offRoad.pieces.push_back(Piece(TowerunPieceType::StackBall, 30.f, 6.f));
    EXPECT_TRUE(Mentions(ValidateTowerunLevel(offRoad), "off the road"));

    TowerunLevelRecord floating = good;
    // The ball hangs at y 3 and no raised road lies under it.
    floating.pieces.push_back(Piece(TowerunPieceType::StackBall, 30.f, 0.f, 3.f));
    EXPECT_TRUE(Mentions(ValidateTowerunLevel(floating), "stand on the road"));

    TowerunLevelRecord deadLava = good;
    // The pool keeps its default meltDuration, which the validator does not accept for lava.
    deadLava.pieces.push_back(Piece(TowerunPieceType::LavarPool, 40.f));
    EXPECT_TRUE(Mentions(ValidateTowerunLevel(deadLava), "meltDuration"));

    TowerunLevelRecord noFinish = good;
    // The finish is put at z 10 while the road runs on to z 100.
    noFinish.lastRoadPos = {0.f, 0.f, 10.f};
    EXPECT_TRUE(Mentions(ValidateTowerunLevel(noFinish), "lastRoadPos"));

    TowerunLevelRecord sharp = good;
    // The second point lies 20 to the side and nothing ahead, which is too sharp a turn. The
    // finish is moved along so that it still matches the end of the road.
    sharp.road = {{0.f, 0.f, 20.f}, {20.f, 0.f, 20.f}};
    sharp.lastRoadPos = sharp.road.back();
    EXPECT_TRUE(Mentions(ValidateTowerunLevel(sharp), "bends"));

    TowerunLevelRecord stepless = good;
    // A raised stretch needs a wall to climb it and an EndHighRoad to leave it. With both missing,
    // both problems are reported rather than just the first.
    stepless.highRoads = {{30.f, 50.f, 1}};
    EXPECT_TRUE(Mentions(ValidateTowerunLevel(stepless), "step-up wall"));
    EXPECT_TRUE(Mentions(ValidateTowerunLevel(stepless), "EndHighRoad"));

    TowerunLevelRecord unwinnable = good;
    TowerunPieceData wall = Piece(TowerunPieceType::WallTowerun, 50.f);
    // The starting ball and the one at z 20 make a stack of 2. A wall as high as the stack already
    // ends the run, so 3 cannot be passed.
    wall.wallHeight = 3;
    unwinnable.pieces.push_back(wall);
    EXPECT_TRUE(Mentions(ValidateTowerunLevel(unwinnable), "cannot be won"));
}

// length is the pool's length in road units, perBall the seconds one ball takes, and lost the
// balls expected to go.
struct LossCase {
    float length, perBall;
    bool pit;
    int lost;
};
class PoolLosses : public testing::TestWithParam<LossCase> {};

TEST_P(PoolLosses, FollowTheRidersTimers) {
    // A length of 5 gives 6 / 15 = 0.4 seconds: at one second a ball, lava takes none but a pit
    // takes one. One second at 0.45 a ball is 2.2 balls, and a pit takes 3. One second at 0.6 is
    // 1.7, and lava takes 2. A time of 0 per ball takes nothing.
    const LossCase c = GetParam();
    EXPECT_EQ(TowerunRouting::BallsLostIn(c.length, c.perBall, c.pit), c.lost);
}

// (length + 1) / 15 seconds in the pool: 14 units is one second.
INSTANTIATE_TEST_SUITE_P(Cases, PoolLosses,
                         testing::Values(LossCase{14.f, 1.f, false, 1}, LossCase{14.f, 0.6f, false, 2},
                                         LossCase{5.f, 1.f, false, 0}, LossCase{5.f, 1.f, true, 1},
                                         LossCase{14.f, 0.45f, true, 3}, LossCase{10.f, 0.f, false, 0}));

TEST(TowerunRoute, TakesTheLaneAroundAWallAndThroughTheBalls) {
    TowerunLevelRecord r = Straight();
    // Three balls at z 20, 23 and 26, all in the lane at x 2.
    for (int i = 0; i < 3; ++i) r.pieces.push_back(Piece(TowerunPieceType::StackBall, 20.f + 3.f * float(i), 2.f));
    TowerunPieceData wall = Piece(TowerunPieceType::WallTowerun, 60.f);
    // This wall covers x -3 to 1, the left and middle lanes, and leaves the lane at x 2 free.
    wall.wallType = WallType::TwoLeft;
    wall.wallHeight = 2;
    r.pieces.push_back(wall);
    const TowerunRoute route = TowerunRouting::Solve(r);
    ASSERT_TRUE(route.winnable);
    // The starting ball and the three collected make 4. Any loss to the wall would lower this.
    EXPECT_EQ(route.finalStack, 4);
    ASSERT_FALSE(route.steps.empty());
    EXPECT_EQ(route.steps.front().lane, 2);
    EXPECT_EQ(route.steps.back().lane, 2);
}

TEST(TowerunGenerator, TheSameSeedMakesTheSameLevelAndEveryLevelPassesTheValidator) {
    // Fourteen levels go past the nine teaching ones, so the later levels are covered as well.
    for (int index = 0; index < 14; ++index) {
        SCOPED_TRACE(index);
        const TowerunLevelRecord a = GenerateTowerunLevel(index, 99);
        // The second call must not depend on anything the first one left behind.
        EXPECT_EQ(a, GenerateTowerunLevel(index, 99));
        EXPECT_TRUE(ValidateTowerunLevel(a).empty());
    }
    // Index 10 lies beyond the teaching levels; the seed has to make a difference there.
    EXPECT_NE(GenerateTowerunLevel(10, 99), GenerateTowerunLevel(10, 100));
}

// What each teaching level may hold besides loose balls.
std::set<TowerunPieceType> Kinds(const TowerunLevelRecord& level) {
    // A set, so the number and order of the pieces do not matter, just which kinds occur.
    std::set<TowerunPieceType> kinds;
    for (const TowerunPieceData& p : level.pieces)
        if (p.type != TowerunPieceType::StackBall) kinds.insert(p.type);
    return kinds;
}

TEST(TowerunShippedLevels, AtLeastTenReadCheckAndTeachOnePieceEachFirst) {
    const TowerunLevelList list = LoadTowerunLevelList(kShipped);
    ASSERT_TRUE(list.Ok()) << list.error;
    // Also guards the loops below, which index the list with the nine lessons.
    ASSERT_GE(list.levels.size(), 10u);
    for (size_t i = 0; i < list.levels.size(); ++i) {
        SCOPED_TRACE(list.files[i].string());
        const std::vector<std::string> problems = ValidateTowerunLevel(list.levels[i]);
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
    }
    using T = TowerunPieceType;
    // Entry i lists the kinds that level i may hold. A level need not use them all: the loop
    // rejects kinds outside the entry, and the last check asks for at least one kind from level 1
    // on.
    const std::vector<std::set<T>> lessons = {{},          {T::WallTowerun}, {T::LavarPool},
                                              {T::TheDeep}, {T::JumpPadTowerun, T::LavarPool, T::WallTowerun},
                                              {T::IceBox},  {T::MoneyOnRoad},
                                              {T::WallTowerun, T::EndHighRoad}, {T::SpinCircle}};
    for (size_t i = 0; i < lessons.size(); ++i) {
        SCOPED_TRACE(i);
        const std::set<T> kinds = Kinds(list.levels[i]);
        for (T kind : kinds) EXPECT_TRUE(lessons[i].count(kind)) << ToString(kind);
    }
    EXPECT_EQ(Kinds(list.levels[0]).size(), 0u);
    for (size_t i = 1; i < lessons.size(); ++i) EXPECT_FALSE(Kinds(list.levels[i]).empty());
}

TEST(TowerunShippedLevels, AreWhatTheGeneratorMakesFromTheShippedSeed) {
    const TowerunLevelList list = LoadTowerunLevelList(kShipped);
    ASSERT_TRUE(list.Ok()) << list.error;
    for (size_t i = 0; i < list.levels.size(); ++i) {
        SCOPED_TRACE(i);
        std::ifstream in(list.files[i]);
        std::stringstream text;
        text << in.rdbuf();
        // The files must match the generator's text byte for byte, so a change to the generator,
        // the writer or the seed means writing the shipped files again, and an edit by hand fails
        // here. It also requires the list to be in index order.
        EXPECT_EQ(text.str(), WriteTowerunLevel(GenerateTowerunLevel(int(i), 6007)));
    }
}

TEST(TowerunContent, AFolderWithoutLevelsIsAContentErrorNamingIt) {
    testutil::TempFolder folder;
    // The folder exists but is empty, so the error has to be about missing levels and not about a
    // missing folder.
    std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "levels/towerun");
    TowerunContent content;
    std::string error;
    EXPECT_FALSE(content.Load(folder.Path(), error));
    EXPECT_NE(error.find("levels/towerun"), std::string::npos) << error;
    EXPECT_NE(error.find("found none"), std::string::npos) << error;
    // A failed load leaves no levels behind.
    EXPECT_TRUE(content.levelStorage.levelList.empty());
}

TEST(TowerunContent, ABrokenLevelFileIsAContentErrorNamingTheFile) {
    testutil::TempFolder folder;
    const auto dir = std::filesystem::path(folder.Path()) / "levels/towerun";
    std::filesystem::create_directories(dir);
    // The type is a number where a name is expected. The parser's message must come through the
    // content loader with both the file name and the field.
    std::ofstream(dir / "towerun_000.json") << R"({"road":[[0,0,20],[0,0,40]],"lastRoadPos":[0,0,40],"pieces":[{"type":1}]})";
    TowerunContent content;
    std::string error;
    EXPECT_FALSE(content.Load(folder.Path(), error));
    EXPECT_NE(error.find("towerun_000.json"), std::string::npos) << error;
    EXPECT_NE(error.find("pieces[0].type"), std::string::npos) << error;
}

// index is the level asked for, count the number of levels there are, and expected the one to be
// played.
struct LevelForCase {
    int index, count, expected;
};
class LevelsRepeat : public testing::TestWithParam<LevelForCase> {};

TEST_P(LevelsRepeat, InOrderOnceAllArePlayed) {
    EXPECT_EQ(LevelManagerTowerun::LevelFor(GetParam().index, GetParam().count), GetParam().expected);
}

// The index wraps around the count: 23 of 10 gives 3. A negative index wraps too, so -1 gives 9,
// where the plain % operator would give -1. With no levels the result is -1.
INSTANTIATE_TEST_SUITE_P(Cases, LevelsRepeat,
                         testing::Values(LevelForCase{10, 10, 0}, LevelForCase{23, 10, 3}, LevelForCase{0, 10, 0},
                                         LevelForCase{9, 10, 9}, LevelForCase{5, 0, -1}, LevelForCase{-1, 10, 9}));

}  // namespace
