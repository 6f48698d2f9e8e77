#pragma once
// Builds the player's object tree the way the main scene lays it out (PlayerCon.h shows the
// layout): the controller with its input, the ball with its label, particles and physics body, the
// rider's holder a run-lag behind, and the enemy-waking trigger. Models are made later by the
// controller's ResetModel, from the saved choices.
namespace pf {
class Transform;
}
class PlayerCon;

struct PlayerRigSettings {
    float riderLag = 6.f;             // how far the rider's holder trails the carrier along the path
    float enemyWakeDistance = 45.f;   // enemy balls this far ahead start rolling
    float enemyWakeWidth = 16.f;
};

PlayerCon* CreatePlayerRig(pf::Transform* parent = nullptr, const PlayerRigSettings& settings = {});
