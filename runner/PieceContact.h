#pragma once
// What the track pieces need from a trigger contact: whether it is the player's ball, the ball
// itself, the running state and the power-boost rule.
namespace pf {
class Collider;
}
class PlayerBalls;
class PlayerRunningState;

namespace PieceContact {

inline constexpr const char* kPlayerBallTag = "Player Ball";
inline constexpr const char* kEnemyBallTag = "Ball";

// The player's ball behind a contact tagged "Player Ball"; null for anything else.
PlayerBalls* PlayerBallOf(const pf::Collider* other);
// The controller's running state while it is the current state, else null.
PlayerRunningState* Running();
// A power boost is on (PowerTimeLeft > 0.01): bumpers, obstacles and blocks are smashed.
bool IsPowered();

}  // namespace PieceContact
