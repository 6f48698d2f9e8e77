#include "runner/TripathStart.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/Feedback.h"
#include "runner/MapObject.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerRunningState.h"

void TripathStart::OnTriggerEnter(pf::Collider* other) {
    if (!other || !other->Owner()->CompareTag("Player Ball")) return;
    PlayerCon* player = PlayerCon::Ins();
    if (!player || !player->runningState || player->currentState != player->runningState.get()) return;
    // The lane comes with the placed record, which is set after the template made the marker.
    if (const MapObject* piece = Owner()->GetComponentInParent<MapObject>()) truePath = piece->pieceData.truePath;
    player->runningState->SetTripathState(true, truePath);
    Feedback::Sound(SoundType::SpeedBoost);
}
