/*
 * Switches the ball from being carried to falling freely or hopping, and back again.
 * OnTriggerEnter routes a marker's first valid touch to OnplayerBallEnter or OnplayerBallExit; in
 * hopping mode Jump chains itself through its tween's completion and calls the exit after the last
 * hop. The routine handles and their host are static, so the closing marker can stop what the
 * opening one started. Entering has to set the host before any routine is started or stopped.
 */
#include "runner/StartShittyPath.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "runner/BallDisplayUI.h"
#include "runner/Feedback.h"
#include "runner/Human.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerInput.h"
#include "runner/PlayerRunningState.h"
#include "shell/GameManagerHost.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

// Returns the player only when its ball and running state both exist, so callers use those two
// without checking them again.
PlayerCon* Player() {
    PlayerCon* player = PlayerCon::Ins();
    return player && player->playerBall && player->runningState ? player : nullptr;
}

pf::Behaviour* Host(pf::Behaviour* fallback) {
    if (pf::Behaviour* host = GameManagerHost()) return host;
    return fallback;
}

void SetGravity(const pf::Vec3& g) {
    if (pf::PhysicsWorld* world = pf::PhysicsWorld::CurrentOrNull()) world->SetGravity(g);
}

// The ball as a free body (start path) or carried again (kinematic, a trigger).
void SetBallFree(PlayerBalls& ball, bool free) {
    if (pf::Rigidbody* body = ball.rigidbody) {
        body->SetKinematic(!free);
        body->SetUseGravity(free);
        // It slides and falls; its turn stays the steering yaw the running state gives it.
        body->SetConstraints(free ? pf::BodyConstraints::FreezeRotation : pf::BodyConstraints::None);
        if (!free) body->SetVelocity(pf::Vec3(0.f));
    }
    // Solid while free, so the road can hold it up; a trigger while carried, so it reports touches
    // without being pushed.
    if (ball.playerCollider) ball.playerCollider->SetTrigger(!free);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// The value dips to -0.6 at 0.4 before it ends at 1. With h0 = 2 the height above the target goes
// from 2 up to 3.2 and then down to 0.
pf::AnimationCurve StartShittyPath::DefaultJumpCurve() {
    return pf::AnimationCurve({{0.f, 0.f, 0.f, -3.f}, {0.4f, -0.6f, 0.f, 0.f}, {1.f, 1.f, 3.f, 0.f}});
}

void StartShittyPath::StopStatic(pf::RoutineHandle& handle) {
    if (pf::Behaviour* host = host_.Get(); host && handle.IsRunning()) host->StopRoutine(handle);
    handle = {};
}

bool StartShittyPath::HopListsMatch() const {
    return jumpPointList.size() == checkPointList.size() && effectList.size() == checkPointList.size();
}

void StartShittyPath::OnTriggerEnter(pf::Collider* other) {
    if (isTrigger || !other || !other->Owner()->CompareTag("Player Ball")) return;
    const PlayerCon* player = Player();
    // Tested before the marker is marked as used, so a touch outside a live run does not spend it.
    if (!player || player->currentState != player->runningState.get() || player->runningState->isEndGame) return;
    isTrigger = true;
    if (isEnd) OnplayerBallExit();
    else OnplayerBallEnter();
}

void StartShittyPath::OnplayerBallEnter() {
    PlayerCon* player = Player();
    if (!player) return;
    host_ = Host(this);
    if (isPingPong) {
        if (!HopListsMatch() || checkPointList.empty()) {
            // The loader refuses such maps; one made in code is run as a plain stretch.
            pf::Log::Error("StartShittyPath: " + std::to_string(checkPointList.size()) + " checkpoints, " +
                           std::to_string(jumpPointList.size()) + " landing points and " +
                           std::to_string(effectList.size()) + " effects; the hops are left out");
            return;
        }
        index = 0;
        Jump();
        MAkeHumanJumpShit();
        LiftLabel(true);
        return;
    }
    PlayerRunningState& running = *player->runningState;
    SetBallFree(*player->playerBall, true);
    running.lastVel = pf::Vec3(0.f);
    // With the default factor this is 3.69 × -9.8, about -36.2. It applies to the whole physics
    // world, so the exit has to put the plain value back.
    SetGravity({0.f, gravityMultipler * kGravity, 0.f});
    running.IsPhysicControlRelative = true;
    MAkeHumanJumpShit();
    LiftLabel(true);
    StopStatic(c);
    if (pf::Behaviour* host = host_.Get()) c = host->StartRoutine(FallWatcher(pf::Ref<PlayerCon>(player)));
}

pf::Routine StartShittyPath::FallWatcher(pf::Ref<PlayerCon> player) {
    // Copied once, so the loop reads nothing more from this component while the routine runs on
    // another host.
    const float dead = deadHeight;
    while (player) {
        if (player->playerBall->transform->LocalPosition().y < dead) {
            player->runningState->AddictionalStop(true);
            co_return;
        }
        co_await pf::NextFrame{};
    }
}

// Reached from the closing marker or from the last good hop. Both take the same steps, although a
// hopping ball was never freed.
void StartShittyPath::OnplayerBallExit() {
    PlayerCon* player = Player();
    if (!player) return;
    PlayerRunningState& running = *player->runningState;
    SetBallFree(*player->playerBall, false);
    SetGravity({0.f, kGravity, 0.f});
    running.IsPhysicControlRelative = false;
    MakeHumanJumpBack();
    LiftLabel(false);
    pf::Transform* ball = player->playerBall->transform;
    // Keeps the steered side position but clears the height and forward offset that a free ball
    // may have gained.
    ball->SetLocalPosition({ball->LocalPosition().x, 0.f, 0.f});
    StopStatic(c);
}

void StartShittyPath::StartJumping() {
    index = 0;
    Jump();
}

// Distance over run speed: a checkpoint 30 units away gives 30 / 15 = 2 seconds. With no player or
// no valid checkpoint it is 0.
float StartShittyPath::GetJumpDur() const {
    const PlayerCon* player = Player();
    if (!player || index < 0 || size_t(index) >= checkPointList.size() || !checkPointList[size_t(index)]) return 0.f;
    return glm::distance(player->playerBall->transform->Position(), checkPointList[size_t(index)]->Position()) / kRunSpeed;
}

// Tests the hop that index still points to. The last one passes without a distance test; for the
// others a missing landing point counts as a miss, and with the default threshold 1.9 units is a
// hit and 2 is not.
bool StartShittyPath::CheckPos() const {
    if (size_t(index) + 1 >= checkPointList.size()) return true;
    const PlayerCon* player = Player();
    const pf::Transform* landing = size_t(index) < jumpPointList.size() ? jumpPointList[size_t(index)] : nullptr;
    if (!player || !landing) return false;
    return glm::distance(player->playerBall->transform->Position(), landing->Position()) < deadDistThreshold;
}

void StartShittyPath::Jump() {
    PlayerCon* player = Player();
    if (!player || !player->ballHeightControl || index < 0 || size_t(index) >= checkPointList.size()) return;
    const pf::Ref<StartShittyPath> self(this);
    // The tween moves only the height node and brings it back to local zero, so it adds height
    // without moving the ball forward itself. The callback checks its reference first, since this
    // component may be gone by then.
    hop_ = pf::Tween::LocalJump(player->ballHeightControl, pf::Vec3(0.f), kJumpPower, 1, GetJumpDur())
               .SetEase(pf::Ease::Linear)
               .OnComplete([self] {
                   StartShittyPath* path = self.Get();
                   PlayerCon* p = Player();
                   if (!path || !p || p->runningState->isEndGame) return;
                   if (!path->CheckPos()) {
                       path->LoseBall(*p);
                       return;
                   }
                   const size_t i = size_t(path->index);
                   if (i < path->effectList.size() && path->effectList[i] != EffectType::None)
                       Feedback::Pop(path->effectList[i], p->playerBall->transform->Position());
                   Feedback::Sound(SoundType::Landing);
                   if (i + 1 >= path->checkPointList.size()) {
                       path->OnplayerBallExit();
                       return;
                   }
                   path->index += 1;
                   path->Jump();
               });
}

void StartShittyPath::LoseBall(PlayerCon& player) {
    SetBallFree(*player.playerBall, true);
    player.runningState->IsPhysicControlRelative = true;
    PlayerInput::isInputLock = true;
    player.runningState->AddictionalStop(false);
}

void StartShittyPath::LiftLabel(bool up) {
    const PlayerCon* player = Player();
    BallDisplayUI* label = player ? player->playerBall->ballDisplayUI : nullptr;
    if (!label) return;
    const pf::Ref<PlayerCon> ref(const_cast<PlayerCon*>(player));
    pf::Tween::Float(up ? 0.f : kLabelLift, up ? kLabelLift : 0.f, kLabelSeconds, [ref, label](float v) {
        if (!ref) return;
        label->addictiveOffset = v;
        const pf::Transform* pivot = ref->playerBall->modelPivot;
        label->UpdateOffset(pivot ? pivot->LocalScale().x : 1.f);
    }).SetTarget(label->Owner());
}

void StartShittyPath::MAkeHumanJumpShit() {
    PlayerCon* player = Player();
    if (!player || !player->human || !player->humanSubHolder) return;
    // Following is switched off before the rider is detached, so that the jump alone moves it. The
    // rider keeps its world position.
    player->runningState->IsHumanFollow = false;
    player->human->transform->SetParent(nullptr, true);
    StopStatic(c1);
    if (pf::Behaviour* host = host_.Get()) host->StartRoutine(RiderJumpOff(pf::Ref<PlayerCon>(player)));
}

// Height follows the curve over the spot, while x and z close a share k of the distance still
// left, not of the starting distance: at k = 0.5 half the remaining gap goes in that frame. The
// spot is read anew each frame because it may move.
pf::Routine StartShittyPath::RiderJumpOff(pf::Ref<PlayerCon> player) {
    const pf::AnimationCurve curve = humanJumpCurve;
    const float h0 = player->human->transform->Position().y - player->humanSubHolder->Position().y;
    float t = 0.f;
    while (t < kRiderJumpSeconds) {
        if (!player || !player->human) co_return;
        pf::Transform* rider = player->human->transform;
        const pf::Vec3 spot = player->humanSubHolder->Position();
        const pf::Vec3 at = rider->Position();
        const float k = t / kRiderJumpSeconds;
        const float v = h0 * (1.f - curve.Evaluate(k));
        rider->SetPosition({Lerp(at.x, spot.x, k), spot.y + v, Lerp(at.z, spot.z, k)});
        t += pf::Time().deltaTime;
        co_await pf::NextFrame{};
    }
    // If following is back on, the rider was handed back during the jump, and the waiting routine
    // would hold it off the ball.
    if (!player || !player->human || player->runningState->IsHumanFollow) co_return;
    if (pf::Behaviour* host = host_.Get()) c1 = host->StartRoutine(RiderOnSpot(player));
}

// Pins the rider to the spot each frame, turn included, since it has no parent to carry it.
// Stopping c1 ends this.
pf::Routine StartShittyPath::RiderOnSpot(pf::Ref<PlayerCon> player) {
    while (player && player->human) {
        player->human->transform->SetPositionAndRotation(player->humanSubHolder->Position(), player->humanSubHolder->Rotation());
        co_await pf::NextFrame{};
    }
}

void StartShittyPath::MakeHumanJumpBack() {
    // The waiting routine must end first, as it would put the rider back on the spot each frame.
    StopStatic(c1);
    PlayerCon* player = Player();
    if (!player || !player->human || !player->humanModelHolder) return;
    if (pf::Behaviour* host = host_.Get()) host->StartRoutine(RiderJumpBack(pf::Ref<PlayerCon>(player)));
    else player->runningState->IsHumanFollow = true;
}

pf::Routine StartShittyPath::RiderJumpBack(pf::Ref<PlayerCon> player) {
    const pf::AnimationCurve curve = humanJumpbackCurve;
    const float h0 = player->humanSubHolder->Position().y - player->humanModelHolder->Position().y;
    float t = 0.f;
    while (t < kRiderJumpSeconds) {
        if (!player || !player->human) co_return;
        pf::Transform* rider = player->human->transform;
        const pf::Vec3 holder = player->humanModelHolder->Position();
        // The ball may be steered off the centre, so the landing point shifts along the player's
        // right axis: a curSidePos of -2 moves it 2 units left.
        const pf::Vec3 o = player->transform->Right() * player->runningState->curSidePos;
        const pf::Vec3 at = rider->Position();
        const float k = t / kRiderJumpSeconds;
        const float v = h0 * (1.f - curve.Evaluate(k));
        rider->SetPosition({Lerp(at.x, holder.x + o.x, k), holder.y + v, Lerp(at.z, holder.z + o.z, k)});
        t += pf::Time().deltaTime;
        co_await pf::NextFrame{};
    }
    if (!player || !player->human) co_return;
    player->runningState->IsHumanFollow = true;
    pf::Transform* rider = player->human->transform;
    rider->SetParent(player->humanModelHolder, true);
    // Reparenting kept the world turn taken on the spot; this lines the rider up with its holder.
    rider->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
}
