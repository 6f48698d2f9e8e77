#include "runner/EndSubRoad.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"

void EndSubRoad::OnTriggerEnter(pf::Collider* other) {
    if (isTrigger || !other || !other->Owner()->CompareTag("Player Ball")) return;
    PlayerCon* player = PlayerCon::Ins();
    if (!player || !player->playerBall) return;
    isTrigger = true;
    player->playerBall->MakeBallFall(fallTime, fallHeight);
}
