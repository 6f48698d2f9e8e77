/*
 * Resolves each touch of the player's ball in one of three ways: smashed during a power boost, an
 * instant loss in one-shot mode, or a score cost with a knock back. The last two share the closing
 * effects, while the smash plays its own and returns early.
 */
#include "runner/DamageObstacle.h"

#include "platform/core/GameObject.h"
#include "runner/Feedback.h"
#include "runner/PieceContact.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerRunningState.h"
#include "shell/GameManager.h"

void DamageObstacle::OnCreate() {
    if (!rootObject) rootObject = Owner();
}

void DamageObstacle::OnTriggerEnter(pf::Collider* other) {
    PlayerBalls* ball = PieceContact::PlayerBallOf(other);
    if (!ball) return;
    if (PieceContact::IsPowered()) {
        Feedback::PopOn(EffectType::BreakObstacle, ball->transform->Position(), ball->transform);
        Feedback::Sound(SoundType::BonusWall);
        Feedback::Haptic(pf::HapticKind::HeavyImpact);
        rootObject->SetActive(false);
        return;
    }
    const GameManager* game = GameManager::Ins();
    // Without a game manager the touch counts as an ordinary hit.
    if (game && game->IsObstacleOneShot) {
        // With no running state a one-shot touch costs nothing, yet the effects below still play.
        if (PlayerRunningState* running = PieceContact::Running()) {
            const ScoreCauseScope cause(LoseCause::Obstacle);
            running->PlayerBallZeroScoreHandle();
        }
    } else {
        {
            const ScoreCauseScope cause(LoseCause::Obstacle);
            ball->UpdateScore(-kCost);
        }
        // Outside the cause's block, since only the score change needs it.
        ball->MakeBallKnockBack();
    }
    Feedback::PopOn(EffectType::DeathExplode, ball->transform->Position(), ball->transform);
    Feedback::Sound(SoundType::ObstacleBump);
    Feedback::Haptic(pf::HapticKind::HeavyImpact);
}
