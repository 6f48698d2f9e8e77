/*
 * Plays a model's animations by trigger and replays the ball's jumps and falls on the rider after
 * `delayTime`. OnCreate finds the animator; OnStart measures the rider's offset and, for a default
 * model, the lag. The two delayed methods schedule callbacks that move the player's
 * `humanHeightControl`, not this model, and share `HumanHeightOffset` with the running state.
 */
#include "runner/Human.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "runner/AnimatorCalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerRunningState.h"
#include "base/Enums.h"
#include "shell/GameManagerHost.h"
#include "base/Timer.h"

#include <glm/geometric.hpp>

namespace {

// Delayed copies run on the game manager, which outlives a replaced rider model.
pf::Behaviour* DelayHost(pf::Behaviour* self) {
    pf::Behaviour* host = GameManagerHost();
    return host ? host : self;
}

}  // namespace

void Human::OnCreate() {
    if (!rootObject) rootObject = Owner();
    if (!transform) transform = GetTransform();
    if (!anim) anim = AnimatorCalls::Find(Owner());
    if (isSetDefault) PlayAnim("Idle");
}

void Human::OnStart() {
    if (pf::Engine::Current().ActiveSceneName() == ToString(Scene::Snowbrawl)) return;
    PlayerCon* player = PlayerCon::Ins();
    if (!player || !player->humanModelHolder || !player->transform) return;
    rootOffset = player->humanModelHolder->Position() - player->transform->Position();
    if (isSetDefault) CalculateDelayTime();
}

void Human::CalculateDelayTime() {
    PlayerCon* player = PlayerCon::Ins();
    if (!player || !player->humanHolder || !player->transform || !player->runningState) return;
    const float speed = player->runningState->moveForwardSpeed;
    // A standing player has no usable lag: dividing by 0 is avoided and the old value stays.
    // Otherwise a distance of 3 at speed 6 gives 0.5 s.
    if (speed <= 0.f) return;
    delayTime = glm::distance(player->humanHolder->Position(), player->transform->Position()) / speed;
}

void Human::PlayAnim(const std::string& name) {
    if (name == curAnim) return;
    // A trigger the animator has not used yet would otherwise fire later, on top of the new one.
    if (!curAnim.empty()) AnimatorCalls::ResetTrigger(anim, curAnim);
    curAnim = name;
    AnimatorCalls::SetTrigger(anim, name);
}

void Human::MakeHumanDelayJump(float destHeight, float jumpForce, float jumpTime) {
    // With a jump time of 1.2 and a lag of 0.5 the duration is 1.2 - 0.72 × 0.5 = 0.84 s: the
    // rider starts 0.5 s after the ball but lands only 0.14 s after it.
    const float duration = jumpTime - kJumpShortening * delayTime;
    // Captures values only and looks the player up again when it fires, since this model may be
    // replaced during the delay.
    Timer::Schedule(DelayHost(this), delayTime, [destHeight, jumpForce, duration] {
        PlayerCon* player = PlayerCon::Ins();
        if (!player || !player->humanHeightControl) return;
        pf::Transform* control = player->humanHeightControl;
        pf::Tween::LocalJump(control, {0.f, destHeight, 0.f}, jumpForce, 1, duration)
            .SetEase(pf::Ease::Linear)
            .OnUpdate([control] {
                const PlayerCon* p = PlayerCon::Ins();
                if (!p || !p->runningState) return;
                control->Translate(-control->Up() * p->runningState->HumanHeightOffset, true);
            });
    });
}

void Human::MakeHumanDelayFall(float fallTime, float fallHeight) {
    PlayerCon* player = PlayerCon::Ins();
    // Cleared at once, not after the lag; the fall below then adds whatever the running state has
    // set since.
    if (player && player->runningState) player->runningState->HumanHeightOffset = 0.f;
    Timer::Schedule(DelayHost(this), delayTime, [fallTime, fallHeight] {
        PlayerCon* p = PlayerCon::Ins();
        if (!p || !p->humanHeightControl) return;
        pf::Transform* control = p->humanHeightControl;
        // Read when the fall starts, so it continues from the height the rider has by then.
        // `fallHeight` is signed: from 2 with -2 the rider ends at 0, and InQuad has it at 1.5 at
        // half time.
        const float y = control->LocalPosition().y;
        pf::Tween::Float(y, y + fallHeight, fallTime, [control](float v) {
            const PlayerCon* c = PlayerCon::Ins();
            const float offset = c && c->runningState ? c->runningState->HumanHeightOffset : 0.f;
            control->SetLocalPosition({0.f, offset + v, 0.f});
        })
            .SetEase(pf::Ease::InQuad)
            .SetTarget(control->Owner());
    });
}
