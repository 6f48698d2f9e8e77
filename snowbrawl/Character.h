#pragma once
// Every fighter of the arena, the player and each bot: a rider model walking behind the snowball
// it holds. Holding a snowball and touching snow grows it; a thrown or rammed hit knocks the
// other down (or breaks its snowball) and scores a point. A knocked-down character loses its
// snowball and power, is pushed 4 units away, lies down for 2 s and is protected for 5 s.
//
// Hierarchy (built by the arena): the pivot (this object, a kinematic body) → charTf (the model
// root) → humanHolderTf (body trigger, the rider model) and ballPivot (scaled with power) → the
// ball holder (held-ball trigger, the snowball).
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"

#include <string>

namespace pf {
class WorldText;
}
class BallHolder;
class HumanHolder;
class Human;
class CanvasGameplaySnowbrawl;

class Character : public pf::Behaviour {
public:
    static constexpr float KNOCKBACK_DISTANCE = 4.f;
    static constexpr float kArenaLimit = 8.5f;       // a push never leaves ±8.5 on x and z
    static constexpr float kDownSeconds = 2.f;
    static constexpr float kProtectionSeconds = 5.f;
    static constexpr int kSlowestPower = 20;         // from here on: two thirds of the base speed
    static constexpr int kLargestLookPower = 19;

    float duration = 0.5f;  // of the push
    float moveSpeed = 5.f, rotSpeed = 8.f;
    std::string charName;
    pf::WorldText* nameTmp = nullptr;
    pf::Transform* charTf = nullptr;
    pf::Transform* charPivot = nullptr;
    pf::Transform* humanHolderTf = nullptr;
    pf::Transform* ballPivot = nullptr;
    pf::GameObject* protectionObj = nullptr;
    BallHolder* ballHolder = nullptr;
    HumanHolder* humanHolder = nullptr;
    int id = 0;
    int score = 0;
    int power = 0;
    bool isFall = false;
    bool haveBall = false;
    bool haveProtection = false;
    pf::Quat lookRot{1.f, 0.f, 0.f, 0.f};
    Human* human = nullptr;
    CanvasGameplaySnowbrawl* canvasGP = nullptr;
    int knockDownCount = 0;  // times knocked down or broken this match

    const std::string& Name() const { return charName; }
    void SetName(const std::string& name);
    int Score() const { return score; }
    int Power() const { return power; }
    // Sets the power and the look of the held snowball (power 20 and more keep the 19 look).
    void SetPower(int value);
    bool IsFall() const { return isFall; }
    bool HaveBall() const { return haveBall; }
    bool HaveProtection() const { return haveProtection; }
    void SetHaveProtection(bool on);
    float MoveSpeedBase() const { return moveSpeed; }
    float MoveSpeed() const { return moveSpeed * SpeedFactor(); }
    float RotSpeed() const { return rotSpeed * SpeedFactor(); }

    virtual void SetScore(int value);
    virtual void Init(int characterId);
    virtual void HumanDown(Character* other);
    virtual void SnowBallBroken(Character* other);
    virtual void SpawnMoney() {}
    virtual void StandUp();
    virtual void CollectSnow();
    virtual void ScoreAPoint() { SetScore(score + 1); }
    virtual void SpawnBall() = 0;
    virtual void ShootTheBall();

    virtual bool IsPlayerCharacter() const { return false; }

    // Plays a model animation ("Idle", "Run", "DownUp").
    void PlayModel(const std::string& animation);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    float SpeedFactor() const;
    // Knock-down steps shared by a hit body and a broken snowball; `push` is horizontal.
    void FallDown(Character* attacker, pf::Vec3 push);

    pf::TweenHandle pushTween_;
    pf::RoutineHandle standUpTask_, protectionTask_;
};
