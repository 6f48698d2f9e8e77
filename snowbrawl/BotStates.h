#pragma once
// The bots' three states. Idle: stand and aim for a random time. Patrol: walk from snow pile to
// snow pile and look straight ahead for someone to attack while holding a snowball. Attack: ram
// the target while at least as strong, else (or once the chase time is up) throw and go idle;
// give up and patrol again as soon as the target is protected.
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <vector>

class Bot;
class Snow;

class BotBaseState {
public:
    virtual ~BotBaseState() = default;
    virtual void EnterState(Bot& bot) = 0;
    virtual void ExitState(Bot& bot) = 0;
    virtual void UpdateState(Bot& bot) = 0;
};

class BotIdleState final : public BotBaseState {
public:
    float durationMin = 0.5f, durationMax = 1.f;
    float timeCounter = 0.f;
    float duration = 0.f;

    void EnterState(Bot& bot) override;
    void ExitState(Bot&) override {}
    void UpdateState(Bot& bot) override;
};

class BotPatrolState final : public BotBaseState {
public:
    float forwardDis = 2.f;
    uint32_t snowLm = 0;
    uint32_t charLm = 0;
    pf::Vec3 halfBoxSize{3.f, 1.f, 0.5f};
    pf::Quat look{1.f, 0.f, 0.f, 0.f};
    pf::Ref<Snow> currentSnow;
    std::vector<pf::Ref<Snow>> snows;

    void EnterState(Bot& bot) override;
    void ExitState(Bot&) override {}
    void UpdateState(Bot& bot) override;

private:
    void SearchSnow(Bot& bot);
    // The first character part on the look-ahead ray that is not the bot's own.
    bool SpotTarget(Bot& bot);
};

enum class AttackSubState { Shoot = 0, Chase = 1 };

class BotAttackState final : public BotBaseState {
public:
    float durationMin = 1.f, durationMax = 2.f;
    float timeCounter = 0.f;
    float chaseDuration = 0.f;
    pf::Quat look{1.f, 0.f, 0.f, 0.f};
    AttackSubState attackSubState = AttackSubState::Shoot;

    void EnterState(Bot& bot) override;
    void ExitState(Bot&) override {}
    void UpdateState(Bot& bot) override;

private:
    void Chase(Bot& bot);
};

// Moves the pivot straight towards `target` and, while not there, turns it towards it.
void BotWalkTowards(Bot& bot, const pf::Vec3& target);
