#pragma once
// The held snowball's part of a character: the trigger in front of it, the snowball it holds,
// the ball animator ("Idle" / "Spinning") and the rules of a held snowball touching another
// character (ramming).
#include "base/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "snowbrawl/ICharacterPart.h"

#include <functional>

namespace pf {
class Animator;
class SphereCollider;
}  // namespace pf
class SnowBall;

class BallHolder : public pf::Behaviour, public ICharacterPart {
public:
    pf::Transform* ballPivot = nullptr;  // where the snowball sits (this object when unset)
    Character* myCharacter = nullptr;
    pf::Template<SnowBall> snowBallTemplate;
    int ballID = -1;  // a bot's ball model, chosen once
    float moveSpeed = 0.f;
    pf::Transform* tf = nullptr;
    pf::Animator* animator = nullptr;
    pf::SphereCollider* sphereCollider = nullptr;
    SnowBall* currentSnowBall = nullptr;
    BallAnimationType currentAnimation = BallAnimationType::Idle;

    Character* MyCharacter() const { return myCharacter; }
    void CollectSnow() override;
    bool IsCanCollect() override;
    Character* GetMyCharacter() override { return myCharacter; }

    // A snowball with the equipped ball skin / with the bot's ball, and the trigger on.
    void SpawnBallPlayer();
    void SpawnBallBot();
    // Gives the held snowball to the throw: forgets it and turns the trigger off.
    SnowBall* HandOver();
    // Breaks the held snowball (if any) with a burst sized by `power`; the trigger goes off.
    void BreakBall(int power);
    void ChangeAnimation(BallAnimationType next);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEnter(pf::Collider* other) override;

private:
    void SpawnBall(int skin);
};
