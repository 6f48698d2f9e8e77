/*
 * Turns what the player's ball touches into score changes, effects and movement. OnTriggerEnter
 * sorts contacts by tag, and the score changes pass through UpdateScore, which informs the
 * listeners. Knock-back and speed-up are handed to the running state, while jumps and falls tween
 * the controller's height node and then tell the rider to follow. Reset must run before a run,
 * because it brings score, size, label, pose and effects back to a matching start.
 */
#include "runner/PlayerBalls.h"

#include "data/GameData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "runner/AnimatorCalls.h"
#include "runner/BallDisplayUI.h"
#include "runner/Feedback.h"
#include "runner/Human.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerRunningState.h"

#include <algorithm>
#include <memory>

namespace {

// Gives the running state object whether or not it is the current state; null when there is no
// controller.
PlayerRunningState* Running() {
    PlayerCon* player = PlayerCon::Ins();
    return player ? player->runningState.get() : nullptr;
}

// Sets the world pose rather than the local one, so an offset in a parent is cancelled at the
// moment of the call.
void ResetWorldFrame(pf::Transform* node) {
    if (node) node->SetPositionAndRotation(pf::Vec3(0.f), pf::Quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace

// The end slopes of 4 and -4 make this the parabola 4t(1 - t): a quarter of the way through it
// gives 0.75, so a bounce of 3.2 is then 2.4 up.
pf::AnimationCurve PlayerBalls::DefaultBounceCurve() {
    return pf::AnimationCurve({{0.f, 0.f, 0.f, 4.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, -4.f, 0.f}});
}

// The cast keeps the division from truncating to whole numbers. With the default linear curve a
// score of 50 gives 1.3 + 0.9 × 0.2 = 1.48.
float PlayerBalls::CalculateSize(int score) const {
    return kMinSize + kSizeRange * sizeUpCurve.Evaluate(float(score) / kScoreOfFullSize);
}

// Orb values scale with this sum. With a saved score of 10 and an extra of 100, a red orb costs
// 110 and a yellow one gives 220.
int PlayerBalls::StartScore() const { return PlayerCon::Data().playerScore + plusInitScore; }

void PlayerBalls::OnStart() { Reset(); }

void PlayerBalls::Reset() {
    Score = PlayerCon::Data().playerScore;
    UpdateSize(CalculateSize(Score), true);
    if (ballDisplayUI) {
        ballDisplayUI->UpdateScore(Score);
        ballDisplayUI->addictiveOffset = 0.f;
    }
    transform->SetLocalPosition(pf::Vec3(0.f));
    transform->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    if (ballDisplayUI) {
        ballDisplayUI->Show(true);
        ballDisplayUI->Reset();
        // The label offset is read from the pivot's scale, so this has to come after UpdateSize.
        ballDisplayUI->UpdateOffset(modelPivot->LocalScale().x);
    }
    rootObject->SetActive(true);
    if (PlayerCon* player = PlayerCon::Ins()) {
        ResetWorldFrame(player->ballHeightControl);
        ResetWorldFrame(player->ballHeightControlRoot);
        ResetWorldFrame(player->ballHeightControlTop);
    }
    // Goes with the local position cleared above. A flag left set would let the next
    // MakeBallBump(false) push the ball 0.2 below its resting height.
    isBumped = false;
    if (speedupPart) speedupPart->Stop();
    // Whatever the particles did on awake, the ball starts with no effect showing.
    curEffect = PlayerBallEffectBonus::Shield;
    // SetBallEffect ignores a request for the current effect. The different value assigned just
    // before makes this call go through and stop the booster particles.
    SetBallEffect(PlayerBallEffectBonus::Normal);
    AnimatorCalls::SetSpeed(anim, 1.f);
    PlayAnim("Idle", false);
}

// Ball models are one unit across, so the size is also the ball's diameter and the height of its
// top. Only y changes, which keeps any sideways placing of the holder.
void PlayerBalls::OnSizeApplied(float size) {
    Balls::OnSizeApplied(size);
    // The rider rides on top of the ball, whatever its size.
    if (PlayerCon* player = PlayerCon::Ins(); player && player->humanModelHolder) {
        const pf::Vec3 p = player->humanModelHolder->LocalPosition();
        player->humanModelHolder->SetLocalPosition({p.x, size, p.z});
    }
}

// The base class changes Score first, so listeners receive the new value. The current state is
// read after they have run: if a listener ends the run by switching state, no text pops up.
void PlayerBalls::UpdateScore(int change) {
    Balls::UpdateScore(change);
    playerGetScore.Invoke(Score);
    if (Score <= 0) playerZeroScore.Invoke();
    const PlayerCon* player = PlayerCon::Ins();
    if (player && player->runningState && player->currentState == player->runningState.get() && popTextDisplayer)
        popTextDisplayer(change);
}

// Objects with other tags are ignored. The tri-path markers act on the running state and leave the
// score alone.
void PlayerBalls::OnTriggerEnter(pf::Collider* other) {
    if (!other) return;
    const pf::GameObject* go = other->Owner();
    if (go->CompareTag("Ball")) {
        HitEnemyBall(other);
    } else if (go->CompareTag("Orb blue")) {
        CollectOrb(other, 1, EffectType::OrbBlueCollected);
    } else if (go->CompareTag("Orb red")) {
        CollectOrb(other, -StartScore(), EffectType::OrbRedCollected);
    } else if (go->CompareTag("Orb yellow")) {
        CollectOrb(other, 2 * StartScore(), EffectType::OrbYellowCollected);
    } else if (go->CompareTag("Tripath End")) {
        if (PlayerRunningState* running = Running()) running->SetTripathState(false, 2);
    } else if (go->CompareTag("Tripath Switch")) {
        if (PlayerRunningState* running = Running()) running->SwitchTripathTruePath();
    }
}

void PlayerBalls::CollectOrb(pf::Collider* orb, int change, EffectType effect) {
    // The position is taken before the orb is destroyed, so the effect can still appear where the
    // orb was.
    const pf::Vec3 at = orb->GetTransform()->Position();
    UpdateScore(change);
    Feedback::Sound(SoundType::CollectOrb);
    Feedback::Haptic(pf::HapticKind::MediumImpact);
    pf::Destroy(orb->Owner());
    Feedback::Pop(effect, at);
}

// A tie counts as a win. At 10 against 10 the player absorbs the enemy and reaches 20; at 9
// against 10 the change is -3, the enemy stays and the player is knocked back. An active power
// wins whatever the scores are.
void PlayerBalls::HitEnemyBall(pf::Collider* other) {
    Balls* enemy = Balls::GetBall(other);
    if (!enemy || !enemy->IsEnemyBall()) return;
    hitBall = enemy;
    const PlayerCon* player = PlayerCon::Ins();
    const bool powered = player && player->IsPowerActive();
    if (Score >= enemy->Score || powered) {
        UpdateScore(enemy->Score);
        enemy->DelelteBall();
        Feedback::Haptic(pf::HapticKind::MediumImpact);
        return;
    }
    {
        // The cause is set just for the duration of this block. UpdateScore invokes the zero-score
        // listeners inside it, so they can tell that an enemy ended the run.
        const ScoreCauseScope cause(LoseCause::Enemy);
        UpdateScore(-kEnemyHitCost);
    }
    Feedback::PopOn(EffectType::DeathExplode, transform->Position(), transform, modelPivot);
    Feedback::Sound(SoundType::ObstacleBump);
    Feedback::Haptic(pf::HapticKind::HeavyImpact);
    MakeBallKnockBack();
}

void PlayerBalls::MakeBallKnockBack() {
    if (PlayerRunningState* running = Running()) running->KnockBack();
}

void PlayerBalls::MakeBallSpeedUp(float duration) {
    if (PlayerRunningState* running = Running()) running->Speedup(duration);
}

void PlayerBalls::MakeBallJump(float destHeight, float jumpForce, float jumpTime) {
    PlayerCon* player = PlayerCon::Ins();
    if (!player || !player->ballHeightControl) return;
    Feedback::Sound(SoundType::Jump);
    pf::Transform* control = player->ballHeightControl;
    // The jump sets the node's position, then the update callback lowers it by the running state's
    // height offset. The state is looked up on each update instead of being captured, so the
    // callback copes with a controller that has gone.
    pf::Tween::LocalJump(control, {0.f, destHeight, 0.f}, jumpForce, 1, jumpTime)
        .SetEase(pf::Ease::Linear)
        .OnUpdate([control] {
            if (const PlayerRunningState* running = Running())
                control->Translate(-control->Up() * running->BallHeightOffset, true);
        })
        .OnComplete([] { Feedback::Sound(SoundType::Landing); });
    if (Human* rider = player->human.Get()) rider->MakeHumanDelayJump(destHeight, jumpForce, jumpTime);
}

// fallHeight is added to the current height, so a drop needs a negative value. From y 2 with -2
// the ball ends at 0; the quadratic ease starts slowly and is still at 1.5 halfway through the
// time.
void PlayerBalls::MakeBallFall(float fallTime, float fallHeight) {
    PlayerCon* player = PlayerCon::Ins();
    if (!player || !player->ballHeightControl) return;
    Feedback::Sound(SoundType::Fall);
    if (PlayerRunningState* running = Running()) running->BallHeightOffset = 0.f;
    pf::Transform* control = player->ballHeightControl;
    const float y = control->LocalPosition().y;
    pf::Tween::Float(y, y + fallHeight, fallTime, [control](float v) {
        const PlayerRunningState* running = Running();
        control->SetLocalPosition({0.f, (running ? running->BallHeightOffset : 0.f) + v, 0.f});
    })
        .SetEase(pf::Ease::InQuad)
        .SetTarget(control->Owner());
    // The rider gets the same time and height and applies its own delay.
    if (Human* rider = player->human.Get()) rider->MakeHumanDelayFall(fallTime, fallHeight);
}

// The height changes by a relative step, so the flag is what stops two bumps in a row from adding
// up to 0.4.
void PlayerBalls::MakeBallBump(bool up) {
    if (up == isBumped) return;
    pf::Vec3 p = transform->LocalPosition();
    p.y += up ? kBumpHeight : -kBumpHeight;
    transform->SetLocalPosition(p);
    isBumped = up;
}

// The curve returns to 0, so the ball lands at its starting height, but 3.8 further back. The
// clock is shared because the callback must carry elapsed time from one update to the next.
void PlayerBalls::MakeBallBounce() {
    pf::Transform* node = transform;
    const pf::Vec3 top = node->Position() + pf::Vec3(0.f, kBounceHeight, 0.f);
    auto clock = std::make_shared<float>(0.f);
    pf::Tween::Move(node, top, kBounceSeconds).SetEase(bounceCurve).OnUpdate([node, clock] {
        *clock += pf::Time().deltaTime;
        // This is the total distance back so far, not a step, as the tween sets the position anew
        // before each update. Doubling the clock reaches 1 at 0.5 s, the bounce's length; at 0.25
        // s the ball is 1.9 back.
        const float back = kBounceBack * std::clamp(2.f * *clock, 0.f, 1.f);
        node->Translate(-node->Forward() * back, true);
    });
}

// The hidden root stays hidden until Reset activates it again.
void PlayerBalls::MakeBallDeath() {
    rootObject->SetActive(false);
    Feedback::PopOn(EffectType::DeathExplode, transform->Position(), transform);
    if (PlayerCon* player = PlayerCon::Ins())
        if (Human* rider = player->human.Get()) rider->PlayAnim("Idle");
}

// Any effect other than Booster stops the booster particles. The early return keeps a repeated
// Booster request from restarting them.
void PlayerBalls::SetBallEffect(PlayerBallEffectBonus effect) {
    if (effect == curEffect) return;
    if (boosterPart) {
        if (effect == PlayerBallEffectBonus::Booster) boosterPart->Play();
        else boosterPart->Stop();
    }
    curEffect = effect;
}

// Independent of curEffect, so the speed-up particles can play together with the booster.
void PlayerBalls::SetBallSpeedUPeffect(bool on) {
    if (!speedupPart) return;
    if (on) speedupPart->Play();
    else speedupPart->Stop();
}
