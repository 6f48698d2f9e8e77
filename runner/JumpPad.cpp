/*
 * Sends the player's ball into one jump, with values ReadRecord takes from the map record in place
 * of the defaults.
 */
#include "runner/JumpPad.h"

#include "runner/PieceContact.h"
#include "runner/PieceFade.h"
#include "runner/PlayerBalls.h"
#include "runner/maps/MapRecord.h"

JumpPad::JumpPad() : LabelledPiece(PieceFade::kJumpPadOffset) {}

void JumpPad::ReadRecord(const MapObjectData& record) {
    destHeight = record.destHeight;
    jumpForce = record.jumpForce;
    jumpTime = record.jumpTime;
}

void JumpPad::OnTriggerEnter(pf::Collider* other) {
    if (isTrigger) return;
    PlayerBalls* ball = PieceContact::PlayerBallOf(other);
    if (!ball) return;
    // Set only once the ball is recognised, so other colliders do not use up the pad.
    isTrigger = true;
    ball->MakeBallJump(destHeight, jumpForce, jumpTime);
}
