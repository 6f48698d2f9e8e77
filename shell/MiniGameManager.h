#pragma once
// The scene switcher between the three playable scenes. One persistent instance: a newer one
// replaces an older one (the newest wins) and survives scene loads. Every switch saves the record
// first, because the next scene's data manager reads it again from the store. Its loads run as
// routines on itself, so they outlive the scene they leave.
#include "platform/core/Component.h"
#include "base/Enums.h"

#include <functional>

class MiniGameManager : public pf::Behaviour {
public:
    static inline pf::Ref<MiniGameManager> Instance;

    // The scene the game is in or is switching to.
    Scene currentScene = Scene::Game;

    // Nothing when `nextScene` is the current one (not even a save). Otherwise saves, records the
    // scene, kills every tween and loads the scene of that name; runs `OnComplete` once it loaded.
    void ChangeScene(Scene nextScene, std::function<void()> OnComplete = {});
    // Saves; in Towerun or Snowbrawl also reloads that scene and runs its mode initialiser.
    void ReloadCurrentScene();
    bool IsScene(Scene scene) const { return scene == currentScene; }
    // Towerun level, locked input, its home screen and its rider.
    void InitTowerunMode();
    // The way into Towerun from the main game's screens: ChangeScene to Towerun with its initialiser.
    void OpenTowerun();
    // Nothing: the Snowbrawl scene starts itself.
    void InitSnowbrawlMode() {}

protected:
    void OnCreate() override;
};
