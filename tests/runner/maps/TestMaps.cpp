/*
 * Builds maps that are valid as they stand, for tests to use directly or to break. The two
 * straight builders lay a track from the origin along +Z and finish with PlaceEnding, which
 * samples the track and sets the end nodes from its last point and heading. Showcase starts from
 * the bezier builder and adds its entries in a fixed order that tests rely on when they index into
 * the lists. The rest provides a temporary folder and a way to write text into a file.
 */
#include "tests/runner/maps/TestMaps.h"

#include "runner/maps/TrackPath.h"

#include <fstream>
#include <random>

namespace maptest {

MapRecord StraightBezier(float length) {
    MapRecord map;
    map.isBeizerPath = true;
    SubBeizerPath piece;
    // Makes straight segments of 25 units with control points at the thirds. Length is rounded
    // down to whole segments, so 110 would give a track of 100.
    for (float z = 25.0f; z <= length + 0.01f; z += 25.0f) {
        piece.subPath.push_back({0.0f, 0.0f, z});
        piece.subPath.push_back({0.0f, 0.0f, z - 25.0f + 25.0f / 3.0f});
        piece.subPath.push_back({0.0f, 0.0f, z - 25.0f / 3.0f});
        // Six segments of three entries fill a piece; 300 units give two full pieces. The
        // assignment gives the moved-from piece a known empty state before reuse.
        if (piece.subPath.size() == 18) map.beizerPathList.push_back(std::move(piece)), piece = {};
    }
    if (!piece.subPath.empty()) map.beizerPathList.push_back(std::move(piece));
    PlaceEnding(map);
    return map;
}

MapRecord StraightRoad(float length) {
    MapRecord map;
    map.isBeizerPath = false;
    RoadItem road;
    // Ten waypoints fill a segment. A length of 200 gives 33 waypoints, the last at 198, in
    // segments of 10, 10, 10 and 3.
    for (float z = 6.0f; z <= length + 0.01f; z += 6.0f) {
        road.listPoint.push_back({0.0f, 0.0f, z});
        if (road.listPoint.size() == 10) map.roadList.push_back(std::move(road)), road = {};
    }
    if (!road.listPoint.empty()) map.roadList.push_back(std::move(road));
    PlaceEnding(map);
    return map;
}

// The track must already be complete and have at least one sample. Call this again after changing
// it, or the end nodes stay at the old end.
void PlaceEnding(MapRecord& map) {
    const PathSamples track = SampleTrack(map);
    const pf::Vec3 end = track.points.back();
    pf::Vec3 dir = FrameAt(track, track.Length()).forward;
    // Flattens the heading so that the ending is level even after a slope.
    dir.y = 0.0f;
    dir = glm::normalize(dir);
    const pf::Vec3 facing = pf::QuatToEuler(pf::LookRotation(dir));
    map.lastRoadPos = {end, facing};
    map.endStartPoint = {end + dir * 2.0f, facing};
    map.endEndPoint = {end + dir * 84.0f, facing};
}

MapObjectData Piece(MapObjectType type, float s, float side, float height) {
    MapObjectData o;
    o.mapObjectType = type;
    o.position = {side, height, s};
    return o;
}

MapRecord Showcase() {
    MapRecord map = StraightBezier(300.0f);
    map.endType = EndLevelType::KickBall;
    map.endRoadLength = 18;

    StartShittyPathData start;
    start.isPingPong = false;
    start.startMarker = {{0.0f, 0.0f, 8.0f}, {}};
    start.endMarker = MapNode{{0.0f, 0.0f, 30.0f}, {}};
    map.startShittyPath = start;

    for (int k = 0; k < 5; ++k) map.mapObjectDatas.push_back(Piece(MapObjectType::Orb_blue, 40.0f + 3.0f * float(k), 0.0f, 0.6f));
    map.mapObjectDatas.push_back(Piece(MapObjectType::Dinh, 60.0f, 1.9f));
    map.mapObjectDatas.push_back(Piece(MapObjectType::Vang_do_xanh, 70.0f, 0.0f, 0.6f));

    PlusMinusMultipleDivideData gate;
    gate.position = {0.0f, 0.0f, 80.0f};
    gate.leftType = ScoreHandleType::Plus;
    gate.leftScore = 3;
    gate.rightType = ScoreHandleType::Multiple;
    gate.rightScore = 2;
    map.plusMinusMultipleDivideList.push_back(gate);

    GateData enemyGate;
    enemyGate.position = {-1.0f, 0.0f, 95.0f};
    map.gateList.push_back(enemyGate);

    EnemyBallData ball;
    ball.position = {-1.9f, 0.7f, 100.0f};
    ball.initScore = 3;
    // Starts at the ball's position. Three waypoints give six layout entries, so two path points
    // are stored, without the start.
    const pf::Vec3 path[] = {ball.position, {-1.5f, 0.7f, 98.5f}, {-1.0f, 0.7f, 97.0f}};
    const std::vector<pf::Vec3> layout = CatmullRomToBezier(path);
    for (size_t k = 0; k < layout.size(); k += 3) ball.cubeizerPointList.push_back({layout[k], layout[k + 1], layout[k + 2]});
    map.enemyBallList.push_back(ball);

    MapObjectData tripath = Piece(MapObjectType::tripath_start, 120.0f, 0.0f);
    tripath.truePath = 2;
    map.mapObjectDatas.push_back(tripath);
    map.mapObjectDatas.push_back(Piece(MapObjectType::tripath_switch, 140.0f, 0.0f));
    map.mapObjectDatas.push_back(Piece(MapObjectType::tripath_end, 160.0f, 0.0f));

    SubPathData sub;
    sub.transform = {{4.2f, 0.0f, 180.0f}, {}};
    const pf::Vec3 subPoints[] = {{4.2f, 0.0f, 180.0f}, {5.6f, 0.0f, 190.0f}, {6.5f, 0.0f, 200.0f},
                                  {6.5f, 0.0f, 210.0f}, {5.0f, 0.0f, 222.0f}, {2.6f, 0.0f, 240.0f}};
    sub.path = CatmullRomToBezier(subPoints);
    sub.endPoint = {{2.6f, 0.0f, 240.0f}, {}};
    map.subPathList.push_back(sub);
    // Adds three orbs, at 200, 206 and 212, on the outermost part of the side road.
    for (float z = 200.0f; z <= 212.0f; z += 6.0f) map.mapObjectDatas.push_back(Piece(MapObjectType::Orb_yellow, z, 6.5f, 0.6f));

    map.mapObjectDatas.push_back(Piece(MapObjectType::speed, 255.0f, 0.0f));
    MapObjectData pad = Piece(MapObjectType::jump, 265.0f, 0.0f);
    pad.destHeight = 0.5f;
    map.mapObjectDatas.push_back(pad);
    map.mapObjectDatas.push_back(Piece(MapObjectType::khung_kinh, 280.0f, 0.0f));
    MapObjectData axe = Piece(MapObjectType::Trap_Riu_Vang, 290.0f, -1.9f);
    axe.speed = 12.0f;
    axe.amplitude = 30.0f;
    map.mapObjectDatas.push_back(axe);
    return map;
}

TempDir::TempDir() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() / ("numroll-maps-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

// Uses the overload that reports through an error code, since an exception leaving a destructor
// would end the program.
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    // Binary mode writes line endings exactly as given on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace maptest
