/*
 * Init gives a held ball its model, and OnShoot detaches the ball and arms it. From then on
 * OnUpdate moves it forward and OnTriggerEnter decides what each contact means. A hit on a
 * character first tells the victim, then scores for the thrower, and last removes the ball. Two
 * flags guard this: thrown_ keeps a held ball inert, and dead_ makes the removal run once.
 */
#include "snowbrawl/SnowBall.h"

#include "base/ColliderEM.h"
#include "data/AssetHolder.h"
#include "data/GameConfigSO.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/Tween.h"
#include "shell/AudioManager.h"
#include "snowbrawl/BallHolder.h"
#include "snowbrawl/Border.h"
#include "snowbrawl/Character.h"
#include "snowbrawl/HumanHolder.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"
#include "snowbrawl/SnowBlast.h"

#include <algorithm>

namespace {

void PlayHit() {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(SoundType::EatEnemy);
}

bool MatchPlaying() {
    const LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get();
    return level && level->IsPlaying();
}

}  // namespace

void SnowBall::Init(int ballId) {
    if (!tf) tf = GetTransform();
    const AssetHolder* holder = AssetHolder::Ins();
    const GameConfigSO* config = holder ? holder->gameConfigSO : nullptr;
    if (!config) return;
    const int count = int(config->stackBallList.size());
    if (count <= 0) return;
    // An index outside the list takes the nearest end: with eight templates, 12 becomes 7 and −1
    // becomes 0.
    ballModelObj = pf::Instantiate(config->StackBallTemplate(std::clamp(ballId, 0, count - 1)), tf);
    if (!ballModelObj) return;
    ballModelObj->GetTransform()->SetLocalPosition(pf::Vec3(0.f));
    ballModelObj->GetTransform()->SetLocalScale(pf::Vec3(1.f));
    if (auto* own = ballModelObj->GetComponent<pf::SphereCollider>()) own->SetEnabled(false);
}

void SnowBall::OnShoot(Character* owner) {
    if (!tf) tf = GetTransform();
    myCharacter = owner;
    // Copied at the throw, so the burst size does not follow later changes of the thrower's power.
    power = owner ? owner->Power() : 0;
    thrown_ = true;
    if (sphereCollider) sphereCollider->SetEnabled(true);
    // World position and scale are read while the ball still has its parent and written back after
    // detaching, so it neither jumps nor changes size.
    const pf::Vec3 at = tf->Position();
    const pf::Vec3 scale = tf->LossyScale();
    tf->SetParent(nullptr, true);
    tf->SetPosition(at);
    tf->SetLocalScale(scale);
    const pf::Transform* facing = owner && owner->charTf ? owner->charTf : owner ? owner->GetTransform() : nullptr;
    if (facing) tf->SetRotation(facing->Rotation());
    if (ballModelObj) {
        pf::Transform* model = ballModelObj->GetTransform();
        model->SetLocalPosition(pf::Vec3(0.f));
        model->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
        // The loop has no end of its own, so DestroySelf has to kill it before the model goes.
        rotateTween = pf::Tween::LocalRotate(model, pf::Vec3(360.f, 0.f, 0.f), kRollSeconds, pf::RotateMode::Add)
                          .SetEase(pf::Ease::Linear)
                          .SetLoops(-1, pf::LoopType::Incremental);
    }
}

void SnowBall::DestroySelf() {
    // When two balls meet, both may report the contact; this check keeps each to one burst.
    if (dead_) return;
    dead_ = true;
    rotateTween.Kill();
    pf::Tween::KillTarget(GetTransform());
    if (ballModelObj) pf::Tween::KillTarget(ballModelObj->GetTransform());
    // Each point of power adds a tenth to the base size until the cap: power 0 gives 0.3 and power
    // 2, if below the cap, 0.36.
    SpawnSnowBlast(GetTransform()->Position(), 0.3f * (1.f + 0.1f * float(std::min(power, Character::kSlowestPower))));
    pf::Destroy(Owner());
}

void SnowBall::OnUpdate() {
    if (dead_ || !thrown_) return;
    if (!MatchPlaying()) {
        DestroySelf();
        return;
    }
    // At a speed of 15, a frame of 0.02 s moves the ball 0.3 units. This goes on after the border
    // has switched gravity on, so the ball falls in an arc.
    tf->SetPosition(tf->Position() + tf->Forward() * speed * pf::Time().deltaTime);
    if (tf->Position().y < kLowestY) DestroySelf();
}

void SnowBall::OnTriggerEnter(pf::Collider* other) {
    using Norvik::ExtensionMethod::ColliderEM;
    if (dead_ || !thrown_) return;
    // Null when the thrower is gone; a hit still knocks the victim down, but nobody scores.
    Character* thrower = myCharacter.Get();

    if (ColliderEM::GetComponentFromCache<Border>(other)) {
        // Off the arena: it drops and removes itself below −20.
        if (rb) {
            rb->SetKinematic(false);
            rb->SetUseGravity(true);
        }
        return;
    }
    if (SnowBall* ball = ColliderEM::GetComponentFromCache<SnowBall>(other)) {
        // A held ball is ignored here; hits on it are handled by the BallHolder case below.
        if (!ball->IsThrown() || ball->dead_) return;
        PlayHit();
        ball->DestroySelf();
        DestroySelf();
        return;
    }
    if (HumanHolder* body = ColliderEM::GetComponentFromCache<HumanHolder>(other)) {
        Character* c = body->GetMyCharacter();
        // A snowball never scores against its own thrower.
        if (!c || c == thrower || c->HaveProtection()) return;
        PlayHit();
        c->HumanDown(thrower);
        if (thrower) thrower->ScoreAPoint();
        DestroySelf();
        return;
    }
    if (BallHolder* held = ColliderEM::GetComponentFromCache<BallHolder>(other)) {
        Character* c = held->GetMyCharacter();
        // An empty holder does not stop the snowball, which flies on and may still reach the body.
        if (!c || c == thrower || !c->HaveBall()) return;
        PlayHit();
        c->SnowBallBroken(thrower);
        if (thrower) thrower->ScoreAPoint();
        DestroySelf();
    }
}
