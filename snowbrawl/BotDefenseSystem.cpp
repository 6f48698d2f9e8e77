/*
 * Keeps the trigger on the body it guards and answers an entering snowball with a chance-based
 * throw.
 */
#include "snowbrawl/BotDefenseSystem.h"

#include "base/ColliderEM.h"
#include "platform/core/GameObject.h"
#include "snowbrawl/Bot.h"
#include "snowbrawl/SnowBall.h"

void BotDefenseSystem::OnUpdate() {
    if (humanHolder) GetTransform()->SetPosition(humanHolder->Position());
}

void BotDefenseSystem::OnTriggerEnter(pf::Collider* other) {
    if (!bot || !Norvik::ExtensionMethod::ColliderEM::GetComponentFromCache<SnowBall>(other)) return;
    // The roll comes first, so it uses up a random number even without a ball.
    if (std::uniform_real_distribution<float>(0.f, 1.f)(bot->Random()) < defenseSuccessPercent && bot->HaveBall()) {
        bot->ShootTheBall();
        ++counterThrows;
    }
}
