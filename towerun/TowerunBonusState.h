#pragma once
// The Towerun finish: the ball node is squared up, input locked and the rider takes over (it rolls
// to the finish platform and cashes the stack in). Nothing moves under the player's finger here.
#include "runner/PlayerState.h"

class TowerunBonusState : public PlayerState {
public:
    void EnterState(PlayerCon& player) override;
    void UpdateState(PlayerCon&) override {}
    void ExitState(PlayerCon& player) override;

    float targetSidePos = 0.f;  // the ball's side position when the finish was reached
};
