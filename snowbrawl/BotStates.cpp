/*
 * Decides what a bot does on each update, through three state objects that live inside the bot.
 * Idle hands over to patrol when its random time runs out; patrol walks between snow piles and
 * hands over to attack once the bot has a ball and its look-ahead ray finds another character;
 * attack ends in idle after a throw, or in patrol when the target is protected. For idle and
 * attack, EnterState must run before UpdateState, since it draws the duration and picks the
 * attack's first mode.
 */
#include "snowbrawl/BotStates.h"

#include "base/ColliderEM.h"
#include "platform/core/GameObject.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "snowbrawl/Bot.h"
#include "snowbrawl/ICharacterPart.h"
#include "snowbrawl/Snow.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

constexpr float kArrived = 0.01f;  // squared distance

// Height is ignored, so a pivot and a pile at different heights can still count as arrived. The
// result is squared, so the limit of 0.01 stands for 0.1 units.
float SquaredFlatDistance(const pf::Vec3& a, const pf::Vec3& b) {
    const pf::Vec3 d(b.x - a.x, 0.f, b.z - a.z);
    return glm::dot(d, d);
}

// Linear interpolation of two rotations, normalised (the shorter way round).
pf::Quat Lerp(const pf::Quat& from, pf::Quat to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // A quaternion and its negative are the same rotation; flipping the sign keeps the blend from
    // turning the long way round.
    if (glm::dot(from, to) < 0.f) to = -to;
    return glm::normalize(pf::Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                   from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

}  // namespace

void BotWalkTowards(Bot& bot, const pf::Vec3& target) {
    pf::Transform* pivot = bot.charPivot;
    const float dt = pf::Time().deltaTime;
    pf::Vec3 to(target.x, pivot->Position().y, target.z);
    const pf::Vec3 delta = to - pivot->Position();
    const float step = bot.MoveSpeed() * dt;
    const float len = glm::length(delta);
    // Landing on the target when the step would reach it stops overshoot: at speed 5 and 0.02 s
    // the step is 0.1, so from 0.05 away the pivot lands exactly. It also keeps a zero length out
    // of the division.
    pivot->SetPosition(len <= step ? to : pivot->Position() + delta / len * step);
    if (SquaredFlatDistance(pivot->Position(), target) > kArrived && len > 1e-5f)
        pivot->SetRotation(Lerp(pivot->Rotation(), pf::LookRotation(delta / len), bot.RotSpeed() * dt));
}

// --- idle --------------------------------------------------------------------------------------

void BotIdleState::EnterState(Bot& bot) {
    timeCounter = 0.f;
    duration = RandomRange(bot.Random(), durationMin, durationMax);
    bot.IdleAim();
}

void BotIdleState::UpdateState(Bot& bot) {
    timeCounter += pf::Time().deltaTime;
    if (timeCounter > duration) bot.SwitchState(&bot.patrolState);
}

// --- patrol ------------------------------------------------------------------------------------

void BotPatrolState::EnterState(Bot& bot) { bot.RunAnim(); }

void BotPatrolState::SearchSnow(Bot& bot) {
    snows.clear();
    pf::PhysicsWorld* world = pf::PhysicsWorld::CurrentOrNull();
    if (!world) return;
    const pf::Transform* pivot = bot.charPivot;
    // Every pile the box meets when pushed straight ahead without end. Swept along its own
    // forward axis, a box covers a longer box: one overlap query from the start to past the arena.
    constexpr float kSearchRange = 60.f;
    const pf::Vec3 forward = pivot->Forward();
    const pf::Vec3 start = pivot->Position() + forward * forwardDis;
    // Half the 60 range is added to the half depth: 0.5 + 30 = 30.5 around a centre 30 ahead, so
    // the box runs from 0.5 behind the start to 60.5 past it.
    const pf::Vec3 swept(halfBoxSize.x, halfBoxSize.y, halfBoxSize.z + kSearchRange / 2.f);
    static std::vector<pf::Collider*> found;
    found.clear();
    world->OverlapBox(start + forward * (kSearchRange / 2.f), swept, found, pivot->Rotation(), snowLm);
    for (pf::Collider* c : found)
        if (Snow* snow = Norvik::ExtensionMethod::ColliderEM::GetComponentFromCache<Snow>(c)) snows.emplace_back(snow);
}

bool BotPatrolState::SpotTarget(Bot& bot) {
    pf::PhysicsWorld* world = pf::PhysicsWorld::CurrentOrNull();
    const pf::Transform* eye = bot.RaycastPoint();
    if (!world || !eye) return false;
    // The ray starts inside the bot's own parts; those are looked past, never taken as a target.
    static std::vector<pf::RaycastHit> hits;
    world->RaycastAll(eye->Position(), eye->Forward(), pf::PhysicsWorld::kMaxQueryDistance, hits, charLm);
    for (const pf::RaycastHit& hit : hits) {
        ICharacterPart* part = CharacterPartOf(hit.collider);
        Character* who = part ? part->GetMyCharacter() : nullptr;
        if (!who || who == &bot) continue;
        bot.SetAttackTarget(who);
        return true;
    }
    return false;
}

void BotPatrolState::UpdateState(Bot& bot) {
    Snow* snow = currentSnow.Get();
    if (!snow || SquaredFlatDistance(bot.charPivot->Position(), snow->Tf()->Position()) < kArrived) {
        SearchSnow(bot);
        // With no pile ahead the update ends here, without a walk or a look for targets, and the
        // search repeats next update.
        if (snows.empty()) return;
        const int pick = std::uniform_int_distribution<int>(0, int(snows.size()) - 1)(bot.Random());
        currentSnow = snows[size_t(pick)];
        snow = currentSnow.Get();
    }
    if (snow) BotWalkTowards(bot, snow->Tf()->Position());
    if (bot.HaveBall() && SpotTarget(bot)) bot.SwitchState(&bot.attackState);
}

// --- attack ------------------------------------------------------------------------------------

void BotAttackState::EnterState(Bot& bot) {
    timeCounter = 0.f;
    chaseDuration = RandomRange(bot.Random(), durationMin, durationMax);
    const Character* target = bot.AttackTarget();
    // Equal power still chases; a missing target goes straight to the throw.
    attackSubState = target && bot.Power() >= target->Power() ? AttackSubState::Chase : AttackSubState::Shoot;
    bot.RunAnim();
}

void BotAttackState::Chase(Bot& bot) {
    Character* target = bot.AttackTarget();
    if (!target) {
        attackSubState = AttackSubState::Shoot;
        return;
    }
    BotWalkTowards(bot, target->charPivot->Position());
    // The throw chosen here happens on the next update, when UpdateState sees Shoot.
    if (bot.Power() < target->Power()) attackSubState = AttackSubState::Shoot;
    if (target->HaveProtection()) bot.SwitchState(&bot.patrolState);
}

void BotAttackState::UpdateState(Bot& bot) {
    if (attackSubState == AttackSubState::Shoot) {
        bot.ShootTheBall();
        bot.SwitchState(&bot.idleState);
        return;
    }
    Chase(bot);
    // Chase may have handed over to patrol, and then this state's timer must not go on.
    if (bot.currentState != this) return;
    timeCounter += pf::Time().deltaTime;
    if (timeCounter > chaseDuration) attackSubState = AttackSubState::Shoot;
}
