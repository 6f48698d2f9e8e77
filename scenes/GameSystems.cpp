#include "scenes/GameSystems.h"

#include "data/GameConfigSO.h"
#include "monetization/MonetizationHooks.h"
#include "monetization/ServicesConfig.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Consent.h"
#include "platform/services/GeoLocation.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceLoop.h"
#include "data/Prefs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "scenes/MainScreens.h"
#include "scenes/SceneList.h"
#include "endings/EndingRig.h"
#include "endings/PopTextDisplayer.h"
#include "runner/BallDisplayUI.h"
#include "scenes/EndingHud.h"
#include "runner/LevelRig.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerRig.h"
#include "runner/maps/PlayableMaps.h"
#include "runner/models/ModelBuilders.h"
#include "shell/CameraCon.h"
#include "shell/ShellContent.h"
#include "shell/ShellRig.h"
#include "towerun/TowerunContent.h"
#include "snowbrawl/SnowbrawlContent.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace scenes {
namespace {
GameSystems* g_current = nullptr;
constexpr float kPopTextClearance = 1.15f;  // 0.9-high label pulsing to 1.36×, 0.9-high pop texts

// The pop texts of the ball's score changes start above its score label and move with it as the
// ball grows: half the label at the top of its pulse, half a pop text and a small gap.
void AttachPopTexts(PlayerCon& player) {
    PlayerBalls* ball = player.playerBall;
    if (!ball || ball->popTextDisplayer) return;
    const BallDisplayUI* label = ball->ballDisplayUI;
    // (The rig is still being built: the label's own fields are filled when it is created.)
    pf::Transform* parent = !label ? ball->GetTransform() : label->transform ? label->transform : label->GetTransform();
    pf::GameObject* go = pf::GameObject::Create("PopTextDisplayer", parent);
    go->GetTransform()->SetLocalPosition(pf::Vec3(0.f, label ? kPopTextClearance : 1.6f, 0.f));
    const pf::Ref<PopTextDisplayer> displayer(go->AddComponent<PopTextDisplayer>());
    ball->popTextDisplayer = [displayer](int change) {
        if (PopTextDisplayer* d = displayer.Get()) d->Pop(change);
    };
}

constexpr Scene kPlayable[] = {Scene::Game, Scene::Towerun, Scene::Snowbrawl};
}  // namespace

std::string DefaultContentDir() {
    if (const char* env = std::getenv("NUMROLL_CONTENT"); env && *env) return env;
    return NUMROLL_CONTENT_DIR;
}

void PrefetchContent(const std::string& contentDir) {
    PrefetchPlayableMaps(std::filesystem::path(contentDir) / LevelContent::kLevelsDir);
}

GameSystems::GameSystems(pf::Engine& engine, const std::string& dataFolder, Device device,
                         const std::string& contentDir)
    : engine_(engine) {
    namespace fs = std::filesystem;
    prefs_ = std::make_unique<Prefs>(pf::Store::Open((fs::path(dataFolder) / kStoreFile).string()));

    config_ = std::make_unique<GameConfigSO>();
    shell_ = std::make_unique<ShellContent>();
    levels_ = std::make_unique<LevelContent>();
    towerun_ = std::make_unique<TowerunContent>();
    snowbrawl_ = std::make_unique<SnowbrawlContent>();
    std::string error;
    if (!config_->LoadFile((fs::path(contentDir) / kConfigFile).string(), error) || !shell_->Load(contentDir, error) ||
        !levels_->Load(contentDir, error) || !towerun_->Load(contentDir, error) ||
        !snowbrawl_->LoadFile((fs::path(contentDir) / SnowbrawlContent::kFile).string(), error))
        error_ = error;
    ServicesConfig& services = ServicesConfig::Current();
    services = ServicesConfig{};
    if (error_.empty() && !services.LoadFile((fs::path(contentDir) / ServicesConfig::kFile).string(), error))
        error_ = error;
    services.Apply(dataFolder);

    // The services' answers land first in the frame, before anything reads their state.
    servicePump_ = std::make_unique<pf::ServicePump>();
    engine.AddSystem(servicePump_.get());

    // Registration order is frame order within each phase: the UI routes the pointer after the
    // backend latched it, and submits its quads before the renderer draws them.
    ui_ = std::make_unique<pf::UiSystem>();
    engine.AddSystem(ui_.get());
    tweens_ = std::make_unique<pf::TweenSystem>();
    engine.AddSystem(tweens_.get());
    physics_ = std::make_unique<pf::PhysicsWorld>();
    engine.AddSystem(physics_.get());
    const bool window = device == Device::Window;
    // The window's first frame does not wait for the sound device.
    audio_ = window ? std::make_unique<pf::AudioSystem>(pf::AudioBackendKind::Sdl, pf::AudioOpen::InBackground)
                    : std::make_unique<pf::AudioSystem>(pf::AudioBackendKind::Null);
    engine.AddSystem(audio_.get());
    if (window) {
        render_ = std::make_unique<pf::RenderSystem>(pf::RenderBackendKind::GL);
        engine.AddSystem(render_.get());
    }

    g_current = this;
    if (Ok()) FillSlots();
}

// What an editor would have placed in each scene, built from this object's content.
void GameSystems::FillSlots() {
    InstallShellHooks();
    InstallMonetizationHooks();
    InstallModelBuilders(*config_);
    AddMainScreens();
    EndingRig::Install(*config_);
    LinkEndingsToHud();
    ShellContent* shell = shell_.get();
    LevelContent* levels = levels_.get();
    for (Scene scene : kPlayable) Slots(scene).audioManager = [shell] { BuildAudioManager(*shell); };
    SceneSlots& game = Slots(Scene::Game);
    game.effectPool = [shell] { BuildEffectPool(*shell); };
    // The rig is built before the player and handed to it once the player exists, still inside the
    // scene build: the game manager's first-frame set-up of the home view finds them joined.
    auto rig = std::make_shared<pf::Ref<CameraCon>>();
    game.cameraCon = [shell, rig] { *rig = BuildCameraRig(*shell, nullptr); };
    game.levelManager = [levels] { BuildLevelManager(*levels); };
    game.playerCon = [rig] {
        if (PlayerCon* player = CreatePlayerRig()) {
            if (CameraCon* camera = rig->Get()) AttachCameraRig(*camera, player->GetTransform());
            AttachPopTexts(*player);
            EndingRig::InstallBonusState(*player);
        }
    };
    game.breakBlockBuilder = [] { EndingRig::BuildSceneObjects(); };
    FillTowerunSlots(*towerun_);
    InstallSnowbrawl(*snowbrawl_);
}

GameSystems::~GameSystems() {
    std::vector<pf::Ref<pf::GameObject>> roots;
    for (pf::GameObject* go : engine_.Objects())
        if (go && !go->GetTransform()->Parent()) roots.emplace_back(go);
    for (auto& root : roots)
        if (pf::GameObject* go = root.Get()) engine_.DestroyImmediate(go);
    // The services' pending answers and pages go with the objects they would reach.
    pf::RemoteConfig::Reset();
    pf::GeoLocation::Reset();
    pf::AdNetwork::Reset();
    pf::Consent::Reset();
    pf::ServiceLoop::Clear();
    // The slots hold builders over this object's content.
    for (Scene scene : kPlayable) Slots(scene) = SceneSlots{};
    if (g_current == this) g_current = nullptr;
}

GameSystems* GameSystems::Current() { return g_current; }

}  // namespace scenes
