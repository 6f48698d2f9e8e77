// The bot's choices on sections: a side road is taken only when its orbs pay, the true lane of a
// tri-path follows its switches, hops aim at each landing pad, the bridge is run on its centre.
#include "autoplay/SectionPlanner.h"

#include "runner/maps/MapRecord.h"

#include <gtest/gtest.h>

namespace {

using pf::Vec3;

MapRecord Straight() {
    MapRecord map;
    RoadItem road;
    for (float z = 10.f; z <= 300.f; z += 10.f) road.listPoint.push_back({0.f, 0.f, z});
    map.roadList = {road};
    return map;
}

MapObjectData Piece(MapObjectType type, Vec3 at) {
    MapObjectData d;
    d.mapObjectType = type;
    d.position = at;
    return d;
}

// A side road on the right from z 100 to 160, 6.5 aside in the middle.
SubPathData SideRoad() {
    SubPathData s;
    s.transform = {{4.2f, 0.f, 100.f}, {0.f, 0.f, 0.f}};
    s.endPoint = {{2.6f, 0.f, 160.f}, {0.f, 0.f, 0.f}};
    s.path = {{6.5f, 0.f, 130.f}, {6.5f, 0.f, 110.f}, {6.5f, 0.f, 120.f}, {2.6f, 0.f, 160.f}, {6.5f, 0.f, 140.f}, {2.6f, 0.f, 150.f}};
    return s;
}

struct SubRoadCase {
    std::vector<MapObjectType> orbs;   // placed along the side road
    bool take;
};

class SubRoadChoice : public testing::TestWithParam<SubRoadCase> {};

TEST_P(SubRoadChoice, TakesTheSideRoadOnlyWhenItsOrbsPay) {
    MapRecord map = Straight();
    map.subPathList = {SideRoad()};
    float z = 120.f;
    for (const MapObjectType orb : GetParam().orbs) map.mapObjectDatas.push_back(Piece(orb, {6.5f, 0.6f, z += 4.f}));
    const SectionPlanner planner(map, SampleTrack(map), 1);
    ASSERT_EQ(planner.Entrances().size(), 1u);
    EXPECT_EQ(planner.Entrances()[0].take, GetParam().take);
    const std::optional<float> side = planner.Side(90.f);
    EXPECT_EQ(side.has_value(), GetParam().take);
    if (side) {
        // Over the entrance (within 1.8 + 0.35 of it) and inside the steering range.
        EXPECT_LT(std::fabs(*side - 4.2f), 2.15f);
        EXPECT_LE(*side, 2.85f);
    }
    EXPECT_FALSE(planner.Side(60.f).has_value());  // too far ahead to bother yet
}

INSTANTIATE_TEST_SUITE_P(Orbs, SubRoadChoice,
                         testing::Values(SubRoadCase{{}, false}, SubRoadCase{{MapObjectType::Orb_blue}, false},
                                         SubRoadCase{{MapObjectType::Orb_blue, MapObjectType::Orb_Red}, false},
                                         SubRoadCase{{MapObjectType::Orb_blue, MapObjectType::Orb_blue}, true},
                                         SubRoadCase{{MapObjectType::Orb_yellow}, true}));

TEST(SectionPlanner, KeepsTheTrueLaneAcrossItsSwitches) {
    MapRecord map = Straight();
    MapObjectData start = Piece(MapObjectType::tripath_start, {0.f, 0.f, 100.f});
    start.truePath = 2;
    map.mapObjectDatas = {start, Piece(MapObjectType::tripath_switch, {0.f, 0.f, 140.f}),
                          Piece(MapObjectType::tripath_end, {0.f, 0.f, 180.f})};
    const SectionPlanner planner(map, SampleTrack(map), 1);
    EXPECT_EQ(planner.TrueLane(90.f), 0);
    EXPECT_EQ(planner.TrueLane(110.f), 2);
    EXPECT_EQ(planner.TrueLane(150.f), 1);
    EXPECT_EQ(planner.TrueLane(190.f), 0);
    EXPECT_GT(*planner.Side(110.f), 0.f);
    EXPECT_LT(*planner.Side(150.f), 0.f);  // lane 1 is left of the centre line
    EXPECT_FALSE(planner.Side(190.f).has_value());
}

TEST(SectionPlanner, AimsEachHopAtItsLandingPadAndRunsTheBridgeOnItsCentre) {
    MapRecord hopping = Straight();
    StartShittyPathData s;
    s.isPingPong = true;
    s.startMarker = {{0.f, 0.f, 30.f}, {0.f, 0.f, 0.f}};
    s.checkPointList = {{0.f, 0.f, 45.f}, {0.f, 0.f, 60.f}, {0.f, 0.f, 75.f}};
    s.jumpPointList = {{1.5f, 0.f, 45.f}, {-1.8f, 0.f, 60.f}, {0.f, 0.f, 75.f}};
    s.effectList.assign(3, EffectType::GlassGreen);
    hopping.startShittyPath = s;
    const SectionPlanner hops(hopping, SampleTrack(hopping), 1);
    EXPECT_NEAR(*hops.Side(32.f), 1.5f, 0.01f);
    EXPECT_NEAR(*hops.Side(50.f), -1.8f, 0.01f);
    EXPECT_NEAR(*hops.Side(70.f), 0.f, 0.01f);
    EXPECT_FALSE(hops.Side(90.f).has_value());

    MapRecord bridge = Straight();
    s.isPingPong = false;
    s.endMarker = MapNode{{0.f, 0.f, 110.f}, {0.f, 0.f, 0.f}};
    bridge.startShittyPath = s;
    const SectionPlanner physics(bridge, SampleTrack(bridge), 1);
    EXPECT_EQ(*physics.Side(60.f), 0.f);
    EXPECT_FALSE(physics.Side(120.f).has_value());
}

}  // namespace
