#pragma once
// Where the game manager and the scene switcher reach code built beside or above them (audio,
// camera rig, player controller, level managers, break-block builder, gameplay screen, ad
// facade, analytics, remote flags). That code fills these in when it starts up; an empty hook is
// skipped and an empty query answers its default, so the shell runs on its own (boot, scene
// switches, pause, screens) before the rest is linked in.
#include "base/Enums.h"

#include <functional>
#include <utility>

class UICanvas;

namespace GameHooks {

// --- queries ---------------------------------------------------------------------------------
// The player controller's current state is its running state (default false).
inline std::function<bool()> isPlayerRunning;
// Remote flags Is_One_Shot_Obstacle and Is_App_Review (both default false).
inline std::function<bool()> isOneShotObstacleFlag;
inline std::function<bool()> isAppReviewFlag;
// AdsManager.IsMediationInitialize: the boot screen holds the main scene back until it is true
// (default true: with no ad facade there is nothing to wait for).
inline std::function<bool()> isMediationInitialize;

// --- analytics -------------------------------------------------------------------------------
inline std::function<void()> sendStartLoading;              // start_loading
inline std::function<void(float duration)> sendEndLoading;  // end_loading

// --- main scene ------------------------------------------------------------------------------
inline std::function<void()> loadMap;                          // LevelManager.LoadMap
inline std::function<void()> calculateEndgame;                 // the level manager's money update
inline std::function<void()> clearBreakBlockSpawnEffect;       // BreakBlockBuilder.IsSpawnEffect = false
inline std::function<void(bool locked)> setPlayerInputLock;    // PlayerInput.isInputLock
inline std::function<void(UICanvas* gamePlay)> disableGameplayOnHome;  // CanvasGameplay.DisableOnHome
inline std::function<void()> deactivateEnemyTrigger;           // PlayerCon.triggerEnemy off
// Camera rig: SetCamImmediately(CamStartPos), SetCamFollow(false), Reset.
inline std::function<void()> resetCameraForHome;
inline std::function<void(bool change)> changeBackground;      // CameraCon.ChangeBackground
// The music track of a scene start (AudioManager.PlayMusic).
inline std::function<void(MusicType music)> playMusic;

// --- Towerun ---------------------------------------------------------------------------------
inline std::function<void()> initTowerunLevel;     // LevelManagerTowerun.Init + SpawnCurrentLevel
inline std::function<void()> playerInitTowerun;    // PlayerCon.OnInitTowerun

// --- Snowbrawl -------------------------------------------------------------------------------
// Player.ChangeHuman: the character shops' exit in the Snowbrawl scene rebuilds the fighter.
inline std::function<void()> changeSnowbrawlHuman;

// Calls a hook when it is set.
template <class Fn, class... Args>
void Call(const Fn& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
// Asks a query, or gives `fallback` when it is not set.
inline bool Ask(const std::function<bool()>& query, bool fallback) { return query ? query() : fallback; }

}  // namespace GameHooks
