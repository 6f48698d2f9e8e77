#pragma once
// A bot's counter-throw: a trigger kept on its body; a snowball entering it makes the bot throw
// its own with a set probability.
#include "platform/core/Component.h"

class Bot;

class BotDefenseSystem : public pf::Behaviour {
public:
    pf::Transform* humanHolder = nullptr;
    Bot* bot = nullptr;
    float defenseSuccessPercent = 0.2f;  // 0 … 1
    int counterThrows = 0;

protected:
    void OnUpdate() override;
    void OnTriggerEnter(pf::Collider* other) override;
};
