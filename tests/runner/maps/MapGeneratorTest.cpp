// The generator: the same seed gives the same map, every map it makes passes the validator,
// difficulty rises with the map index, and maps survive a save and load unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "runner/maps/MapGenerator.h"
#include "runner/maps/MapLoader.h"
#include "runner/maps/MapObjectInfo.h"
#include "runner/maps/MapValidator.h"
#include "runner/maps/MapWriter.h"
#include "runner/maps/TrackPath.h"
#include "tests/runner/maps/TestMaps.h"

namespace {

// Checks the maps that GenerateMap makes from a seed and an index, and then whether maps keep
// their content through MapToJson, ParseMap, SaveMapFile and LoadMapFile. Two helpers turn maps
// into something that can be compared: MeasureMaps averages numbers over several seeds, and What
// reduces one map to flags for the curriculum tests. The tests about shipped maps build their
// settings from kShippedMapSeed and the index, so a change to the generator affects them together
// with the files under content/levels/main. The tests share no state, and those that save files
// work in a temporary folder of their own.
std::string Describe(const std::vector<MapProblem>& problems) {
    std::string text;
    for (const MapProblem& p : problems) text += "  " + p.field + ": " + p.message + "\n";
    return text;
}

TEST(MapGenerator, SameSettingsGiveTheSameMap) {
    for (int index : {0, 7, 25}) {
        // The two empty optionals leave the track kind and the ending to the generator; a value
        // there overrides its choice.
        const MapGenSettings settings{MapSeed(42, index), index, std::nullopt, std::nullopt};
        // Two separate calls with equal settings: state left over from the first call, or a random
        // source that ignores the seed, would show as different text.
        EXPECT_EQ(MapToJson(GenerateMap(settings)), MapToJson(GenerateMap(settings))) << index;
    }
    EXPECT_EQ(MapSeed(42, 3), MapSeed(42, 3));
    // One argument changes at a time, so a MapSeed that ignored either the list seed or the index
    // would fail one of these two lines.
    EXPECT_NE(MapSeed(42, 3), MapSeed(43, 3));
    EXPECT_NE(MapSeed(42, 3), MapSeed(42, 4));
    // The index stays at 10 while the seed goes from 1 to 2, so a difference can come only from
    // the seed.
    EXPECT_NE(MapToJson(GenerateMap({1, 10, std::nullopt, std::nullopt})), MapToJson(GenerateMap({2, 10, std::nullopt, std::nullopt})));
}

TEST(MapGenerator, EveryGeneratedMapPassesTheValidator) {
    // Five list seeds with 40 indices give 200 maps, and the largest seed has 48 bits set.
    for (std::uint64_t listSeed : {1ull, 99ull, 7919ull, 123456789ull, 0xFFFFFFFFFFFFull}) {
        for (int index = 0; index < 40; ++index) {
            const MapRecord map = GenerateMap({MapSeed(listSeed, index), index, std::nullopt, std::nullopt});
            const std::vector<MapProblem> problems = ValidateMap(map);
            // EXPECT lets the loops run on, so one run reports each failing seed and index along
            // with its problems.
            EXPECT_TRUE(problems.empty()) << "seed " << listSeed << " map " << index << ":\n" << Describe(problems);
        }
    }
}

TEST(MapGenerator, OverridesAndDefaultsOfTrackKindAndEnding) {
    EXPECT_FALSE(GenerateMap({5, 0, std::nullopt, std::nullopt}).isBeizerPath);
    EXPECT_TRUE(GenerateMap({5, 1, std::nullopt, std::nullopt}).isBeizerPath);
    EXPECT_EQ(GenerateMap({5, 4, std::nullopt, std::nullopt}).endType, EndLevelType::EnemyBall);
    // Index 4 ends with EnemyBall by default, as checked just above, so KickBall here shows that
    // the override wins.
    const MapRecord forced = GenerateMap({5, 4, true, EndLevelType::KickBall});
    EXPECT_TRUE(forced.isBeizerPath);
    EXPECT_FALSE(forced.beizerPathList.empty());
    // A bezier map fills beizerPathList and leaves roadList empty, so readers find one form of
    // track.
    EXPECT_TRUE(forced.roadList.empty());
    EXPECT_EQ(forced.endType, EndLevelType::KickBall);
    EXPECT_TRUE(ValidateMap(forced).empty()) << Describe(ValidateMap(forced));
}

// Means per map. threats counts enemy balls with a score above 20; lanePieces counts gate pairs
// where at least one side takes score away.
struct Measure {
    double length = 0, hazardsPer100 = 0, threats = 0, lanePieces = 0;
};

// Adds a twelfth of each map's value as it goes, so the sums are already means when the loop ends.
// Three strong enemy balls over all twelve maps give threats = 0.25.
Measure MeasureMaps(int index) {
    Measure m;
    const int seeds = 12;
    for (int s = 0; s < seeds; ++s) {
        // List seeds 1000 to 1011 are used for whatever index is asked for, so two indices are
        // compared over the same set of seeds.
        const MapRecord map = GenerateMap({MapSeed(1000 + s, index), index, std::nullopt, std::nullopt});
        // Measured on the sampled track, which gives one length whichever form of track the map
        // uses.
        const float length = SampleTrack(map).Length();
        int hazards = 0;
        for (const MapObjectData& o : map.mapObjectDatas) hazards += IsHazard(o.mapObjectType) ? 1 : 0;
        m.length += length / seeds;
        // A density, so that a longer map does not count as harder for its length alone: 6 hazards
        // on a length of 300 are 2 per 100.
        m.hazardsPer100 += 100.0 * hazards / length / seeds;
        for (const EnemyBallData& b : map.enemyBallList) m.threats += b.initScore > 20 ? 1.0 / seeds : 0.0;
        for (const auto& g : map.plusMinusMultipleDivideList)
            m.lanePieces += (g.leftType == ScoreHandleType::Minus || g.leftType == ScoreHandleType::Divide ||
                             g.rightType == ScoreHandleType::Minus || g.rightType == ScoreHandleType::Divide)
                                ? 1.0 / seeds
                                : 0.0;
    }
    return m;
}

TEST(MapGenerator, DifficultyRisesWithTheMapIndex) {
    const Measure early = MeasureMaps(0), late = MeasureMaps(24);
    // Asks for a clear rise and not just any: an early mean of 300 needs a late mean above 500.
    EXPECT_GT(late.length, early.length + 200.0);
    EXPECT_GT(late.hazardsPer100, early.hazardsPer100 * 1.5);
    EXPECT_GT(late.threats, early.threats);
    // Exact comparison works here because a map without Minus or Divide adds 0.0, so the sum stays
    // exactly zero.
    EXPECT_EQ(early.lanePieces, 0.0) << "the first map's gates only help";
    EXPECT_GT(late.lanePieces, 1.0) << "late gates make the player choose";
    EXPECT_LT(MapDifficulty(0), MapDifficulty(10));
    // The scale has to reach exactly 1 by index 20, so index 24 measured above lies beyond that
    // point.
    EXPECT_EQ(MapDifficulty(20), 1.0f);
}

TEST(MapGenerator, FirstMapsAreGentle) {
    for (int s = 0; s < 10; ++s) {
        const MapRecord first = GenerateMap({MapSeed(77 + s, 0), 0, std::nullopt, std::nullopt});
        EXPECT_TRUE(first.enemyBallList.empty());
        EXPECT_FALSE(first.startShittyPath.has_value());
        // Keeps the two checks above from passing on a map that is simply empty.
        EXPECT_FALSE(first.plusMinusMultipleDivideList.empty());
    }
}

TEST(MapRoundTrip, GeneratedMapsReadBackExactly) {
    for (int index : {0, 1, 5, 13, 26}) {
        const MapRecord map = GenerateMap({MapSeed(31, index), index, std::nullopt, std::nullopt});
        const std::string text = MapToJson(map);
        const MapLoadResult back = ParseMap(text, "round.json");
        // Stops here on a failed load, since comparing the maps would then only hide the real
        // message.
        ASSERT_TRUE(back.Ok()) << back.error;
        EXPECT_EQ(back.map, map) << index;
        // Text can differ where == holds: 0.0 and -0.0 compare equal but may be printed
        // differently.
        EXPECT_EQ(MapToJson(back.map), text) << "the text is stable too";
    }
}

TEST(MapRoundTrip, EveryOptionalEntryReadsBackThroughAFile) {
    MapRecord map = maptest::Showcase();
    // Passing push_back an element of the same vector is allowed, even when the vector has to
    // grow.
    map.subPathList.push_back(map.subPathList[0]);
    map.subPathList.back().IsHalfPath = false;
    map.endSubRoadList.push_back({{{0.1f, 0.0f, 245.0f}, {0.0f, 12.5f, 0.0f}}, 0.65f, -9.5f});
    map.mapObjectDatas.push_back(maptest::Piece(MapObjectType::Trap_Thanh_Xoay_Ngang, 150.0f, 1.9f));
    // back() is the trap just added, so these edits must stay after its push_back.
    map.mapObjectDatas.back().speed = 7.25f;
    map.mapObjectDatas.back().localScale = {1.5f, 0.75f, 2.0f};
    // A third has no exact binary form, so the text needs enough digits to give back the same
    // float.
    map.mapObjectDatas.back().rotation = {1.0f / 3.0f, 359.99f, -0.1f};
    map.startShittyPath->isPingPong = true;
    // Hopping mode reads the three lists by one index, so they need equal lengths, two entries
    // here.
    map.startShittyPath->checkPointList = {{0, 0, 20}, {0, 0, 38}};
    map.startShittyPath->jumpPointList = {{1.25f, 0, 20}, {0, 0, 38}};
    map.startShittyPath->effectList = {EffectType::GlassGreen, EffectType::None};
    map.startShittyPath->deadDistThreshold = 1.7f;

    maptest::TempDir dir;
    const auto file = dir.Path() / "map_000.json";
    std::string error;
    ASSERT_TRUE(SaveMapFile(file, map, &error)) << error;
    const MapLoadResult back = LoadMapFile(file);
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.map, map);
    // The temporary lies next to the target under its name plus .tmp, and a successful save must
    // not leave it behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "map_000.json.tmp"));
}

TEST(MapRoundTrip, AFailedSaveKeepsTheOldFile) {
    maptest::TempDir dir;
    const auto file = dir.Path() / "map_000.json";
    ASSERT_TRUE(SaveMapFile(file, maptest::Showcase()));
    std::string error;
    // The parent folder does not exist, so this save fails for lack of a place to write.
    EXPECT_FALSE(SaveMapFile(dir.Path() / "missing" / "map.json", maptest::Showcase(), &error));
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
    // Replacing a folder fails after the temporary was written: the temporary goes away.
    std::filesystem::create_directory(dir.Path() / "taken.json");
    // Makes taken.json a folder with content, which a plain std::filesystem::remove cannot clear
    // away either.
    std::filesystem::create_directory(dir.Path() / "taken.json" / "inside");
    EXPECT_FALSE(SaveMapFile(dir.Path() / "taken.json", maptest::Showcase(), &error));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "taken.json.tmp"));
    EXPECT_TRUE(LoadMapFile(file).Ok());
}

}  // namespace

namespace {

// A change to the generator must come with regenerated content (build/levelgen --out content/levels/main).
TEST(ShippedMaps, AreWhatTheGeneratorMakesFromTheShippedSeed) {
    const MapListResult list = LoadMapList(std::filesystem::path(NUMROLL_SOURCE_DIR) / "content/levels/main");
    ASSERT_TRUE(list.Ok()) << list.error;
    // Must stop the test on a mismatch: the loop indexes list.files up to kShippedMapCount.
    ASSERT_EQ(int(list.maps.size()), kShippedMapCount);
    for (int i = 0; i < kShippedMapCount; ++i) {
        // Binary mode keeps line endings as stored, so the comparison is byte for byte.
        std::ifstream in(list.files[size_t(i)], std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, MapToJson(GenerateMap({MapSeed(kShippedMapSeed, i), i, std::nullopt, std::nullopt})))
            << list.files[size_t(i)] << " differs from what levelgen makes; regenerate the shipped maps";
    }
}

}  // namespace

namespace {

// What a generated map holds, as the curriculum counts it.
struct Holds {
    bool gates = false, orbs = false, glass = false, bumpers = false, obstacles = false, enemies = false, halfRoad = false,
         raisedRoad = false, tripath = false, speed = false, jump = false, physicsStart = false, hoppingStart = false,
         traps = false;
};

Holds What(const MapRecord& map) {
    Holds h;
    h.gates = !map.plusMinusMultipleDivideList.empty();
    h.enemies = !map.enemyBallList.empty();
    // The conditional picks a flag and the assignment sets it, so a map with both kinds of
    // sub-road ends with both flags set.
    for (const SubPathData& s : map.subPathList) (s.IsHalfPath ? h.halfRoad : h.raisedRoad) = true;
    // A start path counts as hopping or physics, not both; without one, both flags stay false.
    if (map.startShittyPath) (map.startShittyPath->isPingPong ? h.hoppingStart : h.physicsStart) = true;
    for (const MapObjectData& o : map.mapObjectDatas) {
        const MapObjectKind kind = GetMapObjectInfo(o.mapObjectType).kind;
        // With |= a flag survives the objects that follow; a plain = would report just the last
        // object.
        h.orbs |= kind == MapObjectKind::Orb || kind == MapObjectKind::OrbGroup;
        h.glass |= kind == MapObjectKind::Glass;
        h.bumpers |= kind == MapObjectKind::Bumper;
        h.obstacles |= kind == MapObjectKind::Obstacle;
        h.traps |= kind == MapObjectKind::Trap;
        h.tripath |= kind == MapObjectKind::TripathStart;
        h.speed |= kind == MapObjectKind::SpeedZone;
        h.jump |= kind == MapObjectKind::JumpPad;
    }
    return h;
}

// Uses the settings that the shipped files are compared against, so the curriculum can be checked
// without reading the disk.
MapRecord Shipped(int index) { return GenerateMap({MapSeed(kShippedMapSeed, index), index, {}, {}}); }

TEST(MapGenerator, TheFirstTenLevelsTeachOneNewThingEach) {
    // Level k holds its own lesson and never a later one.
    const Holds h0 = What(Shipped(0));
    EXPECT_TRUE(h0.gates);
    EXPECT_FALSE(h0.orbs || h0.glass || h0.obstacles || h0.bumpers || h0.enemies) << "level 0: gates only";
    const Holds h1 = What(Shipped(1));
    // This level brings two things at once, and both must be present.
    EXPECT_TRUE(h1.orbs && h1.glass);
    EXPECT_FALSE(h1.obstacles || h1.bumpers || h1.enemies);
    const Holds h2 = What(Shipped(2));
    EXPECT_TRUE(h2.bumpers && h2.obstacles);
    EXPECT_FALSE(h2.enemies || h2.traps);
    const Holds h3 = What(Shipped(3));
    EXPECT_TRUE(h3.enemies);
    EXPECT_FALSE(h3.halfRoad || h3.tripath);
    const Holds h4 = What(Shipped(4));
    EXPECT_TRUE(h4.halfRoad);
    EXPECT_FALSE(h4.tripath || h4.speed || h4.jump);
    const Holds h5 = What(Shipped(5));
    EXPECT_TRUE(h5.tripath);
    EXPECT_FALSE(h5.speed || h5.jump || h5.physicsStart || h5.hoppingStart);
    const Holds h6 = What(Shipped(6));
    EXPECT_TRUE(h6.speed && h6.jump);
    EXPECT_FALSE(h6.physicsStart || h6.hoppingStart || h6.traps);
    const Holds h7 = What(Shipped(7));
    EXPECT_TRUE(h7.physicsStart);
    EXPECT_FALSE(h7.hoppingStart || h7.traps);
    const Holds h8 = What(Shipped(8));
    EXPECT_TRUE(h8.hoppingStart);
    EXPECT_FALSE(h8.traps);
    EXPECT_TRUE(What(Shipped(9)).traps);
    // A raised road is a sub-road with IsHalfPath false; level 4 teaches the half road, while the
    // raised one waits until after the first ten.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(What(Shipped(i)).raisedRoad) << "map " << i;
}

TEST(MapGenerator, TheShippedListHoldsEveryPieceKind) {
    std::set<MapObjectType> types;
    // Gathers what the object types cannot show: sub-roads and start paths are kept outside
    // mapObjectDatas.
    Holds any;
    bool enemyGates = false;
    for (int i = 0; i < kShippedMapCount; ++i) {
        const MapRecord map = Shipped(i);
        for (const MapObjectData& o : map.mapObjectDatas) types.insert(o.mapObjectType);
        const Holds h = What(map);
        any.raisedRoad |= h.raisedRoad;
        any.halfRoad |= h.halfRoad;
        any.physicsStart |= h.physicsStart;
        any.hoppingStart |= h.hoppingStart;
        // gateList is a separate list from the one behind What's gates flag, so it needs a flag of
        // its own.
        enemyGates |= !map.gateList.empty();
    }
    // Walks the enumeration itself, so a newly added type fails here until some shipped map
    // contains it.
    for (int k = 0; k < EnumCount<MapObjectType>(); ++k)
        EXPECT_TRUE(types.count(EnumAt<MapObjectType>(k))) << ToString(EnumAt<MapObjectType>(k)) << " never appears";
    EXPECT_TRUE(any.raisedRoad && any.halfRoad && any.physicsStart && any.hoppingStart && enemyGates);
}

}  // namespace
