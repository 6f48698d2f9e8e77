#pragma once
// One Towerun level as stored in content/levels/towerun/: the road the rider follows, the raised
// stretches of it, and the pieces placed on it. Plain records; the scene code turns them into
// objects (TowerunLevelBuilder) and the tools make and check them.
//
// Frame: the run starts at the world origin facing +Z; `road` holds the waypoints after it (a
// Catmull-Rom path through the origin and them). Positions are world positions, rotations Euler
// degrees. Heights are measured in ball pitches where the field says "pitches".
#include "platform/core/Transform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Layout of a wall across the road, in the wall's local x (lanes of 2 at -2, 0 and 2).
enum class WallType : int { OneLeft = 0, OneMiddle = 1, OneRight = 2, TwoLeft = 3, TwoRight = 4, Three = 5 };

struct WallSpan {
    float centre = 0.f;
    float width = 6.f;
};
WallSpan SpanOf(WallType type);
std::string_view ToString(WallType type);
std::optional<WallType> ParseWallType(std::string_view name);

enum class TowerunPieceType : int {
    StackBall = 0,       // a loose ball to collect
    WallTowerun = 1,     // wall across part or all of the road
    WallSpin = 2,        // wall on a spinning carrier (made by SpinCircle)
    EndHighRoad = 3,     // end of a raised road
    LavarPool = 4,
    TheDeep = 5,         // a pit
    JumpPadTowerun = 6,
    IceBox = 7,
    MoneyOnRoad = 8,
    SpinCircle = 9,      // a turning carrier with spinning walls on its arms
};
std::string_view ToString(TowerunPieceType type);
std::optional<TowerunPieceType> ParsePieceType(std::string_view name);

struct TowerunPieceData {
    TowerunPieceType type = TowerunPieceType::StackBall;
    pf::Vec3 position{0.f};
    pf::Vec3 rotation{0.f};
    // WallTowerun
    WallType wallType = WallType::Three;
    bool isHighRoad = false;
    int wallHeight = 1;     // balls
    int ballLost = 0;       // balls taken; 0 means wallHeight
    // EndHighRoad
    int fallHeight = 1;
    // LavarPool, TheDeep: seconds per lost ball, and the pool's size on the road
    float meltDuration = 0.f;
    float fallDuration = 0.f;
    float length = 6.f;     // along the road
    float width = 6.f;      // across it (centred on the piece)
    // JumpPadTowerun
    int height = 2;
    // SpinCircle: seconds per turn (0 means 12) and its arm length
    float spinDuration = 0.f;
    float radius = 2.5f;

    bool operator==(const TowerunPieceData&) const = default;
};

// A stretch of raised road: from `from` to `to` (arc length along the road), `height` pitches up.
struct HighRoadData {
    float from = 0.f;
    float to = 0.f;
    int height = 1;
    bool operator==(const HighRoadData&) const = default;
};

struct TowerunLevelRecord {
    std::string teaches;                 // what the level introduces (for the tools and the notes)
    std::vector<pf::Vec3> road;          // waypoints after the start
    pf::Vec3 lastRoadPos{0.f};           // where the finish area stands
    std::vector<HighRoadData> highRoads;
    std::vector<TowerunPieceData> pieces;

    bool operator==(const TowerunLevelRecord&) const = default;
};

// The road's waypoints from the start: the origin, then `road`.
std::vector<pf::Vec3> RoadWithStart(const TowerunLevelRecord& level);
