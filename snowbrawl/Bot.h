#pragma once
// A computer-controlled fighter: a Character run by three states (idle, patrol, attack) on the
// match's seeded generator, so a match replays the same for a seed. Taking one down as the player
// pays 15 coins and shows the kill banner.
#include "snowbrawl/BotStates.h"
#include "snowbrawl/Character.h"

#include <random>

class Bot : public Character {
public:
    static constexpr int kTakedownCoins = 15;

    pf::Transform* raycastPoint = nullptr;
    pf::Transform* moneyTf = nullptr;
    pf::GameObject* indicatorObj = nullptr;
    pf::Vec4 color{1.f};
    BotIdleState idleState;
    BotPatrolState patrolState;
    BotAttackState attackState;
    BotBaseState* currentState = nullptr;
    pf::Ref<Character> attackTarget;

    pf::Transform* RaycastPoint() const { return raycastPoint; }
    Character* AttackTarget() const { return attackTarget.Get(); }
    void SetAttackTarget(Character* target) { attackTarget = target; }

    void SwitchState(BotBaseState* next);
    void ActiveIndicator(bool show);
    void IdleAim();
    void RunAnim();
    void WhoKillWho(Character* player);

    void Init(int characterId) override;
    void HumanDown(Character* other) override;
    void SnowBallBroken(Character* other) override;
    void SpawnMoney() override;
    void StandUp() override;
    void SpawnBall() override;

    // The match's generator (the scene's own, or a local one outside a match).
    std::mt19937& Random();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::mt19937 localRandom_{1u};
};

// Uniform in [min, max] from the match's generator.
float RandomRange(std::mt19937& random, float min, float max);
