// The level manager: the next map's choice, the ending kinds, the wall's rows and the money of
// broken blocks, and loading every shipped map.
#include "LevelTestUtil.h"

#include "platform/core/Random.h"
#include "platform/render/RenderSettings.h"
#include "runner/TrackLook.h"
#include "shell/GameHooks.h"

#include <algorithm>
#include <set>

namespace leveltest {
namespace {

// Checks how the level manager picks, loads and scores maps, using either empty lists of a chosen
// length or the shipped ones. Tests of the choice set the saved level, the manager's current map
// and its list by hand, then compare the results with index sets built by this helper, whose two
// ends are both included. The other tests load a real map first, since the ending kind on that map
// decides how blocks and crossings count. Random draws are seeded, so repeated sampling gives the
// same outcome on each run.
std::set<int> Range(int from, int to) {
    std::set<int> out;
    for (int i = from; i <= to; ++i) out.insert(i);
    return out;
}

TEST_F(Levels, TheFirstLevelsPlayTheListInOrder) {
    LevelStorageSO thirty = EmptyMaps(30);
    BuildScene(&thirty);
    for (int level = 0; level < 30; ++level) {
        // The choice follows the saved level, not the map the manager last loaded: levels 0 to 29
        // are used directly as indices.
        Data().level = level;
        EXPECT_EQ(manager->GetLevel(), level);
    }
}

TEST_F(Levels, LaterLevelsPickUniformlyAmongTheMapsAfterTheCurrentOne) {
    struct Case {
        int maps, current;
        std::set<int> allowed;
    };
    // The cases fit a window of maps / 3 − 1 maps after the current one, wrapping at the end and
    // leaving out 0 and 1. With 30 maps that is nine: after 27 come 28, 29 and 0 to 6, of which
    // 28, 29 and 2 to 6 remain. With 12 maps it is three: after 11 come 0, 1 and 2, so only 2 is
    // left.
    const Case cases[] = {
        {30, 29, Range(2, 8)},     // wraps round, skipping maps 0 and 1
        {30, 10, Range(11, 19)},
        {30, 0, Range(2, 9)},
        {30, 27, [] { auto s = Range(2, 6); s.insert({28, 29}); return s; }()},
        {12, 11, {2}},             // the smallest list whose every map has a candidate
    };
    pf::Random::Seed(7);
    BuildScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maps << " maps, current " << c.current);
        LevelStorageSO storage = EmptyMaps(c.maps);
        manager->levelStorage = &storage;
        manager->level = c.current;
        // The last index is maps − 1, so this is the first level for which the list order no
        // longer applies and a draw is made.
        Data().level = c.maps;  // past the list
        std::set<int> seen;
        pf::LogCapture log;
        // The largest allowed set has nine maps, so 600 draws leave practically no chance of
        // missing one. Comparing whole sets catches both a map that is never drawn and one that
        // should not be.
        for (int draw = 0; draw < 600; ++draw) seen.insert(manager->GetLevel());
        EXPECT_EQ(seen, c.allowed);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(Levels, WithNoCandidateTheNextMapFromIndexTwoIsPlayedAndTheFallbackIsLogged) {
    struct Case {
        int maps, current, expected;
    };
    // When the window is empty, the search walks on from the current map, wrapping, to the first
    // index of at least 2: after 4 of 5 maps it passes 0 and 1 and takes 2. Lists of one or two
    // maps have no such index, so the plain next one is used, (1 + 1) % 2 = 0.
    const Case cases[] = {
        {9, 8, 2},   // the window holds only maps 0 and 1
        {10, 9, 2},
        {11, 10, 2},
        {5, 1, 2},   // a window of one: empty
        {5, 4, 2},
        {2, 1, 0},   // no map from index 2 at all: simply the next
        {1, 0, 0},
    };
    BuildScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maps << " maps, current " << c.current);
        LevelStorageSO storage = EmptyMaps(c.maps);
        manager->levelStorage = &storage;
        manager->level = c.current;
        pf::LogCapture log;
        // Called directly, so the saved level plays no part and the fallback is reached for each
        // list length.
        EXPECT_EQ(manager->RandomNum(), c.expected);
        EXPECT_TRUE(manager->candidate.empty());
        EXPECT_TRUE(log.Contains("no random map after map " + std::to_string(c.current) + " in a list of " +
                                 std::to_string(c.maps) + " maps"));
    }
}

TEST_F(Levels, TheFirstThreeMapsKeepTheirEndingAndLaterOnesDrawEachKind) {
    BuildScene();
    const MapListResult& records = ShippedRecords();
    ASSERT_TRUE(records.Ok()) << records.error;
    pf::Random::Seed(11);
    for (int index = 0; index < 3; ++index)
        for (int load = 0; load < 12; ++load) {
            MapInstance* map = Load(index);
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->endType, records.maps[size_t(index)].endType) << "map " << index;
        }
    for (const int index : {3, 17, 29}) {
        std::set<EndLevelType> kinds;
        // The kind is collected from each load of the same map; all three must turn up within the
        // 40 loads.
        for (int load = 0; load < 40; ++load) kinds.insert(Load(index)->endType);  // a replay draws again
        EXPECT_EQ(kinds.size(), 3u) << "map " << index;
    }
}

TEST_F(Levels, EachBreakBlockEndingCrossedMakesTheNextWallOneRowTaller) {
    BuildScene();
    MapInstance* map = Load(0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(manager->CalculateBreakBlockRow(), 15);  // a new record

    // Set by hand so that the crossings below count towards the wall: three of them raise the 15
    // rows to 18 and leave endStageReach at 0.
    map->endType = EndLevelType::Original;
    for (int i = 0; i < 3; ++i) manager->BallReachEndStageHandle();
    EXPECT_EQ(manager->CalculateBreakBlockRow(), 18);
    EXPECT_EQ(Data().endStageReach, 0);

    for (const EndLevelType other : {EndLevelType::EnemyBall, EndLevelType::KickBall}) {
        map->endType = other;
        manager->BallReachEndStageHandle();
    }
    EXPECT_EQ(manager->CalculateBreakBlockRow(), 18);  // other endings only count
    EXPECT_EQ(Data().endStageReach, 2);
}

TEST_F(Levels, BrokenBlocksAreWorthTheirCountTimesIncomePlusTwo) {
    struct Case {
        int income;
        std::vector<int> counts;  // AddBreakBlock calls
        int earned;
    };
    // Money is the sum of the counts times income + 2: 16 × 2 = 32, 10 × 2 = 20 and 8 × 5 = 40.
    // The cases share one manager, so they also show that the amount is replaced and not added to
    // the last one.
    const Case cases[] = {
        {0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 6}, 32},  // ten blocks and the end of the wall
        {0, {3, 1, 6}, 20},                           // a tall block counts 3
        {3, {1, 1, 6}, 40},
        {0, {}, 0},
    };
    BuildScene();
    MapInstance* map = Load(0);
    ASSERT_NE(map, nullptr);
    map->endType = EndLevelType::Original;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "income " << c.income);
        Data().incomeMoneyValue = c.income;
        for (const int n : c.counts) manager->AddBreakBlock(n);
        manager->UpdateMoney();
        EXPECT_EQ(manager->EarnedMoney, c.earned);
        // Cashing in clears the count; otherwise the blocks of one case would be paid again in the
        // next.
        EXPECT_EQ(manager->breakBlockDestroyed, 0);
    }
    // The other endings set their money themselves.
    map->endType = EndLevelType::KickBall;
    // With another ending both values must stay as they are: the 50 is not overwritten and the 4
    // blocks are not used up.
    manager->EarnedMoney = 50;
    manager->AddBreakBlock(4);
    manager->UpdateMoney();
    EXPECT_EQ(manager->EarnedMoney, 50);
    EXPECT_EQ(manager->breakBlockDestroyed, 4);
    // Loading a map starts the count again.
    Load(0);
    EXPECT_EQ(manager->breakBlockDestroyed, 0);
}

TEST_F(Levels, EveryShippedMapLoadsWithItsTrackPiecesAndUnloadsCleanly) {
    BuildScene();
    const MapListResult& records = ShippedRecords();
    ASSERT_TRUE(records.Ok()) << records.error;
    ASSERT_EQ(records.maps.size(), 30u);
    for (size_t i = 0; i < records.maps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "map " << i);
        const MapRecord& record = records.maps[i];
        // Opened before the load and renewed for each map, so a warning or error while loading is
        // charged to the map that raised it.
        pf::LogCapture log;
        MapInstance* map = Load(int(i));
        ASSERT_NE(map, nullptr);
        for (const pf::LogLine& line : log.Lines()) EXPECT_EQ(line.level, pf::LogLevel::Info) << line.text;
        EXPECT_EQ(manager->level, int(i));
        EXPECT_EQ(*map->record, record);
        EXPECT_EQ(map->isBeizerPath, record.isBeizerPath);
        const std::vector<pf::Vec3> path = map->isBeizerPath ? map->GetBeizerPath() : map->GetPath(0, 0);
        EXPECT_EQ(path, map->isBeizerPath ? BeizerPath(record) : RoadPath(record));
        EXPECT_FALSE(map->Track().Empty());
        EXPECT_EQ(map->endStartPoint->Position(), record.endStartPoint.position);
        EXPECT_EQ(map->endEndPoint->Position(), record.endEndPoint.position);
        EXPECT_EQ(map->lastRoadPos->Position(), record.lastRoadPos.position);
        ASSERT_NE(map->GetTransform()->Find("Road"), nullptr);
        EXPECT_GT(map->GetTransform()->Find("Road")->ChildCount(), 0);

        // Every placed object exists, where its record puts it: under the map on road maps, at the
        // scene root on bezier maps.
        ASSERT_EQ(map->placedObjects.size(), record.mapObjectDatas.size());
        for (size_t k = 0; k < record.mapObjectDatas.size(); ++k) {
            const MapObject* piece = map->placedObjects[k].Get();
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->mapObjectType, record.mapObjectDatas[k].mapObjectType);
            const pf::Vec3 at = piece->GetTransform()->Position();
            EXPECT_NEAR(glm::distance(at, record.mapObjectDatas[k].position), 0.f, 1e-3f);
            EXPECT_EQ(piece->GetTransform()->Parent() == nullptr, record.isBeizerPath);
        }
        // On bezier maps the target is the last object placed, so its place in the record's list
        // matters.
        if (record.isBeizerPath && !record.mapObjectDatas.empty()) {
            EXPECT_EQ(map->target.Get(), map->placedObjects.back().Get());
        }

        manager->UnloadMap();
        // A frame is run before looking, so that the destruction asked for by the unload has taken
        // effect.
        backend.Step();
        EXPECT_EQ(manager->CurMap, nullptr);
        // Objects of bezier maps sit at the scene root and would not go along with the map's own
        // object, so this search shows that the unload removes them as well.
        EXPECT_TRUE(engine.FindObjectsOfType<MapObject>(true).empty());
        EXPECT_TRUE(engine.FindObjectsOfType<MapInstance>(true).empty());
    }
}

TEST_F(Levels, ASavedMapIndexOutsideTheListPlaysAMapThatExistsAndKeepsTheRecord) {
    BuildScene();
    Data().curLevelPrefabs = 35;
    pf::LogCapture log;
    manager->LoadMap();
    ASSERT_NE(manager->CurMap, nullptr);
    // The index is wrapped into the list, 35 % 30 = 5. Only the map played changes; the saved
    // value stays at 35.
    EXPECT_EQ(manager->level, 5);
    EXPECT_EQ(Data().curLevelPrefabs, 35);
    EXPECT_TRUE(log.Contains("saved curLevelPrefabs 35 is outside the 30 maps; playing map 5"));

    LevelStorageSO none;
    // The current map is unloaded before the list is swapped, so the null below shows that loading
    // from an empty list creates nothing.
    manager->UnloadMap();
    manager->levelStorage = &none;
    pf::LogCapture empty;
    manager->LoadMap();
    EXPECT_EQ(manager->CurMap, nullptr);
    EXPECT_TRUE(empty.Contains("the level list is empty"));
}

TEST_F(Levels, LoadingAMapPutsTheWorldInTheSavedBackgroundTheme) {
    BuildScene();
    for (const BackgroundColor theme : {BackgroundColor::Purple, BackgroundColor::Dark, BackgroundColor::Bright}) {
        Data().curBackgroundColor = theme;
        // The same map is loaded for each theme, so the difference in fog and sky can come only
        // from the saved setting.
        MapInstance* map = Load(1);
        ASSERT_NE(map, nullptr);
        const BackgroundTheme& expected = Shipped().look->Theme(theme);
        EXPECT_EQ(pf::RenderSettings::Current().fogColor, expected.fogColor);
        EXPECT_EQ(pf::RenderSettings::Current().skyTop, expected.skyTop);
    }
    // The render settings are shared by the whole process, so the last theme would otherwise carry
    // over into later tests.
    pf::RenderSettings::Reset();
}

TEST_F(Levels, TheShellReachesTheLiveManagerThroughItsHooks) {
    BuildScene();
    // The hook has to be set before it is called; a failed check here ends the test instead of
    // calling an empty one.
    ASSERT_TRUE(GameHooks::loadMap);
    Data().curLevelPrefabs = 2;
    GameHooks::loadMap();
    ASSERT_NE(manager->CurMap, nullptr);
    EXPECT_EQ(manager->level, 2);
    manager->CurMap->endType = EndLevelType::Original;
    manager->AddBreakBlock(5);
    // Reaches the same money rule as UpdateMoney: five blocks at income 0 give 5 × (0 + 2) = 10.
    // The ending was set above because the rule pays for blocks only with that kind.
    GameHooks::calculateEndgame();
    EXPECT_EQ(manager->EarnedMoney, 10);
}

}  // namespace
}  // namespace leveltest
