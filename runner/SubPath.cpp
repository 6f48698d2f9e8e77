/*
 * Watches for the moment the ball is in place at a side road's entrance. Touching the trigger
 * starts CheckBall, leaving it stops that routine, and once the ball's position fits, the route is
 * handed to the running state.
 */
#include "runner/SubPath.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerRunningState.h"
#include "shell/GameManagerHost.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {
constexpr float kBallShare = 0.7f;  // the part of the ball's half width that may overhang the entrance
}

void SubPath::OnCreate() {
    if (!transform) transform = GetTransform();
}

// A half path takes the ball while part of it overhangs: a width of 3 and a ball scale of 1 give
// 1.5 + 0.35 = 1.85 units to either side.
float SubPath::CheckDist(float ballScaleX) const {
    if (!IsHalfPath) return kRaisedCheckDist;
    return colliderWidth * 0.5f + ballScaleX * 0.5f * kBallShare;
}

void SubPath::OnTriggerEnter(pf::Collider* other) {
    if (!other || !other->Owner()->CompareTag("Player Ball") || isTrigger) return;
    StopWatcher();
    pf::Behaviour* host = GameManagerHost();
    if (!host) host = this;
    // Kept because the routine has to be stopped on the host that started it.
    watcherHost_ = host;
    curCheckCor = host->StartRoutine(CheckBall());
}

void SubPath::OnTriggerExit(pf::Collider* other) {
    if (other && other->Owner()->CompareTag("Player Ball")) StopWatcher();
}

void SubPath::StopWatcher() {
    if (pf::Behaviour* host = watcherHost_.Get(); host && curCheckCor.IsRunning()) host->StopRoutine(curCheckCor);
    curCheckCor = {};
    watcherHost_.Reset();
}

pf::Routine SubPath::CheckBall() {
    // The watcher may run on the game manager: it checks that the entrance is still there.
    const pf::Ref<SubPath> self(this);
    auto over = [self] {
        // A vanished entrance ends the wait; the check after it then leaves the routine.
        if (!self) return true;
        const PlayerCon* player = PlayerCon::Ins();
        if (!player || !player->playerBall) return false;
        const pf::Transform* ball = player->playerBall->transform;
        const pf::Vec3 d = ball->Position() - self->transform->Position();
        const float across = std::fabs(glm::dot(d, self->transform->Right()));
        // Negative while the ball is still short of the entrance.
        const bool before = glm::dot(self->transform->Forward(), d) < 0.f;
        return across < self->CheckDist(ball->LocalScale().x) && before;
    };
    co_await pf::WaitUntil(std::move(over));
    if (!self || isTrigger) co_return;
    PlayerCon* player = PlayerCon::Ins();
    if (!player || !player->runningState || player->currentState != player->runningState.get()) co_return;
    // Set after the state check, so a refused entry leaves the entrance unused.
    isTrigger = true;
    SubPathRoute route;
    route.IsHalfPath = IsHalfPath;
    route.transform = transform;
    route.endPoint = endPoint;
    route.path = path;
    player->runningState->EnterSubRoadHanle(route);
}
