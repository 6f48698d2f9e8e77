#pragma once
// The body's part of a character: the trigger around the rider model, the model itself and its
// animation speed, which follows the character's walking speed.
#include "base/Enums.h"
#include "platform/core/Component.h"
#include "snowbrawl/ICharacterPart.h"

#include <random>

namespace pf {
class Animator;
}

class HumanHolder : public pf::Behaviour, public ICharacterPart {
public:
    static constexpr float kModelScale = 1.4f;  // the riders read small from the arena camera

    Character* myCharacter = nullptr;
    float moveSpeed = 0.f;
    pf::Transform* tf = nullptr;
    pf::Animator* humanAnimator = nullptr;
    int HumanId = 0;  // ItemId of the model (the kill banner's icons)

    void CollectSnow() override;
    bool IsCanCollect() override;
    Character* GetMyCharacter() override { return myCharacter; }

    // The saved rider / a random one, created under this holder.
    void SpawnHumanPlayer();
    void SpawnHumanBot(std::mt19937& random);
    // Destroys the current model (the player changing riders).
    void RemoveHuman();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void SpawnHuman(int itemId);
};
