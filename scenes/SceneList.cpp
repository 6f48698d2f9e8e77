#include "scenes/SceneList.h"

#include "data/AssetRecords.h"
#include "data/Prefs.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "scenes/DemoScene.h"
#include "shell/CanvasFlashScreen.h"
#include "shell/CanvasInet.h"

#include <array>
#include <filesystem>
#include <vector>

namespace scenes {

void RegisterAll(pf::Engine& engine) {
    engine.RegisterScene(kBootName, kBootPosition, BuildBoot);
    engine.RegisterScene(std::string(ToString(Scene::Game)), kGamePosition, BuildGame);
    engine.RegisterScene(kServicesName, kServicesPosition, BuildServices);
    engine.RegisterScene(std::string(ToString(Scene::Towerun)), kTowerunPosition, BuildTowerun);
    engine.RegisterScene(std::string(ToString(Scene::Snowbrawl)), kSnowbrawlPosition, BuildSnowbrawl);
    RegisterDemo(engine);
}

SceneSlots& Slots(Scene scene) {
    static std::array<SceneSlots, 3> slots;
    return slots[size_t(scene)];
}

UIRefSO& ScreenList() {
    static UIRefSO list = [] {
        UIRefSO l;
        l.uiCanvasRefList.push_back({UICanvasID::FlashScreen, CanvasFlashScreen::Template});
        l.uiCanvasRefList.push_back({UICanvasID::Inet, CanvasInet::Template});
        return l;
    }();
    return list;
}

void AddScreen(UICanvasID id, pf::Template<UICanvas> screen) {
    for (UICanvasRef& ref : ScreenList().uiCanvasRefList)
        if (ref.Id == id) {
            ref.Canvas = std::move(screen);
            return;
        }
    ScreenList().uiCanvasRefList.push_back({id, std::move(screen)});
}

GameSystems::GameSystems(pf::Engine& engine, const std::string& dataFolder) : engine_(engine) {
    prefs_ = std::make_unique<Prefs>(pf::Store::Open((std::filesystem::path(dataFolder) / kStoreFile).string()));
    tweens_ = std::make_unique<pf::TweenSystem>();
    engine.AddSystem(tweens_.get());
    physics_ = std::make_unique<pf::PhysicsWorld>();
    engine.AddSystem(physics_.get());
}

GameSystems::~GameSystems() {
    std::vector<pf::Ref<pf::GameObject>> roots;
    for (pf::GameObject* go : engine_.Objects())
        if (go && !go->GetTransform()->Parent()) roots.emplace_back(go);
    for (auto& root : roots)
        if (pf::GameObject* go = root.Get()) engine_.DestroyImmediate(go);
}

}  // namespace scenes
