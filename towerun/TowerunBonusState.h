#pragma once
// The Towerun finish: the main bonus state with its entry replaced. The ball node is squared up,
// input locked and the rider takes over (it rolls to the finish platform and cashes the stack in).
// The state never becomes movable, so the inherited per-frame step does nothing; the main
// endings are not used.
#include "endings/PlayerBonusState.h"

class TowerunBonusState : public PlayerBonusState {
public:
    void EnterState(PlayerCon& player) override;
};
