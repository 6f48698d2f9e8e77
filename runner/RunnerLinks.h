#pragma once
// Where the runner reaches code that sits above it: the gameplay HUD (screens), the app-open ad
// controller, the analytics wrapper and the remote flags (monetization). Their owners fill these
// in when they start up; an empty hook is skipped and an empty query answers its default, so a run
// plays without them (tests, tools, and builds where those layers are not linked in yet).
#include <functional>
#include <string>
#include <string_view>

class MapInstance;
class UICanvas;

namespace RunnerLinks {

// --- gameplay HUD (the screen of UICanvasID GamePlay) --------------------------------------
inline std::function<void(UICanvas* gamePlay)> disableOnRunning;                 // CanvasGameplay.DisableOnRunning
inline std::function<void(UICanvas* gamePlay, float fill)> updatePowerValueNoSmooth;  // CanvasGameplay.UpdatePowerValueNoSmooth

// --- app-open ads ---------------------------------------------------------------------------
inline std::function<void()> dropShowAOA;  // AppOpenAdsManager.DropShowAOA

// --- analytics wrapper ----------------------------------------------------------------------
inline std::function<void(const std::string& level)> level_start;
inline std::function<void(const std::string& label)> level_check_point_start;
inline std::function<void(const std::string& level, std::string_view charSkin, std::string_view ballSkin)> g_game_start;
inline std::function<void(const std::string& level, int failCount)> level_fail;
inline std::function<void(const std::string& level, const std::string& status, const std::string& duration,
                          std::string_view charSkin, std::string_view ballSkin)>
    g_game_end;
// The end of a won level (the bonus state sends them).
inline std::function<void(const std::string& level, int playTime)> level_complete;  // whole seconds
inline std::function<void(const std::string& label)> level_check_point_end;
inline std::function<void(const std::string& level)> player_reach_end;
// Attribution: "af_level_achieved" with "af_level" = the level number.
inline std::function<void(const std::string& level)> af_level_achieved;

// --- the level's ending (endings/: the break-block wall builder and NewEnding) ----------------
// The level manager has the ending's objects built through these when it loads a map.
inline std::function<void(bool shown)> showBezierBase;       // BreakBlockBuilder.baseBeizerPathObject
inline std::function<void(MapInstance& map)> buildKickBallEnding;
inline std::function<void(MapInstance& map)> buildEnemyBallEnding;
inline std::function<void(MapInstance& map, int rows)> buildBreakBlockEnding;
inline std::function<void()> retrieveBreakBlocks;            // BreakBlockBuilder.RetrieveBlock

// --- remote flags (defaults: the remote configuration's own defaults) ---------------------------
inline std::function<bool()> isSpeedUpOnRoad;                  // Is_Speed_Up_On_Road, false
inline std::function<int()> speedUpOnRunningLevelThreshold;    // Speed_up_on_running_level_threshold, 0
inline std::function<bool()> isPermanentSpeedUp;               // IS_Permanent_Speed_Up, false
inline std::function<bool()> isSlowDownOnBumper;               // Is_SlowDown_On_Bumper, false

template <class Fn, class... Args>
void Call(const Fn& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
template <class T>
T Ask(const std::function<T()>& query, T fallback) {
    return query ? query() : fallback;
}

}  // namespace RunnerLinks
