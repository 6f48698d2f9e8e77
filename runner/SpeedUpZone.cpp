/*
 * A one-shot trigger that passes the duration from its map record to the ball that touches it.
 */
#include "runner/SpeedUpZone.h"

#include "runner/Feedback.h"
#include "runner/PieceContact.h"
#include "runner/PieceFade.h"
#include "runner/PlayerBalls.h"
#include "runner/maps/MapRecord.h"

SpeedUpZone::SpeedUpZone() : LabelledPiece(PieceFade::kSpeedZoneOffset) {}

void SpeedUpZone::ReadRecord(const MapObjectData& record) { duration = record.duration; }

void SpeedUpZone::OnTriggerEnter(pf::Collider* other) {
    if (isTrigger) return;
    PlayerBalls* ball = PieceContact::PlayerBallOf(other);
    if (!ball) return;
    // Set only once the collider proves to be a player's ball, so other contacts don't spend it.
    isTrigger = true;
    ball->MakeBallSpeedUp(duration);
    Feedback::Sound(SoundType::SpeedBoost);
}
