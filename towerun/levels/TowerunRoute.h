#pragma once
// The best way through a Towerun level: which lane to ride at every piece so that the stack is as
// high as it can be at the finish without ever running out. The validator uses it to refuse levels
// no one can win, the autoplay bot to steer.
//
// The model: three lanes (x = -2, 0, 2, the wall lanes); the rider can change lane between pieces
// that are at least kSwitchDistance apart; a piece acts on a lane its extent covers; a jump pad
// lifts the rider over every wall, pool and pit that starts within the jump's reach; a pool or pit
// takes the balls the time spent in it melts or sinks.
#include "towerun/levels/TowerunLevelRecord.h"

#include <vector>

struct TowerunRouteStep {
    float along = 0.f;   // arc length of the piece group
    int lane = 1;        // 0 left, 1 middle, 2 right
    int stack = 1;       // balls after the group
};

struct TowerunRoute {
    bool winnable = false;
    int finalStack = 0;
    std::vector<TowerunRouteStep> steps;  // one per piece group, in road order
};

namespace TowerunRouting {

inline constexpr float kLaneX[3] = {-2.f, 0.f, 2.f};
inline constexpr float kSwitchDistance = 5.f;
inline constexpr float kGroupDistance = 1.5f;  // pieces this close act together

// Balls lost riding `length` units through a pool or pit of `secondsPerBall` (a pit takes one at
// once). Mirrors the rider's timers: one per interval, one more when over half of the next passed.
int BallsLostIn(float length, float secondsPerBall, bool pit);

TowerunRoute Solve(const TowerunLevelRecord& level, int startStack = 1);

}  // namespace TowerunRouting
