#pragma once
// The Towerun run: the main running state's sideways steering and time-scale ramp, on a path
// tween along the Towerun level at a constant 15 units per second. Nothing else of the main run
// applies (no rider follow, no speed zones, no sub-roads, no zero-score loss); the stack's own
// losses stop the run through Lose. The end of the path hands over to the Towerun bonus state.
#include "runner/PlayerRunningState.h"

class TowerunRunningState : public PlayerRunningState {
public:
    void EnterState(PlayerCon& player) override;
    void UpdateState(PlayerCon& player) override;
    void ExitState(PlayerCon& player) override;

    // Both indices are ignored: the run always follows the whole level from its start.
    void StartRunning(PlayerCon& player, int road, int point) override;
    void SlowStart() override;
    void TrueSpeed() override {}
    void ZoomHandle(float) override {}
    void PlayerBallZeroScoreHandle() override {}
    void KnockBack() override {}
    void EnterSubRoadHanle(const SubPathRoute&) override {}

    // Stops the run where it is.
    void Lose();

private:
    PlayerCon* towerunPlayer_ = nullptr;
};
