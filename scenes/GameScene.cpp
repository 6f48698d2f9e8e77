// The main scene "Game" (list position 1) and the managers every playable scene shares.
#include "scenes/SceneList.h"

#include "scenes/GameSystems.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace scenes {
namespace {

void Fill(const std::function<void()>& slot) {
    if (slot) slot();
}

}  // namespace

void BuildSceneManagers(Scene scene) {
    // The holder comes first: the screen manager (and later the audio manager, camera rig and
    // effect pool) copy its records when they are created.
    auto* holder = pf::GameObject::Create("AssetHolder")->AddComponent<AssetHolder>();
    holder->uiRefSO = &ScreenList();
    if (GameSystems* systems = GameSystems::Current()) holder->gameConfigSO = &systems->Config();

    pf::GameObject::Create("GameManager")->AddComponent<GameManager>()->currentScene = scene;
    pf::GameObject::Create("DataManager")->AddComponent<DataManager>();

    pf::GameObject* uiRoot = pf::GameObject::Create("UIManager");
    pf::GameObject* canvases = pf::GameObject::Create("Canvases", uiRoot->GetTransform());
    uiRoot->AddComponent<UIManager>()->UICanvasParentTrans = canvases;

    // The slot builders may read the registered managers (the holder above all) while they build,
    // so the managers' creation hooks run now rather than at the end of the scene build.
    pf::Engine& engine = pf::Engine::Current();
    engine.EndBuild();
    engine.BeginBuild();

    const SceneSlots& slots = Slots(scene);
    Fill(slots.audioManager);
    Fill(slots.effectPool);
    Fill(slots.cameraCon);
    Fill(slots.levelManager);
    Fill(slots.playerCon);
    Fill(slots.breakBlockBuilder);
    Fill(slots.extras);
}

void BuildGame() { BuildSceneManagers(Scene::Game); }

}  // namespace scenes
