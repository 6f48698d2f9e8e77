#pragma once
// Every scene of the game, registered with its name and list position, and what a program needs
// beside its backend to run them.
#include "platform/core/Template.h"
#include "base/Enums.h"

#include <functional>
#include <string>

namespace pf {
class Engine;
}  // namespace pf
class UICanvas;
struct TowerunContent;
struct SnowbrawlContent;
struct UIRefSO;

namespace scenes {

void RegisterAll(pf::Engine& engine);

// List positions. The boot scene is what a plain start opens; it loads the service scene beside
// itself and then the main scene in place of both.
constexpr int kBootPosition = 0;
constexpr int kGamePosition = 1;
constexpr int kServicesPosition = 2;
constexpr int kTowerunPosition = 3;
constexpr int kSnowbrawlPosition = 4;
inline constexpr const char* kBootName = "Boot";
inline constexpr const char* kServicesName = "Services";

// The scene builders (the playable scenes are named after their Scene value).
void BuildBoot();
void BuildServices();
void BuildGame();
void BuildTowerun();
void BuildSnowbrawl();
// The Towerun scene's screens, level hook and slots, over content that outlives them.
void FillTowerunSlots(TowerunContent& content);
// The Snowbrawl screens and the arena builder of its scene, over content that outlives them.
void InstallSnowbrawl(const SnowbrawlContent& content);

// What every playable scene holds first: the asset holder (its records), the game, data and
// screen managers, then the scene's slots (below).
void BuildSceneManagers(Scene scene);

// Builders that other game code hands to a playable scene: each runs, when set, after the
// scene's own managers (asset holder, game, data and screen managers) are made and registered.
struct SceneSlots {
    std::function<void()> audioManager;
    std::function<void()> effectPool;       // main scene
    std::function<void()> cameraCon;        // camera rig (main scene) or camera manager
    std::function<void()> levelManager;
    std::function<void()> playerCon;
    std::function<void()> breakBlockBuilder;  // main scene
    std::function<void()> extras;           // anything else of the scene
};
SceneSlots& Slots(Scene scene);

// The screens every playable scene's screen manager can make; a screen adds its template here
// (a second template for an id replaces the first).
UIRefSO& ScreenList();
void AddScreen(UICanvasID id, pf::Template<UICanvas> screen);


}  // namespace scenes
