#include "runner/EndSubRoad.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerRunningState.h"
#include "shell/GameManagerHost.h"
#include "base/Timer.h"

void EndSubRoad::OnTriggerEnter(pf::Collider* other) {
    if (isTrigger || !other || !other->Owner()->CompareTag("Player Ball")) return;
    PlayerCon* player = PlayerCon::Ins();
    if (!player || !player->playerBall) return;
    isTrigger = true;
    player->playerBall->MakeBallFall(fallTime, fallHeight);
    // The camera rode the deck with the ball; once it has landed, it follows the carrier again.
    pf::Behaviour* host = GameManagerHost();
    if (!host) host = player;
    const pf::Ref<PlayerCon> ref(player);
    Timer::Schedule(host, fallTime, [ref] {
        if (PlayerCon* p = ref.Get()) PlayerRunningState::CameraFollows(p->transform);
    });
}
