/*
 * Manages the snowball a character holds, from spawning it to handing it over or breaking it, and
 * decides what happens when it rams someone. The trigger collider follows the ball: spawning turns
 * it on, handing over or breaking turns it off. Each frame the rolling animation is matched to the
 * owner's speed. Ramming outcomes are passed to the two characters, which carry out the fall, the
 * break and the score.
 */
#include "snowbrawl/BallHolder.h"

#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/GameConfigSO.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "runner/AnimatorCalls.h"
#include "shell/AudioManager.h"
#include "snowbrawl/Bot.h"
#include "snowbrawl/Character.h"
#include "snowbrawl/HumanHolder.h"
#include "snowbrawl/SnowBall.h"
#include "snowbrawl/SnowBlast.h"

#include <algorithm>

namespace {

const char* TriggerName(BallAnimationType type) { return type == BallAnimationType::Spinning ? "Spinning" : "Idle"; }

void PlayHit() {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(SoundType::EatEnemy);
}

}  // namespace

void BallHolder::OnCreate() {
    if (!tf) tf = GetTransform();
    if (!ballPivot) ballPivot = tf;
    if (!sphereCollider) sphereCollider = GetComponent<pf::SphereCollider>();
    if (!animator) {
        // The held snowball rolls while its owner walks: the rider ball's animator, whose rolling
        // state "Spin" this holder enters by the trigger "Spinning".
        animator = AnimatorCalls::AddBallAnimator(Owner(), "");
        // Entered from any state, so the roll can start whatever the animator is playing.
        animator->AddTriggerTransition(pf::Animator::kAnyState, "Spinning", "Spin");
    }
}

void BallHolder::CollectSnow() {
    if (myCharacter) myCharacter->CollectSnow();
}

// A fallen character, or a holder without one, picks up no snow.
bool BallHolder::IsCanCollect() { return myCharacter && !myCharacter->IsFall(); }

void BallHolder::SpawnBall(int skin) {
    // Removes a ball still held, so spawning twice never leaves two on the pivot. A thrown ball is
    // not affected, because HandOver has already cleared the pointer.
    if (currentSnowBall) pf::Destroy(currentSnowBall->Owner());
    currentSnowBall = nullptr;
    if (snowBallTemplate) {
        currentSnowBall = pf::Instantiate(snowBallTemplate, ballPivot);
        if (currentSnowBall) {
            currentSnowBall->GetTransform()->SetLocalPosition(pf::Vec3(0.f));
            // Quaternion with w first: this is no rotation, so the ball sits exactly as the pivot
            // does.
            currentSnowBall->GetTransform()->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
            currentSnowBall->Init(skin);
        }
    }
    if (sphereCollider) sphereCollider->SetEnabled(true);
}

void BallHolder::SpawnBallPlayer() {
    const DataManager* data = DataManager::Ins();
    SpawnBall(int(data ? data->gameData.curBall : BallId::DefaultBall));
}

void BallHolder::SpawnBallBot() {
    // A negative ballID means not drawn yet; later spawns skip the draw and keep the same model.
    if (ballID < 0) {
        const AssetHolder* holder = AssetHolder::Ins();
        const int count = holder && holder->gameConfigSO ? int(holder->gameConfigSO->stackBallList.size()) : 1;
        Bot* bot = dynamic_cast<Bot*>(myCharacter);
        // Both bounds are inclusive: 5 balls give 0 to 4. An empty list is raised to 1, giving 0
        // to 0, because a range ending at -1 would be invalid. An owner that is not a Bot gets 0.
        ballID = bot ? std::uniform_int_distribution<int>(0, std::max(count, 1) - 1)(bot->Random()) : 0;
    }
    SpawnBall(ballID);
}

SnowBall* BallHolder::HandOver() {
    SnowBall* ball = currentSnowBall;
    // Forgetting the ball passes it to the caller; if it were kept, the next SpawnBall would
    // destroy it in flight.
    currentSnowBall = nullptr;
    if (sphereCollider) sphereCollider->SetEnabled(false);
    return ball;
}

void BallHolder::BreakBall(int power) {
    if (currentSnowBall) {
        // Each point of power adds a tenth to the base size of 0.3, up to the cap: power 0 gives
        // 0.3, and power 2 gives 0.36 if the cap is not lower. The position is read before the
        // ball is destroyed.
        SpawnSnowBlast(currentSnowBall->GetTransform()->Position(),
                       0.3f * (1.f + 0.1f * float(std::min(power, Character::kSlowestPower))));
        pf::Destroy(currentSnowBall->Owner());
        currentSnowBall = nullptr;
    }
    if (sphereCollider) sphereCollider->SetEnabled(false);
}

void BallHolder::ChangeAnimation(BallAnimationType next) {
    if (next == currentAnimation) return;
    // Clears a trigger that may still be waiting, so a quick change back and forth cannot play the
    // old animation late.
    if (animator) animator->ResetTrigger(TriggerName(currentAnimation));
    currentAnimation = next;
    if (animator) animator->SetTrigger(TriggerName(next));
}

void BallHolder::OnUpdate() {
    if (!myCharacter) return;
    const float speed = myCharacter->MoveSpeed();
    if (speed == moveSpeed) return;
    moveSpeed = speed;
    // Playback follows the ratio to the base speed: moving at 3 with a base of 4 plays at 0.75.
    // The check on the base avoids dividing by zero.
    if (animator && myCharacter->MoveSpeedBase() > 0.f) animator->speed = speed / myCharacter->MoveSpeedBase();
}

// Ramming: this held snowball touching another character.
void BallHolder::OnTriggerEnter(pf::Collider* other) {
    Character* self = myCharacter;
    // Only a standing character that still holds its ball can ram.
    if (!self || !self->HaveBall() || self->IsFall()) return;
    ICharacterPart* part = CharacterPartOf(other);
    if (!part) return;
    Character* c = part->GetMyCharacter();
    if (!c || c == self) return;
    // Touching the body fells its owner whatever the two powers are, unless it is protected.
    if (dynamic_cast<HumanHolder*>(part)) {
        if (c->HaveProtection()) return;
        PlayHit();
        c->HumanDown(self);
        self->ScoreAPoint();
        return;
    }
    BallHolder* theirs = dynamic_cast<BallHolder*>(part);
    if (!theirs || !c->HaveBall() || c->HaveProtection()) return;
    // With 5 against 3 the weaker ball breaks and the stronger side scores. When this holder is
    // the weaker one nothing happens here: the other holder hears the same contact and takes this
    // branch.
    if (c->Power() < self->Power()) {
        PlayHit();
        c->SnowBallBroken(self);
        self->ScoreAPoint();
    } else if (c->Power() == self->Power()) {
        // Both break and nobody scores; the other holder hears the same contact and must not
        // break them a second time, which the cleared snowballs ensure.
        PlayHit();
        c->SnowBallBroken(self);
        self->SnowBallBroken(c);
    }
}
