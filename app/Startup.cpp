#include "app/Startup.h"

#include "app/ScreenOpener.h"
#include "autoplay/AutoplayDirector.h"
#include "base/EnumString.h"
#include "monetization/ServicesConfig.h"
#include "autoplay/TowerunAutoplay.h"
#include "autoplay/SnowbrawlAutoplay.h"
#include "platform/core/Application.h"
#include "screens/MKTCheatCanvas.h"
#include "platform/core/Engine.h"
#include "scenes/SceneList.h"
#include "shell/MiniGameManager.h"

#include <cstdio>

namespace app {
namespace {

bool IsPlayable(const std::string& scene) {
    return scene == ToString(Scene::Game) || scene == ToString(Scene::Towerun) || scene == ToString(Scene::Snowbrawl);
}

// The QA flags over the services' settings file.
void ApplyServiceFlags(const Options& options, const std::string& dataPath) {
    ServicesOverrides o;
    o.fillRate = options.adFill;
    if (options.adFailLoad) o.failLoads = true;
    if (options.adFailDisplay) o.failDisplays = true;
    o.adSeconds = options.adSeconds;
    if (!options.consentError.empty()) o.consentError = options.consentError;
    if (options.consentForm) o.consentForm = true;
    if (!options.remoteConfig.empty()) o.remoteConfig = options.remoteConfig;
    o.remoteTimeout = options.remoteTimeout;
    if (!options.geoUrl.empty()) o.geolocationUrl = options.geoUrl;
    if (options.regionScreen) o.regionScreen = true;
    if (options.debugAnalytics) o.debugAnalytics = true;
    ServicesConfig& config = ServicesConfig::Current();
    o.ApplyTo(config);
    config.Apply(dataPath);
}

}  // namespace

std::unique_ptr<scenes::GameSystems> StartGame(pf::Engine& engine, const Options& options, const std::string& dataPath,
                                               scenes::Device device, int& exitCode) {
    const bool towerun = options.mode == "towerun";
    if (options.autoplay && options.mode != "main" && !towerun && options.mode != "snowbrawl") {
        std::fprintf(stderr, "numroll: --autoplay plays main, towerun and snowbrawl only (got --mode %s)\n", options.mode.c_str());
        exitCode = 2;
        return nullptr;
    }
    pf::App::SetDataPath(dataPath);
    if (options.offline) pf::App::SetReachabilityProvider([] { return pf::Reachability::NotReachable; });

    auto systems = std::make_unique<scenes::GameSystems>(engine, dataPath, device);
    if (!systems->Ok()) {
        std::fprintf(stderr, "numroll: %s\n", systems->Error().c_str());
        exitCode = 1;
        return nullptr;
    }
    ApplyServiceFlags(options, dataPath);
    scenes::RegisterAll(engine);
    if (!options.scene.empty() && !engine.FindScene(options.scene)) {
        std::fprintf(stderr, "numroll: no scene named '%s'\n", options.scene.c_str());
        exitCode = 2;
        return nullptr;
    }
    if (options.autoplay && options.mode == "snowbrawl") {
        // The persistent services first, then the arena through the scene switcher, as the
        // mini-game select screen would; its reloads bring the next match.
        engine.LoadScene(scenes::kServicesPosition);
        engine.ProcessSceneLoads();
        if (MiniGameManager* switcher = MiniGameManager::Instance.Get()) switcher->ChangeScene(Scene::Snowbrawl);
        SnowbrawlAutoplay::Create(*options.autoplay);
        exitCode = 0;
        return systems;
    }
    // The bot starts in the main scene rather than behind the boot bar.
    const std::string first = !options.scene.empty() ? options.scene : options.autoplay ? "Game" : "";
    if (first.empty()) {
        engine.LoadScene(scenes::kBootPosition);
    } else {
        // A playable scene opened directly still has the services the boot scenes would have made.
        if (IsPlayable(first)) {
            engine.LoadScene(scenes::kServicesPosition, pf::LoadMode::Additive);
            engine.ProcessSceneLoads();
        }
        // Towerun is entered from the main game through the switcher, which runs its initialiser.
        engine.LoadScene(first == ToString(Scene::Towerun) ? std::string(ToString(Scene::Game)) : first);
    }
    engine.ProcessSceneLoads();
    if (first == ToString(Scene::Towerun))
        if (MiniGameManager* switcher = MiniGameManager::Instance.Get()) switcher->OpenTowerun();
    MKTCheatCanvas::Create();
    // The Towerun bot enters the mini-game from the main game, as a player does.
    if (options.autoplay && towerun) TowerunAutoplay::Create(*options.autoplay);
    else if (options.autoplay) AutoplayDirector::Create(*options.autoplay);
    if (options.open == "Cheat") ScreenOpener::Create(UICanvasID::Home)->cheatPanel = true;
    else if (!options.open.empty()) ScreenOpener::Create(*ParseEnum<UICanvasID>(options.open));
    exitCode = 0;
    return systems;
}

}  // namespace app
