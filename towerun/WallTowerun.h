#pragma once
// A wall across part or all of the Towerun road, `wallHeight` balls high. Riding into it strips
// `ballLost` balls (0: as many as it is high) off the bottom of the stack; a stack no higher than
// that is lost. A step-up wall (isHighRoad) starts a raised road: the balls it takes stay as the
// step and the rider rides on at the same height.
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "towerun/levels/TowerunLevelRecord.h"

namespace pf {
class BoxCollider;
}

class WallTowerun : public pf::Behaviour {
public:
    static constexpr float kDepthScale = 1.15f;

    WallType wallType = WallType::Three;
    bool isHighRoad = false;
    int wallHeight = 1;
    int ballLost = 0;
    pf::BoxCollider* boxCollider = nullptr;
    pf::Template<pf::GameObject> blockTemplate;  // one block, 1 wide, one pitch high

    // Sizes the collider and builds the blocks (runs when the wall is created).
    void Spawn();
    // What a contact takes: ballLost, or wallHeight when ballLost is 0.
    int BallsTaken() const { return ballLost == 0 ? wallHeight : ballLost; }

protected:
    void OnCreate() override;
    void OnTriggerEnter(pf::Collider* other) override;

private:
    bool spawned_ = false;
};
