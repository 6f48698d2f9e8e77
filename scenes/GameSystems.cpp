#include "scenes/GameSystems.h"

#include "data/GameConfigSO.h"
#include "data/Prefs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "scenes/SceneList.h"
#include "shell/ShellContent.h"
#include "shell/ShellRig.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace scenes {
namespace {
GameSystems* g_current = nullptr;
}  // namespace

std::string DefaultContentDir() {
    if (const char* env = std::getenv("NUMROLL_CONTENT"); env && *env) return env;
    return NUMROLL_CONTENT_DIR;
}

GameSystems::GameSystems(pf::Engine& engine, const std::string& dataFolder, Device device,
                         const std::string& contentDir)
    : engine_(engine) {
    namespace fs = std::filesystem;
    prefs_ = std::make_unique<Prefs>(pf::Store::Open((fs::path(dataFolder) / kStoreFile).string()));

    config_ = std::make_unique<GameConfigSO>();
    shell_ = std::make_unique<ShellContent>();
    std::string error;
    if (!config_->LoadFile((fs::path(contentDir) / kConfigFile).string(), error)) error_ = error;
    else if (!shell_->Load(contentDir, error)) error_ = error;

    // Registration order is frame order within each phase: the UI routes the pointer after the
    // backend latched it, and submits its quads before the renderer draws them.
    ui_ = std::make_unique<pf::UiSystem>();
    engine.AddSystem(ui_.get());
    tweens_ = std::make_unique<pf::TweenSystem>();
    engine.AddSystem(tweens_.get());
    physics_ = std::make_unique<pf::PhysicsWorld>();
    engine.AddSystem(physics_.get());
    const bool window = device == Device::Window;
    audio_ = std::make_unique<pf::AudioSystem>(window ? pf::AudioBackendKind::Sdl : pf::AudioBackendKind::Null);
    engine.AddSystem(audio_.get());
    if (window) {
        render_ = std::make_unique<pf::RenderSystem>(pf::RenderBackendKind::GL);
        engine.AddSystem(render_.get());
    }

    g_current = this;
    if (Ok()) FillShellSlots();
}

void GameSystems::FillShellSlots() {
    InstallShellHooks();
    ShellContent* shell = shell_.get();
    for (Scene scene : {Scene::Game, Scene::Towerun, Scene::Snowbrawl})
        Slots(scene).audioManager = [shell] { BuildAudioManager(*shell); };
    Slots(Scene::Game).effectPool = [shell] { BuildEffectPool(*shell); };
    Slots(Scene::Game).cameraCon = [shell] { BuildCameraRig(*shell, nullptr); };
}

GameSystems::~GameSystems() {
    std::vector<pf::Ref<pf::GameObject>> roots;
    for (pf::GameObject* go : engine_.Objects())
        if (go && !go->GetTransform()->Parent()) roots.emplace_back(go);
    for (auto& root : roots)
        if (pf::GameObject* go = root.Get()) engine_.DestroyImmediate(go);
    // The slots hold builders over this object's content.
    for (Scene scene : {Scene::Game, Scene::Towerun, Scene::Snowbrawl}) {
        Slots(scene).audioManager = nullptr;
        Slots(scene).effectPool = nullptr;
        Slots(scene).cameraCon = nullptr;
    }
    if (g_current == this) g_current = nullptr;
}

GameSystems* GameSystems::Current() { return g_current; }

}  // namespace scenes
