#pragma once
// The match clock and its end: 30 s of clock (counted in waits of 0.02 s of game time), the
// player's rank when it runs out, one revive of 15 s for a player who is not first, the level
// index raised by a win, and the coins earned in the scene (every money change it hears).
#include "platform/core/Component.h"

class CanvasGameplaySnowbrawl;

class LevelManagerSnowbrawl : public pf::Behaviour {
public:
    static inline pf::Ref<LevelManagerSnowbrawl> Instance;
    static bool InstanceExist() { return Instance.Get() != nullptr; }

    static constexpr float kMatchSeconds = 30.f;
    static constexpr float kReviveSeconds = 15.f;
    static constexpr float kTick = 0.02f;
    static constexpr float kScreenDelay = 1.f;

    bool isPlaying = false;
    bool isRevived = false;
    float timeCounter = 0.f;
    CanvasGameplaySnowbrawl* canvasGP = nullptr;
    int EarnedMoney = 0;

    bool IsPlaying() const { return isPlaying; }
    CanvasGameplaySnowbrawl* CanvasGP();

    void StartLevel();
    void Revive();
    void EndLevel();
    void OpenEndLevelCanvas();
    void OnCollectMoney(int amount) { EarnedMoney += amount; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    pf::Routine Clock();
    void StartClock();

    pf::RoutineHandle clock_;
    int moneySubscription_ = 0;
};
