#include "runner/PieceContact.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerRunningState.h"

namespace PieceContact {

PlayerBalls* PlayerBallOf(const pf::Collider* other) {
    if (!other || !other->Owner()->CompareTag(kPlayerBallTag)) return nullptr;
    if (auto* ball = dynamic_cast<PlayerBalls*>(Balls::GetBall(other))) return ball;
    // The skin model's collider is registered by the controller; fall back on the scene's ball.
    PlayerCon* player = PlayerCon::Ins();
    return player ? player->playerBall : nullptr;
}

PlayerRunningState* Running() {
    PlayerCon* player = PlayerCon::Ins();
    return player && player->IsRunning() ? player->runningState.get() : nullptr;
}

bool IsPowered() {
    const PlayerCon* player = PlayerCon::Ins();
    return player && player->IsPowerActive();
}

}  // namespace PieceContact
