// The validator: the shipped maps pass, and each rule catches the fault it is there for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "runner/maps/MapLoader.h"
#include "runner/maps/MapObjectInfo.h"
#include "runner/maps/MapValidator.h"
#include "runner/maps/TrackPath.h"
#include "tests/runner/maps/TestMaps.h"

namespace {

using maptest::Piece;

// Turns a problem list into indented "field: message" lines for a failure message. An empty list
// gives "  (none)", so a rule that reported nothing still prints something readable.
std::string Describe(const std::vector<MapProblem>& problems) {
    std::string text;
    for (const MapProblem& p : problems) text += "  " + p.field + ": " + p.message + "\n";
    return text.empty() ? "  (none)\n" : text;
}

const std::filesystem::path kShipped = std::filesystem::path(NUMROLL_SOURCE_DIR) / "content/levels/main";

// Loads the shipped list once, then runs ValidateMap on each map and ValidateMapList on their
// number. The ASSERT stops the test when loading fails, so the later checks never run on a
// half-read list. The per-map check is an EXPECT, so one run names all the faulty maps, with the
// file name taken from the entry of list.files at the same index.
TEST(ShippedMaps, EveryMapPassesAndTheListHasARandomCandidateEverywhere) {
    const MapListResult list = LoadMapList(kShipped);
    ASSERT_TRUE(list.Ok()) << list.error;
    EXPECT_GE(int(list.maps.size()), MapRules::kMinMapCount);
    for (size_t i = 0; i < list.maps.size(); ++i) {
        const auto problems = ValidateMap(list.maps[i]);
        EXPECT_TRUE(problems.empty()) << list.files[i] << ":\n" << Describe(problems);
    }
    EXPECT_TRUE(ValidateMapList(int(list.maps.size())).empty());
}

// Checks coverage rather than validity. Every map adds its track kind, ending and object types to
// sets, which drop duplicates, so a set's size is the number of distinct values seen. Two track
// kinds and three endings must turn up across the list, and each listed orb type must occur at
// least once. Swapping the first three maps breaks the ending checks below even if every map stays
// valid.
TEST(ShippedMaps, CoverBothTrackKindsEveryEndingAndEveryOrb) {
    const MapListResult list = LoadMapList(kShipped);
    ASSERT_TRUE(list.Ok()) << list.error;
    std::set<bool> kinds;
    std::set<EndLevelType> endings;
    std::set<MapObjectType> types;
    for (const MapRecord& map : list.maps) {
        kinds.insert(map.isBeizerPath);
        endings.insert(map.endType);
        for (const MapObjectData& o : map.mapObjectDatas) types.insert(o.mapObjectType);
    }
    EXPECT_EQ(kinds.size(), 2u);
    EXPECT_EQ(endings.size(), 3u);
    for (MapObjectType t : {MapObjectType::Orb_blue, MapObjectType::Orb_yellow, MapObjectType::Orb_Red,
                            MapObjectType::Vang_do_xanh, MapObjectType::vang_xanh_do, MapObjectType::xanh_do_vang,
                            MapObjectType::ba_xanh, MapObjectType::red_green, MapObjectType::green_red})
        EXPECT_TRUE(types.count(t)) << ToString(t) << " appears in no shipped map";
    // The first three maps keep their stored ending; they show one of each.
    EXPECT_EQ(list.maps[0].endType, EndLevelType::Original);
    EXPECT_EQ(list.maps[1].endType, EndLevelType::EnemyBall);
    EXPECT_EQ(list.maps[2].endType, EndLevelType::KickBall);
}

// The baseline for the broken-rule cases: the Showcase they start from must itself give no
// problems, or a case could match a fault that was there before its change. StraightRoad(200) adds
// a road track without pieces. Its waypoints are 6 apart, so it ends at 198, above the 150-unit
// minimum length.
TEST(MapValidator, HandMadeMapsWithEveryKindOfEntryPass) {
    EXPECT_TRUE(ValidateMap(maptest::Showcase()).empty()) << Describe(ValidateMap(maptest::Showcase()));
    EXPECT_TRUE(ValidateMap(maptest::StraightRoad(200.0f)).empty()) << Describe(ValidateMap(maptest::StraightRoad(200.0f)));
}

// One row of the rule table: a change that breaks a valid map, and the problem the validator must
// then report. The change gets its own new Showcase, so rows are independent and their order does
// not matter.
struct RuleCase {
    // Also becomes the test's name once spaces and punctuation are turned into underscores, so two
    // rows must not have names that become equal after that.
    const char* name;
    std::function<void(MapRecord&)> breakIt;
    // A prefix lets a row be as exact as it needs to be: "roadList[0].listPoint[10]" pins the
    // waypoint, while "roadList" accepts a report on any part of the road.
    const char* field;     // the problem's field starts with this
    const char* message;   // and its message holds this
};

// Replaces the road waypoints by `points` (a road map), keeping the ending after them.
void SetRoad(MapRecord& map, std::vector<pf::Vec3> points) {
    // Clears the bezier list as well as the flag, so that the map holds one kind of track. All the
    // points go into a single road segment, which makes an index into listPoint equal to the index
    // in `points`. The ending is placed last because it is worked out from the new track. The
    // Showcase's pieces stay where they were and may cause further problems, which the rule test
    // tolerates.
    map.isBeizerPath = false;
    map.beizerPathList.clear();
    map.roadList = {{std::move(points)}};
    maptest::PlaceEnding(map);
}

// Returns points on a right-hand turn that starts at `from` with the given heading, where 0
// degrees is +Z and 90 is +X. The step is a distance along the arc, so the angle between points is
// step / radius. `from` itself is left out, so the result can be appended to a line that ends
// there. Arc(p, 8, 60, 2) steps by 0.25 radians and gives four points, the last at 1.0 radian,
// about 57 degrees: the turn stops at the last whole step.
std::vector<pf::Vec3> Arc(pf::Vec3 from, float radius, float degrees, float step, float headingDegrees = 0.0f) {
    std::vector<pf::Vec3> points;
    const float h0 = glm::radians(headingDegrees);
    const pf::Vec3 centre = from + pf::Vec3(std::cos(h0), 0.0f, -std::sin(h0)) * radius;   // to the right
    // The small tolerance keeps the last point when rounding in the repeated additions carries the
    // angle slightly past the limit.
    for (float a = step / radius; a <= glm::radians(degrees) + 1e-4f; a += step / radius) {
        const float h = h0 + a;
        points.push_back(centre + pf::Vec3(-std::cos(h), 0.0f, std::sin(h)) * radius);
    }
    return points;
}

// Leaves out `from`, like Arc, so joined stretches have no doubled waypoint, which would count as
// a degenerate segment. `dir` must have length 1 for `length` and `step` to be real distances. A
// length of 60 with a step of 6 gives ten points, the last at 60.
std::vector<pf::Vec3> Line(pf::Vec3 from, pf::Vec3 dir, float length, float step) {
    std::vector<pf::Vec3> points;
    for (float s = step; s <= length + 1e-3f; s += step) points.push_back(from + dir * s);
    return points;
}

// The rules address pieces by the order in which Showcase adds them. Inserting an entry there
// shifts the later indices and the field names expected in the table. Showcase has 17 objects, so
// a piece appended by a rule gets index 17.
MapObjectData& Object(MapRecord& map, size_t i) { return map.mapObjectDatas[i]; }

// Showcase entries: mapObjectDatas 0..4 orbs at 40..52, 5 Dinh at 60 (+1.9), 6 orb group at 70,
// 7..9 tri-path 120/140/160, 10..12 sub-road orbs, 13 speed, 14 jump, 15 pane, 16 axe at 290.
// The showcase's side road made a raised one: up from the centre line at 180 onto a deck 10 over
// the main road from 215, with its drop at 250; its yellow orbs moved onto the deck.
void MakeRaised(MapRecord& m) {
    // Turns the Showcase's side road into a raised one while keeping the map valid, so that each
    // rule using it adds a single fault. The path, its end point and the end-of-sub-road marker
    // have to change together: the validator compares endPoint with the last waypoint, and a
    // sub-road that is not a half path needs a marker to come down.
    SubPathData& sub = m.subPathList[0];
    sub.IsHalfPath = false;
    sub.colliderWidth = 8.2f;
    sub.transform = {{0.0f, 0.0f, 180.0f}, {}};
    const pf::Vec3 points[] = {{0.0f, 0.0f, 180.0f}, {0.0f, 5.0f, 197.0f}, {0.0f, 10.0f, 215.0f}, {0.0f, 10.0f, 240.0f}};
    // The four waypoints become three bezier segments of three entries each, nine in all. The
    // first waypoint is not in the result, which is why the transform above must hold the same
    // point.
    sub.path = CatmullRomToBezier(points);
    sub.endPoint = {{0.0f, 10.0f, 240.0f}, {}};
    m.endSubRoadList = {{{{0.0f, 0.0f, 250.0f}, {}}, 0.8f, -10.0f}};
    // The side-road orbs at 200, 206 and 212 move to 220, 226 and 232, past the climb, and to x =
    // 0. Height 10.6 is the deck's 10 plus the 0.6 that orbs have above the main road.
    for (MapObjectData& o : m.mapObjectDatas)
        if (o.mapObjectType == MapObjectType::Orb_yellow) o.position = {0.0f, 10.6f, o.position.z + 20.0f};
}

// Each row names the field and a part of the message, so changing the validator's wording or its
// index format means changing the rows too. Most rows alter one value of the Showcase; the
// track-shape rows replace the whole road through SetRoad.
const RuleCase kRules[] = {
    // Raised roads: the ball rides above the main road until the drop.
    {"piece under a raised road", [](MapRecord& m) {
         MakeRaised(m);
         // At 205 the sub-road is still climbing, between 5 units up at 197 and 10 at 215, while
         // this orb sits at main-road height beneath it.
         m.mapObjectDatas.push_back(Piece(MapObjectType::Orb_blue, 205.0f, 0.0f, 0.6f));
     }, "mapObjectDatas[", "lies on the main road under the raised sub-road subPathList[0]"},
    {"jump pad on a raised deck", [](MapRecord& m) {
         MakeRaised(m);
         // Lies past the sub-road's last waypoint at 240 but before the drop at 250, so it tests
         // the deck that continues beyond the path.
         m.mapObjectDatas.push_back(Piece(MapObjectType::jump, 245.0f, 0.0f, 10.0f));
     }, "mapObjectDatas[", "a jump pad on a raised sub-road or its deck"},
    {"enemy ball under a raised road", [](MapRecord& m) {
         MakeRaised(m);
         m.enemyBallList[0].position.z = 230.0f;
         // The ball moves from 100 to 230, and its path points must move by the same 130.
         // Otherwise the first segment would stretch back along the road and the path would be
         // broken as well.
         for (CubeizerPoint& p : m.enemyBallList[0].cubeizerPointList) {
             p.endPoint.z += 130.0f, p.controlPointStart.z += 130.0f, p.controlPointEnd.z += 130.0f;
         }
     }, "enemyBallList[0].position", "under the raised sub-road"},
    // The start path keeps its stretch clear; gates fit the road.
    {"piece on the start path", [](MapRecord& m) { m.mapObjectDatas.push_back(Piece(MapObjectType::Dinh, 20.0f, 1.9f)); },
     "mapObjectDatas[", "Dinh lies on the start path"},
    {"gate wider than the road", [](MapRecord& m) { m.plusMinusMultipleDivideList[0].localScale.x = 1.5f; },
     "plusMinusMultipleDivideList[0].localScale", "the gate is 9.0 units wide; the road is 8.2"},

    // Track shape.
    {"degenerate bezier segment", [](MapRecord& m) { m.beizerPathList[0].subPath[3] = m.beizerPathList[0].subPath[0]; },
     "beizerPathList[0].subPath[3]", "degenerate segment"},
    {"kink between bezier segments", [](MapRecord& m) { m.beizerPathList[0].subPath[4] += pf::Vec3(6.0f, 0.0f, 0.0f); },
     "beizerPathList[0].subPath[4]", "kinks by"},
    {"bezier leaving the start sideways", [](MapRecord& m) { m.beizerPathList[0].subPath[1] = {8.0f, 0.0f, 1.0f}; },
     "beizerPathList[0].subPath[1]", "leaves the start"},
    {"road waypoint on top of the previous", [](MapRecord& m) {
         SetRoad(m, Line({0, 0, 0}, {0, 0, 1}, 200.0f, 6.0f));
         // The copy goes in after SetRoad has placed the ending. Entry 4 lies at z = 30, so
         // entries 4 and 5 coincide and the segment that ends at entry 5 has no length.
         m.roadList[0].listPoint.insert(m.roadList[0].listPoint.begin() + 5, m.roadList[0].listPoint[4]);
     }, "roadList[0].listPoint[5]", "degenerate segment"},
    {"road corner", [](MapRecord& m) {
         std::vector<pf::Vec3> pts = Line({0, 0, 0}, {0, 0, 1}, 60.0f, 6.0f);
         // The line along +Z fills entries 0 to 9 and ends at z = 60. The first point towards +X
         // is therefore entry 10, the one the bend is reported on.
         const std::vector<pf::Vec3> side = Line(pts.back(), {1, 0, 0}, 150.0f, 6.0f);
         pts.insert(pts.end(), side.begin(), side.end());
         SetRoad(m, pts);
     }, "roadList[0].listPoint[10]", "bends by 90 degrees"},
    {"tight turn", [](MapRecord& m) {
         std::vector<pf::Vec3> pts = Line({0, 0, 0}, {0, 0, 1}, 60.0f, 2.0f);
         const std::vector<pf::Vec3> arc = Arc(pts.back(), 8.0f, 60.0f, 2.0f);
         pts.insert(pts.end(), arc.begin(), arc.end());
         // The way out follows the last chord of the arc rather than a fixed direction, so the
         // road leaves the turn without a corner and the small radius stays the fault under test.
         const pf::Vec3 dir = glm::normalize(arc.back() - arc[arc.size() - 2]);
         const std::vector<pf::Vec3> out = Line(arc.back(), dir, 150.0f, 4.0f);
         pts.insert(pts.end(), out.begin(), out.end());
         SetRoad(m, pts);
     }, "roadList", "turns with a radius of"},
    {"steep ramp", [](MapRecord& m) {
         std::vector<pf::Vec3> pts = Line({0, 0, 0}, {0, 0, 1}, 240.0f, 6.0f);
         // Raises the road from 0 to 14 between z = 100 and z = 140 along half a cosine wave,
         // which is level at both ends and so makes no corner there. The steepest part is at z =
         // 120, where the height is 7 and the slope is 7 * pi / 40, about 0.55 or 29 degrees.
         for (pf::Vec3& p : pts)
             if (p.z > 100.0f) p.y = p.z > 140.0f ? 14.0f : 7.0f * (1.0f - std::cos(3.14159f * (p.z - 100.0f) / 40.0f));
         SetRoad(m, pts);
     }, "roadList", "climbs or drops"},
    {"track looping over itself", [](MapRecord& m) {
         std::vector<pf::Vec3> pts = Line({0, 0, 0}, {0, 0, 1}, 60.0f, 3.0f);
         // A full circle of radius 15 in steps of 0.2 radians ends at 6.2 radians, just short of
         // closing. The stretch after it starts near (0.05, 0, 58.75) and so passes right beside
         // the waypoints where the circle began.
         const std::vector<pf::Vec3> loop = Arc(pts.back(), 15.0f, 360.0f, 3.0f);
         pts.insert(pts.end(), loop.begin(), loop.end());
         const std::vector<pf::Vec3> out = Line(loop.back(), {0, 0, 1}, 150.0f, 3.0f);
         pts.insert(pts.end(), out.begin(), out.end());
         SetRoad(m, pts);
     }, "roadList", "comes within"},
    {"track too short", [](MapRecord& m) { m = maptest::StraightBezier(100.0f); }, "beizerPathList", "at least 150 expected"},
    {"coordinate out of the world", [](MapRecord& m) { Object(m, 0).position.x = 3e5f; }, "mapObjectDatas[0].position",
     "outside the world"},
    {"unknown object type", [](MapRecord& m) { Object(m, 3).mapObjectType = MapObjectType(42); },
     "mapObjectDatas[3].mapObjectType", "holds 42, which is no MapObjectType value"},
    {"unknown ending kind", [](MapRecord& m) { m.endType = EndLevelType(5); }, "endType", "no EndLevelType value"},
    {"tri-path with no true lane", [](MapRecord& m) { Object(m, 7).truePath = 0; }, "mapObjectDatas[7].truePath",
     "expected 1 (left lane) or 2 (right lane)"},
    {"not a number", [](MapRecord& m) { Object(m, 13).duration = NAN; }, "mapObjectDatas[13]", "not a finite number"},

    // Pieces.
    {"orb beyond the steering range", [](MapRecord& m) { Object(m, 2).position.x = 4.2f; }, "mapObjectDatas[2]",
     "Orb_blue is 4.20 units off the centre line"},
    {"orb group hanging off the road", [](MapRecord& m) { Object(m, 6).position.x = 1.5f; }, "mapObjectDatas[6]",
     "off the centre line"},
    {"speed zone off the centre line", [](MapRecord& m) { Object(m, 13).position.x = 1.0f; }, "mapObjectDatas[13]",
     "must lie within 0.50"},
    {"piece before the start", [](MapRecord& m) { Object(m, 0).position.z = 2.0f; }, "mapObjectDatas[0]", "before the start"},
    {"piece in the ending area", [](MapRecord& m) { Object(m, 16).position.z = 310.0f; }, "mapObjectDatas[16]",
     "past the end of the track"},
    {"piece floating", [](MapRecord& m) { Object(m, 1).position.y = 6.0f; }, "mapObjectDatas[1]", "units above the road"},
    {"flat piece", [](MapRecord& m) { Object(m, 5).localScale.y = 0.0f; }, "mapObjectDatas[5].localScale", "positive scale"},
    {"orbs of a sub-road without the sub-road", [](MapRecord& m) { m.subPathList.clear(); }, "mapObjectDatas[10]",
     "off the centre line"},
    {"speed zone of no time", [](MapRecord& m) { Object(m, 13).duration = 0.0f; }, "mapObjectDatas[13].duration",
     "expected 0 to 30 seconds"},
    {"jump of no time", [](MapRecord& m) { Object(m, 14).jumpTime = 0.0f; }, "mapObjectDatas[14].jumpTime", "above 0"},
    {"axe swinging round", [](MapRecord& m) { Object(m, 16).amplitude = 120.0f; }, "mapObjectDatas[16].amplitude",
     "at most 90 degrees"},
    {"tri-path never ended", [](MapRecord& m) { m.mapObjectDatas.erase(m.mapObjectDatas.begin() + 9); }, "mapObjectDatas[7]",
     "has no tripath_end"},
    {"tri-path switch outside", [](MapRecord& m) { Object(m, 8).position.z = 170.0f; }, "mapObjectDatas[8]",
     "tripath_switch outside a tri-path section"},
    {"tri-path inside another", [](MapRecord& m) {
         // A copy keeps the valid truePath, so the overlap is the fault: a second start at 130
         // falls inside the section from 120 to 160.
         MapObjectData again = Object(m, 7);
         again.position.z = 130.0f;
         m.mapObjectDatas.push_back(again);
     }, "mapObjectDatas[17]", "inside the tri-path section"},
    {"obstacle row blocking every lane", [](MapRecord& m) {
         // Together with the Dinh at 60 on +1.9, these two pieces take the centre and -1.9 within
         // one unit of track. The report is expected on entry 5, the first piece of the row.
         m.mapObjectDatas.push_back(Piece(MapObjectType::go_1, 60.5f, 0.0f));
         m.mapObjectDatas.push_back(Piece(MapObjectType::tru_can_static, 61.0f, -1.9f));
     }, "mapObjectDatas[5]", "leaves the ball no way through"},
    {"lane change with no room", [](MapRecord& m) { m.mapObjectDatas.push_back(Piece(MapObjectType::Bumper, 66.0f, -1.9f)); },
     "mapObjectDatas[17]", "needs another lane"},

    // Gates and enemy balls.
    {"gates too close", [](MapRecord& m) {
         // The copy stands 5 units after the original at 80 and is otherwise identical, so the
         // spacing is the one thing wrong with it.
         PlusMinusMultipleDivideData g = m.plusMinusMultipleDivideList[0];
         g.position.z = 85.0f;
         m.plusMinusMultipleDivideList.push_back(g);
     }, "plusMinusMultipleDivideList[1]", "after the previous one"},
    {"gate off the centre line", [](MapRecord& m) { m.plusMinusMultipleDivideList[0].position.x = 1.0f; },
     "plusMinusMultipleDivideList[0]", "off the centre line"},
    {"divide by zero", [](MapRecord& m) {
         // The Showcase's right half is a Multiple. The type has to change as well as the score,
         // since the allowed range is chosen by the type of the half.
         m.plusMinusMultipleDivideList[0].rightType = ScoreHandleType::Divide;
         m.plusMinusMultipleDivideList[0].rightScore = 0;
     }, "plusMinusMultipleDivideList[0].rightScore", "expected 1 to 100 for a Divide half"},
    {"negative plus", [](MapRecord& m) { m.plusMinusMultipleDivideList[0].leftScore = -4; },
     "plusMinusMultipleDivideList[0].leftScore", "expected 0 to 9999 for a Plus half"},
    {"enemy of no score", [](MapRecord& m) { m.enemyBallList[0].initScore = 0; }, "enemyBallList[0].initScore", "at least 1"},
    {"enemy that never moves", [](MapRecord& m) { m.enemyBallList[0].runSpeed = 0.0f; }, "enemyBallList[0].runSpeed", "above 0"},
    {"enemy path of no length", [](MapRecord& m) {
         // The first segment starts at the ball's own position, so putting its end there too
         // leaves it without length.
         m.enemyBallList[0].cubeizerPointList[0].endPoint = m.enemyBallList[0].position;
     }, "enemyBallList[0].cubeizerPointList[0]", "degenerate segment"},
    {"enemy rolling off the road", [](MapRecord& m) {
         // The end control points move sideways together with the end points.
         for (CubeizerPoint& p : m.enemyBallList[0].cubeizerPointList) p.endPoint.x = p.controlPointEnd.x = -6.0f;
     }, "enemyBallList[0].cubeizerPointList", "the enemy ball's path is"},
    {"enemy in the ending area", [](MapRecord& m) { m.enemyBallList[0].position.z = 305.0f; }, "enemyBallList[0].position",
     "past the end"},

    // Ending.
    {"no road pieces for the kick-ball ending", [](MapRecord& m) { m.endRoadLength = 0; }, "endRoadLength", "expected 1 to 200"},
    {"last road point away from the end", [](MapRecord& m) { m.lastRoadPos.position.z -= 5.0f; }, "lastRoadPos",
     "from the end of the track"},
    {"last road point facing back", [](MapRecord& m) { m.lastRoadPos.rotation.y = 180.0f; }, "lastRoadPos.rotation",
     "degrees away"},
    {"ending before the end", [](MapRecord& m) { m.endStartPoint.position.z = 250.0f; }, "endStartPoint",
     "expected just after the end of the track"},
    {"ending beside the end", [](MapRecord& m) { m.endStartPoint.position.x = 5.0f; }, "endStartPoint", "aside"},
    {"ending too short", [](MapRecord& m) { m.endEndPoint.position = m.endStartPoint.position + pf::Vec3(0, 0, 3); },
     "endEndPoint", "at least 10 units beyond endStartPoint"},
    {"ending running sideways", [](MapRecord& m) { m.endEndPoint.position = m.endStartPoint.position + pf::Vec3(40, 0, 40); },
     "endEndPoint", "degrees away from the track's last heading"},
    {"track ending back in front of its ending", [](MapRecord& m) {
         std::vector<pf::Vec3> pts = Line({0, 0, 0}, {0, 0, 1}, 150.0f, 6.0f);
         // The half turn has a radius of 30, so the road comes back about 60 units to the side,
         // heading towards the start. It ends near z = 92, and SetRoad puts the ending beyond
         // that, down to about z = 8, alongside the first stretch of the track.
         const std::vector<pf::Vec3> turn = Arc(pts.back(), 30.0f, 180.0f, 4.0f);
         pts.insert(pts.end(), turn.begin(), turn.end());
         const std::vector<pf::Vec3> back = Line(turn.back(), {0, 0, -1}, 60.0f, 6.0f);
         pts.insert(pts.end(), back.begin(), back.end());
         SetRoad(m, pts);
     }, "roadList", "passes in front of the ending area"},

    // Sub-roads.
    {"sub-road out of reach", [](MapRecord& m) { m.subPathList[0].transform.position.x = 7.5f; }, "subPathList[0].transform",
     "cannot be steered over the entrance"},
    {"sub-road end point astray", [](MapRecord& m) { m.subPathList[0].endPoint.position.z = 230.0f; }, "subPathList[0].endPoint",
     "from the sub-road's last waypoint"},
    {"half sub-road ending far out", [](MapRecord& m) {
         // The last three entries of the path are its last segment: the end point and its two
         // control points. With 15 entries these are 12 to 14. endPoint moves as well, because
         // leaving it behind would break the rule that it matches the last waypoint.
         for (size_t k = m.subPathList[0].path.size() - 3; k < m.subPathList[0].path.size(); ++k) m.subPathList[0].path[k].x = 8.0f;
         m.subPathList[0].endPoint.position.x = 8.0f;
     }, "subPathList[0].path", "ends 8.00 units off the centre line"},
    {"raised sub-road with no way down", [](MapRecord& m) { m.subPathList[0].IsHalfPath = false; }, "subPathList[0]",
     "needs an end-of-sub-road marker"},
    {"end-of-sub-road marker that never ends", [](MapRecord& m) {
         // The Showcase has no such marker, so this one becomes entry 0.
         m.endSubRoadList.push_back({{{0.0f, 0.0f, 245.0f}, {}}, 0.0f, -10.0f});
     }, "endSubRoadList[0].fallTime", "above 0"},

    // Start path.
    {"physics start path without its end", [](MapRecord& m) { m.startShittyPath->endMarker.reset(); },
     "startShittyPath.endMarker", "physics mode needs an end marker"},
    {"end marker before the start marker", [](MapRecord& m) { m.startShittyPath->endMarker->position.z = 12.0f; },
     "startShittyPath.endMarker", "at least 10 units after the start marker"},
    {"gravity turned off", [](MapRecord& m) { m.startShittyPath->gravityMultipler = 0.0f; }, "startShittyPath.gravityMultipler",
     "above 0"},
    {"hops with a missing landing", [](MapRecord& m) {
         // Two checkpoints but one landing. The start path can be dereferenced without a check
         // because Showcase always sets it.
         m.startShittyPath->isPingPong = true;
         m.startShittyPath->checkPointList = {{0, 0, 20}, {0, 0, 35}};
         m.startShittyPath->jumpPointList = {{0, 0, 20}};
     }, "startShittyPath.jumpPointList", "one landing point per checkpoint"},
    {"hop backwards", [](MapRecord& m) {
         m.startShittyPath->isPingPong = true;
         m.startShittyPath->checkPointList = {{0, 0, 25}, {0, 0, 15}};
         m.startShittyPath->jumpPointList = m.startShittyPath->checkPointList;
         // Landings equal the checkpoints and there is one effect for each, so the list lengths
         // agree and the fault left is the step back from 25 to 15.
         m.startShittyPath->effectList.assign(2, EffectType::GlassGreen);
     }, "startShittyPath.checkPointList[1]", "ahead of the previous hop"},
    {"landing off the road", [](MapRecord& m) {
         m.startShittyPath->isPingPong = true;
         m.startShittyPath->checkPointList = {{0, 0, 25}};
         m.startShittyPath->jumpPointList = {{5, 0, 25}};
         m.startShittyPath->effectList = {EffectType::GlassGreen};
     }, "startShittyPath.jumpPointList[0]", "off the centre line"},
    {"effects short of the hops", [](MapRecord& m) {
         m.startShittyPath->isPingPong = true;
         m.startShittyPath->checkPointList = {{0, 0, 25}, {0, 0, 40}};
         m.startShittyPath->jumpPointList = m.startShittyPath->checkPointList;
         m.startShittyPath->effectList = {EffectType::GlassGreen};
     }, "startShittyPath.effectList", "expected one landing effect per checkpoint (2), found 1"},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of RuleCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class BrokenRule : public testing::TestWithParam<RuleCase> {};

// Each case builds the valid map, breaks it and validates it. One change may upset several rules,
// so the test asks that the expected problem be among those found, not that it be the only one.
TEST_P(BrokenRule, IsReported) {
    MapRecord map = maptest::Showcase();
    GetParam().breakIt(map);
    const std::vector<MapProblem> problems = ValidateMap(map);
    // Both conditions must hold for the same problem. rfind with position 0 can match only at the
    // start of the string, which makes it a prefix test.
    const bool found = std::any_of(problems.begin(), problems.end(), [&](const MapProblem& p) {
        return p.field.rfind(GetParam().field, 0) == 0 && p.message.find(GetParam().message) != std::string::npos;
    });
    EXPECT_TRUE(found) << "expected " << GetParam().field << ": ..." << GetParam().message << "...\nfound:\n"
                       << Describe(problems);
}

// Builds one test per row with a name made from its text: "piece under a raised road" becomes
// "piece_under_a_raised_road". GoogleTest allows just letters, digits and underscores in these
// names. The cast matters because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenRule, testing::ValuesIn(kRules), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// The counterpart to the raised-road rules: pieces that really lie on the deck must not be taken
// for floating ones or for pieces under it. The speed zone, jump pad, pane and axe beyond the drop
// at 250 are removed first.
TEST(MapValidator, OrbsOnARaisedRoadAndItsDeckAreOnTheRoad) {
    MapRecord map = maptest::Showcase();
    MakeRaised(map);
    map.mapObjectDatas.erase(std::remove_if(map.mapObjectDatas.begin(), map.mapObjectDatas.end(),
                                            [](const MapObjectData& o) { return o.position.z > 250.0f; }),
                             map.mapObjectDatas.end());
    map.mapObjectDatas.push_back(Piece(MapObjectType::Orb_blue, 245.0f, 1.5f, 10.6f));   // on the deck
    EXPECT_TRUE(ValidateMap(map).empty()) << Describe(ValidateMap(map));
}

TEST(MapValidator, ObstacleRowsThatShareAFreeLaneMayFollowClosely) {
    MapRecord map = maptest::Showcase();
    // Six units after the row at 60, the same gap as in the rule case "lane change with no room".
    // Here the obstacle is in the same lane, so the ball can pass both without steering across.
    map.mapObjectDatas.push_back(Piece(MapObjectType::Dinh, 66.0f, 1.9f));   // the same lane as the row at 60
    EXPECT_TRUE(ValidateMap(map).empty()) << Describe(ValidateMap(map));
}

// The random next-map choice (LevelManager.RandomNum): the window after the current map.
TEST(RandomMapWindow, MatchesTheLevelManagersRule) {
    // After map 29 of 30 the window covers 30 to 38, which wraps to 0 to 8. Maps 0 and 1 are never
    // candidates, which leaves 2 to 8. The next line shows the window without wrapping: nine maps,
    // 11 to 19.
    EXPECT_EQ(RandomMapCandidates(29, 30), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(RandomMapCandidates(10, 30), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(RandomMapCandidates(11, 12), (std::vector<int>{2}));      // 12, 13, 14 wrap to 0, 1, 2
    EXPECT_TRUE(RandomMapCandidates(10, 11).empty());                  // only 0 and 1 follow the last of 11
    EXPECT_TRUE(RandomMapCandidates(0, 5).empty());                    // window of 1: nothing
}

TEST(RandomMapWindow, ListsOfFewerThanTwelveMapsAreRefused) {
    for (int count = 1; count < MapRules::kMinMapCount; ++count) EXPECT_FALSE(ValidateMapList(count).empty()) << count;
    // With eleven maps the window after the last one, map 10, holds just 0 and 1, and both are
    // left out. The message is compared in full here, so its wording is fixed by this test.
    const std::vector<MapProblem> eleven = ValidateMapList(11);
    EXPECT_TRUE(std::any_of(eleven.begin(), eleven.end(), [](const MapProblem& p) {
        return p.message == "after map 10 the random next-map choice has no candidate";
    })) << Describe(eleven);
    for (int count = MapRules::kMinMapCount; count < 100; ++count) EXPECT_TRUE(ValidateMapList(count).empty()) << count;
}

// The frame conventions pieces are placed with must agree with the engine's transforms.
TEST(TrackPath, FramesAgreeWithTheEngineConventions) {
    const pf::Vec3 straight[] = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    const PathSamples path = SampleCatmullRom(straight, 8);
    EXPECT_NEAR(path.Length(), 20.0f, 1e-3f);
    // The point lies 2 to the side, 0.5 up and 7 along, and each number must come back unchanged
    // in its own field. This fixes the sign of `side`, on which the placing of every off-centre
    // piece depends.
    const PathProjection right = Project(path, {2.0f, 0.5f, 7.0f});
    EXPECT_NEAR(right.side, 2.0f, 1e-4f) << "+X is to the right of a track running along +Z";
    EXPECT_NEAR(right.height, 0.5f, 1e-4f);
    EXPECT_NEAR(right.along, 7.0f, 1e-3f);

    // A track heading along +X: a node facing along it is yawed 90 degrees, and its right is −Z.
    const pf::Vec3 east[] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    const PathSamples eastPath = SampleCatmullRom(east, 8);
    // The angles from EulerAt go through the engine's own conversion and must turn +Z into the
    // track's heading and +X into the `right` of FrameAt. If the two disagreed, a piece would be
    // placed on one side and turned towards the other.
    const pf::Vec3 euler = EulerAt(eastPath, 5.0f);
    const pf::Vec3 forward = pf::EulerToQuat(euler) * pf::Vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(FrameAt(eastPath, 5.0f).right.z, -1.0f, 1e-4f);
    EXPECT_NEAR((pf::EulerToQuat(euler) * pf::Vec3(1, 0, 0)).z, -1.0f, 1e-4f);
}

TEST(TrackPath, BezierLayoutPassesThroughItsWaypoints) {
    const pf::Vec3 points[] = {{0, 0, 0}, {3, 0, 10}, {0, 1, 20}, {-4, 0, 30}};
    const std::vector<pf::Vec3> layout = CatmullRomToBezier(points);
    // Four waypoints give three segments of three entries: end point, start control, end control.
    // The first waypoint is not stored, so SampleBezier gets it separately. The ASSERT also
    // protects the indexing below.
    ASSERT_EQ(layout.size(), 9u);
    const PathSamples path = SampleBezier(points[0], layout, 12);
    for (const pf::Vec3& p : points) EXPECT_LT(Project(path, p).offset, 1e-4f);
    // Tangents match where segments meet: no kink at the middle waypoints.
    for (size_t k = 0; k + 3 < layout.size(); k += 3) {
        const pf::Vec3 in = glm::normalize(layout[k] - layout[k + 2]);
        const pf::Vec3 out = glm::normalize(layout[k + 4] - layout[k]);
        EXPECT_GT(glm::dot(in, out), 0.9999f);
    }
}

// Fixes the order of the orbs as well as their colours. The types named with green use Orb_blue,
// so red_green is red then blue. A plain orb has no slots, which tells it apart from a group.
TEST(MapObjectInfo, OrbGroupsAreRowsOfTheNamedColours) {
    auto colours = [](MapObjectType t) {
        std::vector<MapObjectType> c;
        for (const OrbSlot& s : OrbGroupSlots(t)) c.push_back(s.orb);
        return c;
    };
    using T = MapObjectType;
    EXPECT_EQ(colours(T::Vang_do_xanh), (std::vector<T>{T::Orb_yellow, T::Orb_Red, T::Orb_blue}));
    EXPECT_EQ(colours(T::vang_xanh_do), (std::vector<T>{T::Orb_yellow, T::Orb_blue, T::Orb_Red}));
    EXPECT_EQ(colours(T::xanh_do_vang), (std::vector<T>{T::Orb_blue, T::Orb_Red, T::Orb_yellow}));
    EXPECT_EQ(colours(T::ba_xanh), (std::vector<T>{T::Orb_blue, T::Orb_blue, T::Orb_blue}));
    EXPECT_EQ(colours(T::red_green), (std::vector<T>{T::Orb_Red, T::Orb_blue}));
    EXPECT_EQ(colours(T::green_red), (std::vector<T>{T::Orb_blue, T::Orb_Red}));
    EXPECT_TRUE(OrbGroupSlots(T::Orb_blue).empty());
    // Walks the enum by number, so each value from 0 up to the count needs an info entry with a
    // positive half width. For groups, each orb's offset plus 0.4 must also fit in the half width,
    // or the placement checks would use a width smaller than the group.
    for (int v = 0; v < EnumCount<MapObjectType>(); ++v) {
        const T type = T(v);
        for (const OrbSlot& s : OrbGroupSlots(type))
            EXPECT_LE(std::fabs(s.sideOffset) + 0.4f, GetMapObjectInfo(type).halfWidth + 1e-4f) << ToString(type);
        EXPECT_GT(GetMapObjectInfo(type).halfWidth, 0.0f) << ToString(type);
    }
}

}  // namespace
