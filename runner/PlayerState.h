#pragma once
// One state of the player controller (idle, running, bonus, and the Towerun three). The controller
// owns its states for the scene's lifetime; each step is handed the controller that owns it.
class PlayerCon;
class PlayerBonusState;

class PlayerState {
public:
    virtual ~PlayerState() = default;

    virtual void EnterState(PlayerCon& player) = 0;
    virtual void UpdateState(PlayerCon& player) = 0;
    virtual void ExitState(PlayerCon& player) = 0;

    // This state as the bonus run (or one made from it), else null: asked every frame of the
    // ending, where a dynamic_cast would walk the class tree.
    virtual PlayerBonusState* AsBonus() { return nullptr; }
};
