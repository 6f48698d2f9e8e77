#pragma once
// The state of the home screen: nothing moves.
#include "runner/PlayerState.h"

class PlayerIdleState : public PlayerState {
public:
    void EnterState(PlayerCon& player) override;
    void UpdateState(PlayerCon& player) override;
    void ExitState(PlayerCon& player) override;
};
