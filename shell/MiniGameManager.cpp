/*
 * Moves the game between scenes in a fixed sequence: save, note the target, kill tweens, load,
 * then run the mode's set-up as the load's callback. That set-up reaches the level and the rider
 * through GameHooks, so none of a mode's own classes are needed here.
 */
#include "shell/MiniGameManager.h"

#include "data/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "shell/GameHooks.h"
#include "base/ScheduleUtils.h"
#include "shell/UIManager.h"

#include <string>

namespace {

void SaveRecord() {
    if (DataManager* data = DataManager::Ins()) data->SaveData();
    else pf::Log::Error("MiniGameManager: no DataManager to save the record");
}

}  // namespace

void MiniGameManager::OnCreate() {
    MiniGameManager* older = Instance.Get();
    // The whole older object goes, not only its component; Instance is pointed at this one right
    // after.
    if (older && older != this) pf::Destroy(older->Owner());
    Instance = this;
    pf::SurviveLoads(Owner());
}

void MiniGameManager::ChangeScene(Scene nextScene, std::function<void()> OnComplete) {
    if (nextScene == currentScene) return;
    SaveRecord();
    // Set before the load has finished, so a second request for the same scene meanwhile returns
    // at the check above.
    currentScene = nextScene;
    pf::Tween::KillAll();
    Norvik::Utilities::ScheduleUtils::LoadSceneThenDoTask(this, std::string(ToString(nextScene)), std::move(OnComplete));
}

void MiniGameManager::ReloadCurrentScene() {
    SaveRecord();
    std::function<void()> init;
    switch (currentScene) {
    case Scene::Towerun: init = [this] { InitTowerunMode(); }; break;
    case Scene::Snowbrawl: init = [this] { InitSnowbrawlMode(); }; break;
    case Scene::Game: return;  // the main scene reloads through GameManager.ReloadLevel
    }
    pf::Tween::KillAll();
    // Loads directly because ChangeScene would return at once for the current scene.
    Norvik::Utilities::ScheduleUtils::LoadSceneThenDoTask(this, std::string(ToString(currentScene)), std::move(init));
}

void MiniGameManager::OpenTowerun() {
    // The callback runs after the load, so it holds a Ref and checks it again then.
    ChangeScene(Scene::Towerun, [self = pf::Ref<MiniGameManager>(this)] {
        if (MiniGameManager* m = self.Get()) m->InitTowerunMode();
    });
}

void MiniGameManager::InitTowerunMode() {
    GameHooks::Call(GameHooks::initTowerunLevel);
    GameHooks::Call(GameHooks::setPlayerInputLock, true);
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::HomeTowerun);
    GameHooks::Call(GameHooks::playerInitTowerun);
}
