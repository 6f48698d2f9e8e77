// A map's paths in world space and the objects it places when the level loads.
#include "LevelTestUtil.h"

#include "runner/MapBuilder.h"
#include "runner/MapObjectTemplates.h"

namespace leveltest {
namespace {

using pf::Vec3;

// Builds map records by hand, makes live maps from them with MapInstanceTemplate and
// pf::Instantiate, and compares what each map reports with the numbers in its record. The scene
// comes first in every test, then the record, then the map. TwoRoads gives a record of two
// three-point segments, which three of the tests start from and extend. The template gets its own
// copy of the record, so the test's local one stays free to compare with.
MapRecord TwoRoads() {
    MapRecord r;
    r.roadList = {RoadItem{{{0, 0, 10}, {0, 0, 20}, {0, 0, 30}}}, RoadItem{{{2, 0, 40}, {4, 0, 50}, {6, 0, 60}}}};
    r.endStartPoint.position = {6, 0, 75};
    r.endEndPoint.position = {6, 0, 120};
    r.lastRoadPos.position = {6, 0, 70};
    return r;
}

TEST_F(Levels, GetPathTakesEverySegmentFromTheRoadAndEachFromThePoint) {
    BuildScene();
    MapInstance* map = pf::Instantiate(MapInstanceTemplate(std::make_shared<const MapRecord>(TwoRoads()), 0, {}));
    struct Case {
        int road, point;
        std::vector<Vec3> expected;
    };
    // Road picks the first segment, point the first index taken within each segment. {0, 1} drops
    // z 10 from the first and z 40 from the second. Indices out of range, such as point 3 of a
    // three-point segment or road 2 of two, give an empty path and no error.
    const Case cases[] = {
        {0, 0, {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {2, 0, 40}, {4, 0, 50}, {6, 0, 60}}},
        {1, 0, {{2, 0, 40}, {4, 0, 50}, {6, 0, 60}}},
        {0, 1, {{0, 0, 20}, {0, 0, 30}, {4, 0, 50}, {6, 0, 60}}},  // the point index applies to each segment
        {0, 3, {}},
        {2, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(map->GetPath(c.road, c.point), c.expected) << c.road << "/" << c.point;

    // Paths are world positions: a moved map moves them.
    map->GetTransform()->SetPosition(Vec3(100.f, 5.f, 0.f));
    // Road 1 from point 2 leaves just {6, 0, 60}; adding the map's {100, 5, 0} gives {106, 5, 60}.
    EXPECT_EQ(map->GetPath(1, 2), (std::vector<Vec3>{{106, 5, 60}}));
}

TEST_F(Levels, GetBeizerPathJoinsThePiecesInOrder) {
    BuildScene();
    MapRecord r;
    r.isBeizerPath = true;
    // The z values run 30, 10, 20 on purpose: a path sorted by distance would fail, because the
    // order of the record is what counts.
    r.beizerPathList = {SubBeizerPath{{{0, 0, 30}, {0, 0, 10}, {0, 0, 20}}}, SubBeizerPath{{{0, 0, 60}, {0, 0, 40}, {0, 0, 50}}}};
    MapInstance* map = pf::Instantiate(MapInstanceTemplate(std::make_shared<const MapRecord>(r), 0, {}));
    EXPECT_EQ(map->GetBeizerPath(), (std::vector<Vec3>{{0, 0, 30}, {0, 0, 10}, {0, 0, 20}, {0, 0, 60}, {0, 0, 40}, {0, 0, 50}}));
    map->GetTransform()->SetPosition(Vec3(0.f, 0.f, 1.f));
    EXPECT_EQ(map->GetBeizerPath().front(), Vec3(0, 0, 31));
}

TEST_F(Levels, LoadObjectPlacesEachRecordAtTheSceneRootAndSkipsTypesWithoutTemplate) {
    BuildScene();
    MapObjectSO partial = BuildMapObjectSO();
    // The list is indexed by the type's enum value. The settings below keep a pointer to this
    // local list, so it has to live as long as the map uses it.
    partial.mapObjects[size_t(MapObjectType::Dinh)] = nullptr;  // a gap in the asset set-up

    MapRecord r = TwoRoads();
    r.isBeizerPath = true;
    r.beizerPathList = {SubBeizerPath{{{0, 0, 30}, {0, 0, 10}, {0, 0, 20}}}};
    r.roadList.clear();
    MapObjectData orb;
    orb.mapObjectType = MapObjectType::Orb_Red;
    orb.position = {1.f, 0.6f, 12.f};
    MapObjectData nails;
    nails.mapObjectType = MapObjectType::Dinh;
    MapObjectData bar;
    bar.mapObjectType = MapObjectType::Trap_Thanh_Xoay_Ngang;
    bar.position = {0.f, 0.f, 25.f};
    bar.rotation = {0.f, 90.f, 0.f};
    bar.localScale = {1.5f, 1.f, 1.f};
    bar.speed = 20.f;
    r.mapObjectDatas = {orb, nails, bar};
    MapBuildSettings settings;
    settings.mapObjectSO = &partial;
    MapInstance* map = pf::Instantiate(MapInstanceTemplate(std::make_shared<const MapRecord>(r), 0, settings));
    EXPECT_TRUE(map->placedObjects.empty());  // bezier maps place theirs when the level loads

    // The capture has to exist before LoadObject runs, or the message about the gap would be
    // missed.
    pf::LogCapture log;
    map->LoadObject();
    EXPECT_TRUE(log.Contains("mapObjects (empty template) has no entry for Dinh"));
    // Three records less the one without a template. It is an assertion because front() and back()
    // below need a filled list.
    ASSERT_EQ(map->placedObjects.size(), 2u);
    const MapObject* last = map->placedObjects.back().Get();
    // The map's target ends on the last object placed, here the bar and not the skipped nails.
    EXPECT_EQ(map->target.Get(), last);
    EXPECT_EQ(last->mapObjectType, MapObjectType::Trap_Thanh_Xoay_Ngang);
    EXPECT_EQ(last->pieceData.speed, 20.f);
    // With no parent, the record's position, rotation and scale are the object's world values.
    EXPECT_EQ(last->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(last->GetTransform()->Position(), Vec3(0.f, 0.f, 25.f));
    EXPECT_NEAR(last->GetTransform()->Euler().y, 90.f, 1e-3f);
    EXPECT_EQ(last->GetTransform()->LocalScale(), Vec3(1.5f, 1.f, 1.f));
    EXPECT_EQ(map->placedObjects.front()->GetTransform()->Position(), orb.position);
}

TEST_F(Levels, AMapCarriesItsEndingPointsAndLabelledGates) {
    BuildScene();
    Data().playerScore = 5;
    MapRecord r = TwoRoads();
    PlusMinusMultipleDivideData gate;
    gate.position = {0, 0, 25};
    gate.leftType = ScoreHandleType::Plus;
    gate.leftScore = 3;
    gate.rightType = ScoreHandleType::Divide;
    gate.rightScore = 2;
    r.plusMinusMultipleDivideList = {gate};
    MapInstance* map = pf::Instantiate(MapInstanceTemplate(std::make_shared<const MapRecord>(r), 0, {}));
    EXPECT_EQ(map->endStartPoint->Position(), r.endStartPoint.position);
    EXPECT_EQ(map->endEndPoint->Position(), r.endEndPoint.position);
    EXPECT_EQ(map->lastRoadPos->Position(), r.lastRoadPos.position);
    // TwoRoads names no stand point, so the map leaves this one null.
    EXPECT_EQ(map->standPoint, nullptr);
    const pf::Transform* gateObject = map->GetTransform()->Find("PlusMinusMultipleDivide");
    ASSERT_NE(gateObject, nullptr);
    EXPECT_EQ(gateObject->Position(), gate.position);
}

}  // namespace
}  // namespace leveltest
