/*
 * StartLevel and Revive set the remaining time and start the Clock routine, which feeds the
 * gameplay screen and calls EndLevel at zero. EndLevel stops play, reads the rank and, after a
 * delay, opens either the revive screen or the end screen. The money subscription is separate from
 * the clock and lasts from OnStart to OnDisable.
 */
#include "snowbrawl/LevelManagerSnowbrawl.h"

#include "base/Timer.h"
#include "data/DataManager.h"
#include "platform/core/Log.h"
#include "shell/UIManager.h"
#include "snowbrawl/CanvasEndGameSnowbrawl.h"
#include "snowbrawl/CanvasGameplaySnowbrawl.h"
#include "snowbrawl/GameManagerSnowbrawl.h"

void LevelManagerSnowbrawl::OnCreate() {
    if (Instance.Get() && Instance.Get() != this) pf::Log::Error("Error: There are 2 instances of LevelManagerSnowbrawl");
    Instance = this;
}

void LevelManagerSnowbrawl::OnDestroy() {
    // A later instance takes the pointer over in OnCreate, so an older one being destroyed must
    // not clear it.
    if (Instance.Get() == this) Instance = pf::Ref<LevelManagerSnowbrawl>();
}

void LevelManagerSnowbrawl::OnStart() {
    if (DataManager* data = DataManager::Ins()) {
        const pf::Ref<LevelManagerSnowbrawl> self(this);
        // The callback keeps a Ref and checks it, so a money change after this object is gone does
        // nothing.
        moneySubscription_ = data->OnMoneyChange.Add([self](int amount) {
            if (LevelManagerSnowbrawl* level = self.Get()) level->OnCollectMoney(amount);
        });
    }
}

void LevelManagerSnowbrawl::OnDisable() {
    if (moneySubscription_ == 0) return;
    if (DataManager* data = DataManager::Ins()) data->OnMoneyChange.Remove(moneySubscription_);
    moneySubscription_ = 0;
}

CanvasGameplaySnowbrawl* LevelManagerSnowbrawl::CanvasGP() {
    if (!canvasGP)
        if (UIManager* ui = UIManager::Ins()) canvasGP = ui->GetUICanvas<CanvasGameplaySnowbrawl>(UICanvasID::GameplaySnowbrawl);
    return canvasGP;
}

pf::Routine LevelManagerSnowbrawl::Clock() {
    while (true) {
        if (CanvasGameplaySnowbrawl* screen = CanvasGP()) screen->SetClock(timeCounter);
        // Tested after the display is updated, so the screen also gets the final value. A match of
        // 30 s takes about 1500 ticks.
        if (!(timeCounter > 0.f)) {
            EndLevel();
            co_return;
        }
        timeCounter -= kTick;
        co_await pf::WaitSeconds(kTick);
    }
}

void LevelManagerSnowbrawl::StartClock() {
    // Two running clocks would both subtract from timeCounter and time would pass twice as fast.
    StopRoutine(clock_);
    clock_ = StartRoutine(Clock());
}

void LevelManagerSnowbrawl::StartLevel() {
    isPlaying = true;
    isRevived = false;
    CanvasGP();
    timeCounter = kMatchSeconds;
    StartClock();
}

void LevelManagerSnowbrawl::Revive() {
    isPlaying = true;
    isRevived = true;
    timeCounter = kReviveSeconds;
    StartClock();
}

void LevelManagerSnowbrawl::EndLevel() {
    isPlaying = false;
    if (GameManagerSnowbrawl* game = GameManagerSnowbrawl::Ins.Get()) game->DisableIndicator();
    CanvasGameplaySnowbrawl* screen = CanvasGP();
    const int rank = screen ? screen->GetPlayerRank() : 0;
    const pf::Ref<LevelManagerSnowbrawl> self(this);
    // Rank 0 is first place. A player at rank 1 is offered the revive at the first end; after
    // Revive has set isRevived, the same rank goes straight to the end screen, without raising the
    // level index.
    if (rank == 0 || isRevived) {
        if (rank == 0)
            if (DataManager* data = DataManager::Ins()) ++data->gameData.snowbrawl_LevelIndex;
        Timer::Schedule(this, kScreenDelay, [self] {
            if (LevelManagerSnowbrawl* level = self.Get()) level->OpenEndLevelCanvas();
        });
        return;
    }
    Timer::Schedule(this, kScreenDelay, [] {
        if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::ReviveSnowbrawl);
    });
}

void LevelManagerSnowbrawl::OpenEndLevelCanvas() {
    CanvasGameplaySnowbrawl* screen = CanvasGP();
    const int rank = screen ? screen->GetPlayerRank() : 0;
    const int score = screen ? screen->GetPlayerScore() : 0;
    UIManager* ui = UIManager::Ins();
    if (auto* end = ui ? ui->OpenUI<CanvasEndGameSnowbrawl>(UICanvasID::EndGameSnowbrawl) : nullptr) end->Setup(rank, score);
}
