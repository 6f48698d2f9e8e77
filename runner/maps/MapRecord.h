#pragma once
// One main-mode level map as stored in content/levels/main/: what a MapInstance holds, plus the
// values of the pieces placed on it. Plain records; the scene code turns them into objects.
//
// Track frame: the run starts at the carrier's position, the world origin, facing +Z. Both kinds
// of track begin there: a bezier track's first segment starts at the origin, and the road
// waypoints are the points after it. Left-handed, y up; rotations are Euler degrees (Z, X, Y).
#include "platform/core/Transform.h"
#include "base/Enums.h"

#include <optional>
#include <vector>

// Where the carrier stands when the run starts.
inline constexpr pf::Vec3 kTrackStart{0.0f, 0.0f, 0.0f};

// A scene node: world position and rotation.
struct MapNode {
    pf::Vec3 position{0.0f};
    pf::Vec3 rotation{0.0f};
    bool operator==(const MapNode&) const = default;
};

// One piece of a bezier track: groups of three points per segment (end waypoint, control leaving
// the previous waypoint, control arriving at the end waypoint).
struct SubBeizerPath {
    std::vector<pf::Vec3> subPath;
    bool operator==(const SubBeizerPath&) const = default;
};

// One road segment: its waypoints, in order (a RoadItem's listPoint).
struct RoadItem {
    std::vector<pf::Vec3> listPoint;
    bool operator==(const RoadItem&) const = default;
};

// One placed track object. The per-piece values below are read only for the types named; the
// others keep their defaults and are not stored.
struct MapObjectData {
    MapObjectType mapObjectType = MapObjectType::Orb_blue;
    pf::Vec3 position{0.0f};
    pf::Vec3 rotation{0.0f};
    pf::Vec3 localScale{1.0f};

    float duration = 3.5f;       // speed: seconds of speed-up (the run's speed-up target is fixed)
    float destHeight = 0.0f;     // jump
    float jumpForce = 4.2f;      // jump
    float jumpTime = 1.2f;       // jump
    int truePath = 1;            // tripath_start: 1 the left lane, 2 the right lane
    float speed = 10.0f;         // Trap_Riu_Vang, Trap_Thanh_Xoay_Ngang
    float amplitude = 35.0f;     // Trap_Riu_Vang: swing either side, degrees

    bool operator==(const MapObjectData&) const = default;
};

// A waypoint of an enemy ball's path.
struct CubeizerPoint {
    pf::Vec3 endPoint{0.0f};
    pf::Vec3 controlPointStart{0.0f};
    pf::Vec3 controlPointEnd{0.0f};
    bool operator==(const CubeizerPoint&) const = default;
};

// An enemy ball; its path starts at its own position.
struct EnemyBallData {
    pf::Vec3 position{0.0f};
    int initScore = 5;
    float runSpeed = 1.6f;
    std::vector<CubeizerPoint> cubeizerPointList;
    bool operator==(const EnemyBallData&) const = default;
};

// An arithmetic gate: two halves, left (ball local x < 0) and right.
struct PlusMinusMultipleDivideData {
    pf::Vec3 position{0.0f};
    pf::Vec3 rotation{0.0f};
    pf::Vec3 localScale{1.0f};
    ScoreHandleType leftType = ScoreHandleType::Plus;
    ScoreHandleType rightType = ScoreHandleType::Plus;
    int leftScore = 0;   // Plus and Minus operands get the starting score added at start-up
    int rightScore = 0;
    bool operator==(const PlusMinusMultipleDivideData&) const = default;
};

// An enemy-ball gate: enemy balls that roll into it shrink away.
struct GateData {
    pf::Vec3 position{0.0f};
    pf::Vec3 rotation{0.0f};
    pf::Vec3 localScale{1.0f};
    bool operator==(const GateData&) const = default;
};

// A sub-road. `transform` is the entrance (forward along the road, right across it); `path` is in
// the bezier layout and starts at the entrance.
struct SubPathData {
    bool IsHalfPath = true;
    MapNode transform;
    MapNode endPoint;
    float colliderWidth = 3.6f;
    std::vector<pf::Vec3> path;
    bool operator==(const SubPathData&) const = default;
};

// The marker that drops the ball back after a raised sub-road.
struct EndSubRoadData {
    MapNode transform;
    float fallTime = 0.8f;
    float fallHeight = -10.0f;
    bool operator==(const EndSubRoadData&) const = default;
};

// The start path: physics mode runs from `startMarker` to `endMarker`; hopping mode (isPingPong)
// hops to each checkpoint in turn and needs no end marker. Hopping needs one landing point and one
// landing effect per checkpoint.
struct StartShittyPathData {
    bool isPingPong = false;
    MapNode startMarker;
    std::optional<MapNode> endMarker;
    float gravityMultipler = 3.69f;
    float deadHeight = -2.0f;
    float deadDistThreshold = 2.0f;
    std::vector<pf::Vec3> jumpPointList;
    std::vector<pf::Vec3> checkPointList;
    std::vector<EffectType> effectList;
    bool operator==(const StartShittyPathData&) const = default;
};

struct MapRecord {
    EndLevelType endType = EndLevelType::Original;
    int endRoadLength = 20;
    bool isBeizerPath = false;
    std::vector<SubBeizerPath> beizerPathList;
    std::vector<RoadItem> roadList;
    // Every placed object. Bezier maps create them at load; road maps carry them as part of the map.
    std::vector<MapObjectData> mapObjectDatas;
    MapNode endStartPoint;
    MapNode endEndPoint;
    MapNode lastRoadPos;
    std::vector<EnemyBallData> enemyBallList;
    std::vector<PlusMinusMultipleDivideData> plusMinusMultipleDivideList;
    std::vector<GateData> gateList;
    std::vector<SubPathData> subPathList;
    std::vector<EndSubRoadData> endSubRoadList;
    std::optional<StartShittyPathData> startShittyPath;

    bool operator==(const MapRecord&) const = default;
};

// The road waypoints of every segment from `road` on, each from index `point` (GetPath's rule).
std::vector<pf::Vec3> RoadPath(const MapRecord& map, int road = 0, int point = 0);
// All bezier pieces joined in order (GetBeizerPath).
std::vector<pf::Vec3> BeizerPath(const MapRecord& map);
// An enemy ball's path in the bezier layout: endPoint, controlPointStart, controlPointEnd per waypoint.
std::vector<pf::Vec3> EnemyBallPath(const EnemyBallData& ball);
