/*
 * Drives the player's fighter from touch input. OnUpdate turns the drag into a step through
 * WalkDirection, then handles the throw on release and last the tutorial hint. The overrides for
 * scores and knock-downs run the Character version first, then add what concerns the player alone:
 * the combo display, camera shake and vibration.
 */
#include "snowbrawl/Player.h"

#include "data/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Haptics.h"
#include "shell/AudioManager.h"
#include "snowbrawl/ArenaCameraManager.h"
#include "snowbrawl/BallHolder.h"
#include "snowbrawl/CanvasGameplaySnowbrawl.h"
#include "snowbrawl/HumanHolder.h"
#include "snowbrawl/InputHandler.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

constexpr float kShakeIntensity = 2.f;
constexpr float kShakeSeconds = 0.5f;

bool MatchPlaying() {
    const LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get();
    return level && level->IsPlaying();
}

}  // namespace

void Player::Init(int characterId) {
    Character::Init(characterId);
    if (humanHolder) humanHolder->SpawnHumanPlayer();
    if (ballHolder) ballHolder->SpawnBallPlayer();
    haveBall = true;
    timeCounter = 0.f;
}

void Player::SetScore(int value) {
    Character::SetScore(value);
    if (canvasGP) canvasGP->UpdateCombo(true);
}

void Player::SpawnBall() {
    if (ballHolder) ballHolder->SpawnBallPlayer();
}

void Player::AfterKnockDown() {
    if (ArenaCameraManager* camera = ArenaCameraManager::Instance.Get()) camera->ShakeCamera(kShakeIntensity, kShakeSeconds);
    if (AudioManager* audio = AudioManager::Ins()) audio->MakeVibrate(pf::HapticKind::HeavyImpact);
    if (canvasGP) canvasGP->UpdateCombo(false);
}

void Player::HumanDown(Character* other) {
    Character::HumanDown(other);
    AfterKnockDown();
}

void Player::SnowBallBroken(Character* other) {
    Character::SnowBallBroken(other);
    AfterKnockDown();
}

void Player::ChangeHuman() {
    if (!humanHolder) return;
    humanHolder->RemoveHuman();
    humanHolder->SpawnHumanPlayer();
}

void Player::ShowTutorial(bool show) {
    isStartTutorial = show;
    if (!canvasGP) return;
    if (show) canvasGP->ShowTutorial();
    else canvasGP->HideTutorial();
}

// Tries the full drag first, then its x part, then its z part, casting a capsule of radius 1 over
// this frame's step. The chosen direction is written only when the result is true; with no physics
// world the drag passes unchecked.
bool Player::WalkDirection(const pf::Vec3& move, float distance, pf::Vec3& chosen) const {
    pf::PhysicsWorld* world = pf::PhysicsWorld::CurrentOrNull();
    if (!world) {
        chosen = move;
        return true;
    }
    const pf::Vec3 bottom = charPivot->Position();
    const pf::Vec3 top = bottom + pf::Vec3(0.f, 1.f, 0.f);
    const auto blocked = [&](const pf::Vec3& dir) {
        return world->CapsuleCast(bottom, top, kWallCastRadius, dir, distance, borderLm).has_value();
    };
    if (!blocked(move)) {
        chosen = move;
        return true;
    }
    // Slide along the wall: keep the free component of the drag.
    const pf::Vec3 alongX(move.x, 0.f, 0.f), alongZ(0.f, 0.f, move.z);
    // The zero test keeps normalize from dividing by zero. The cast uses a unit direction but the
    // chosen part keeps its length, so a drag of (0.6, 0, 0.8) with z blocked walks at 60% speed.
    if (glm::dot(alongX, alongX) > 0.f && !blocked(glm::normalize(alongX))) {
        chosen = alongX;
        return true;
    }
    if (glm::dot(alongZ, alongZ) > 0.f && !blocked(glm::normalize(alongZ))) {
        chosen = alongZ;
        return true;
    }
    return false;
}

void Player::OnUpdate() {
    GameData* data = DataManager::LiveRecord();
    const bool tutorial = data && data->snowbrawl_IsTutorial;
    if (!MatchPlaying() || isFall) {
        // timeCounter is not reset, so a hint hidden by a fall returns once the player is up and
        // the match still runs.
        if (isStartTutorial) ShowTutorial(false);  // the flag stays set
        return;
    }
    const float dt = pf::Time().deltaTime;
    if (tutorial) timeCounter += dt;

    const pf::Vec3 move = InputHandler::GetMove();
    if (glm::dot(move, move) <= 0.0001f) {
        PlayModel("Idle");
        if (ballHolder) ballHolder->ChangeAnimation(BallAnimationType::Idle);
    } else {
        pf::Vec3 dir;
        if (WalkDirection(move, MoveSpeed() * dt, dir)) {
            charPivot->SetPosition(charPivot->Position() + dir * MoveSpeed() * dt);
            // A slide component of length 0.1 or less still moves the fighter but does not turn
            // it.
            if (glm::dot(dir, dir) > 0.01f) {
                lookRot = pf::LookRotation(dir);
                // Clamped to 1 so a long frame cannot turn past the target: at a turn speed of 8,
                // 0.2 s would give 1.6.
                charPivot->SetRotation(glm::slerp(charPivot->Rotation(), lookRot, std::min(1.f, RotSpeed() * dt)));
            }
        }
        PlayModel("Run");
        if (ballHolder) ballHolder->ChangeAnimation(BallAnimationType::Spinning);
    }

    if (InputHandler::IsTouchReleased()) {
        ShootTheBall();
        // A release before the hint shows leaves the tutorial pending.
        if (tutorial && isStartTutorial) {
            ShowTutorial(false);
            data->snowbrawl_IsTutorial = false;
        }
    }
    // Reads the saved flag again instead of the local copy: the release above may just have
    // cleared it, and the hint would otherwise reappear in the same frame.
    if (data && data->snowbrawl_IsTutorial && timeCounter >= kTutorialDelay && !isStartTutorial) ShowTutorial(true);
}
