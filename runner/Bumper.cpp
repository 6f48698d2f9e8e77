/*
 * Answers the player's ball rolling on and off a bumper. Entering either smashes the bumper during
 * a power boost or, once, takes the cost and starts the bump; leaving ends the bump, also once.
 * The two flags are independent and are not reset here.
 */
#include "runner/Bumper.h"

#include "platform/core/GameObject.h"
#include "runner/Feedback.h"
#include "runner/PieceContact.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerRunningState.h"
#include "runner/RunnerLinks.h"

void Bumper::OnCreate() {
    if (!rootObject) rootObject = Owner();
}

void Bumper::OnTriggerEnter(pf::Collider* other) {
    PlayerBalls* ball = PieceContact::PlayerBallOf(other);
    if (!ball) return;
    // Tested before the once-only flag, so a bumper that was already hit can still be smashed.
    if (PieceContact::IsPowered()) {
        rootObject->SetActive(false);
        Feedback::PopOn(EffectType::BreakBumper, ball->transform->Position(), ball->transform);
        Feedback::Haptic(pf::HapticKind::MediumImpact);
        Feedback::Sound(SoundType::BonusWall);
        return;
    }
    if (isEnterTrigger) return;
    isEnterTrigger = true;
    {
        // The cause applies to this score change alone, so the block closes before the bump and
        // the effects.
        const ScoreCauseScope cause(LoseCause::Obstacle);
        ball->UpdateScore(-kCost);
    }
    ball->MakeBallBump(true);
    Feedback::PopOn(EffectType::DeathExplode, ball->transform->Position(), ball->transform, ball->modelPivot);
    // The slowdown also needs a running state; without one the hit goes on to its haptic and
    // sound.
    if (RunnerLinks::Ask(RunnerLinks::isSlowDownOnBumper, false))
        if (PlayerRunningState* running = PieceContact::Running()) running->SlowDown(kSlowDownSeconds);
    Feedback::Haptic(pf::HapticKind::MediumImpact);
    Feedback::Sound(SoundType::ObstacleBump);
}

void Bumper::OnTriggerExit(pf::Collider* other) {
    PlayerBalls* ball = PieceContact::PlayerBallOf(other);
    if (!ball || isExitTrigger) return;
    isExitTrigger = true;
    ball->MakeBallBump(false);
}
