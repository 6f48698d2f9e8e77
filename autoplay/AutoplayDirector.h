#pragma once
// The autoplay bot: plays main-mode levels one after another as a player would. When a level's
// scene is up (the controller idle on the home screen) it taps the home screen's start area, then
// steers every frame by dragging the pointer towards the side position the look-ahead picks
// (LanePlanner), through the ending too. When the level is over it plays through the screens that
// follow by tapping their buttons (ScreenTapper): the end-of-level screen (taking its rewarded
// offer every other level) and the new-ball popup, or the lose screen's retry; those screens pay,
// advance the record and reload the scene. Once the next scene is up it reports the level, with
// the money then held. After the last level it asks the program to quit. It lives on an object
// that survives the reloads.
#include "autoplay/LanePlanner.h"
#include "autoplay/ScreenTapper.h"
#include "autoplay/SectionPlanner.h"
#include "platform/core/Component.h"
#include "base/Enums.h"
#include "runner/LoseCause.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MapInstance;

class PlayerBonusState;
class PlayerCon;

struct AutoplayResult {
    int level = 0;         // the saved level index the attempt played
    int map = 0;           // its map index
    EndLevelType ending = EndLevelType::Original;
    bool reachedEnd = false;
    LoseCause cause = LoseCause::None;  // of a lost level; None for one that ran out of time
    int score = 0;         // the ball's score when the run ended
    uint64_t frames = 0;   // from the start press to the end of the run
    int earned = 0;        // the level's EarnedMoney when its ending finished
    int money = -1;        // the saved money once the level's screens were left (-1: not known)
};

class AutoplayDirector : public pf::Behaviour {
public:
    static constexpr uint64_t kMaxFramesPerLevel = 60 * 60 * 5;  // a run stuck this long counts as lost
    static constexpr float kPointerY = 400.f;                    // below every HUD element

    int levelsToPlay = 1;  // raising it after the last level goes on with the next
    bool quitWhenDone = true;
    // Called for every finished level; the default prints the level's line on stdout.
    std::function<void(const AutoplayResult&)> onLevel;
    std::vector<AutoplayResult> results;

    bool Done() const { return int(results.size()) >= levelsToPlay; }
    // The line printed for a level: level=<n> map=<index> ending=<kind> result=<end|lose> score=<s>
    // frames=<f> earned=<money>; a loss adds its cause after the result:
    // result=lose cause=<zero|obstacle|enemy|fall|timeout>; money=<balance> closes the line once
    // the money held after the level's screens is known.
    static std::string Line(const AutoplayResult& result);
    // A director on its own object that survives scene loads.
    static AutoplayDirector* Create(int levels);

protected:
    void OnLateUpdate() override;

private:
    enum class Phase { Waiting, Running, Screens, Done };
    // Levels whose rewarded offers the bot takes (the others it skips).
    static bool TakesOffers(int level) { return level % 2 == 1; }
    void TryStart(PlayerCon& player);
    void Steer(PlayerCon& player);
    // The enemy balls near `here`, placed along the track from the run's place.
    void FindEnemies(const MapInstance& map, const pf::Vec3& here);
    // Once the run hands over to the ending: steers where the ending asks for it, and finishes
    // the level when the end-of-level screen is due.
    void PlayEnding(PlayerCon& player, const PlayerBonusState& bonus);
    // Moves the finger by `delta` side units (pressing first, re-gripping at the screen's edge).
    void DragBy(float delta);
    void Finish(PlayerCon& player, bool reachedEnd);
    // After the run: taps through the screens until they reload the scene, then reports.
    void PlayScreens(PlayerCon* player);
    void Report();
    void ReleasePointer();

    Phase phase_ = Phase::Waiting;
    pf::Ref<PlayerCon> player_;
    int idleFrames_ = 0;
    LanePlanner planner_;
    SectionPlanner sections_;
    pf::Ref<const MapInstance> plannedMap_;  // the map the plans were made for
    int plannedStartScore_ = 0;
    TrackCursor startCursor_;  // the plans' cursor before its first step
    TrackCursor cursor_;
    std::vector<MovingThing> enemies_;
    AutoplayResult current_;
    uint64_t startFrame_ = 0;
    uint64_t endFrame_ = 0;
    float lane_ = 0.f;
    bool pressed_ = false;
    bool inEnding_ = false;
    float pointerX_ = 0.f;
    ScreenTapper tapper_;
};
