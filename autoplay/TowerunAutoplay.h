#pragma once
// The autoplay bot of the Towerun mini-game. It goes in the way a player does (from the main game
// through the scene switcher's Towerun entry), then plays level after level through the pointer
// and the real screens: it taps the home screen's start button, steers the rider by dragging
// along the best way through the level (TowerunRoute), and, when the run ends, taps "No thanks"
// on the end screen or "Retry" on the lose screen, which reload the scene for the next attempt.
// One line per level; after the last it asks the program to quit. It survives scene loads.
#include "autoplay/LanePlanner.h"
#include "autoplay/ScreenTapper.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "towerun/levels/TowerunRoute.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pf {
class Button;
}
class PlayerCon;
class Towerun;

struct TowerunAutoplayResult {
    int level = 0;          // towerun_LevelIndex the attempt played
    bool reachedEnd = false;
    int stack = 0;          // balls under the rider when the run ended
    int earned = 0;         // coins the run counted (paid only when it reached the end)
    uint64_t frames = 0;    // from the start tap to the end of the run
};

class TowerunAutoplay : public pf::Behaviour {
public:
    static constexpr uint64_t kMaxFramesPerLevel = 60 * 60 * 3;  // a run stuck this long counts as lost
    static constexpr float kPointerY = 400.f;

    int levelsToPlay = 1;
    bool quitWhenDone = true;
    std::function<void(const TowerunAutoplayResult&)> onLevel;  // default: prints the line
    std::vector<TowerunAutoplayResult> results;

    bool Done() const { return int(results.size()) >= levelsToPlay; }
    // level=<n> result=<end|lose> stack=<balls> earned=<coins> frames=<f>
    static std::string Line(const TowerunAutoplayResult& result);
    static TowerunAutoplay* Create(int levels);

protected:
    void OnLateUpdate() override;

private:
    enum class Phase { Entering, Home, Running, Ending, Leaving, Done };
    void Enter();
    void TapStart();
    void Steer(PlayerCon& player);
    void EndRun(bool reachedEnd);
    void TapButton(pf::Button* button);
    void ReleasePointer();

    Phase phase_ = Phase::Entering;
    int waitFrames_ = 0;
    bool entered_ = false;
    TowerunRoute route_;
    TrackCursor cursor_;  // where the rider is along the level's road
    TowerunAutoplayResult current_;
    uint64_t startFrame_ = 0;
    bool pressed_ = false;
    float pointerX_ = 0.f;
    ScreenTapper tapper_;  // the player's taps on the screens
    pf::Ref<Towerun> lastRider_;  // the rider of the run that ended; a new one means a new scene
};
