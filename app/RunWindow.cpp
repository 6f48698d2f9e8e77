#include "app/DataFolder.h"
#include "app/Run.h"

#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"
#include "scenes/SceneList.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace app {
namespace {

// The per-user folder SDL names for this game (e.g. ~/.local/share/numroll/).
std::string UserDataFolder() {
    char* path = SDL_GetPrefPath("numroll", "numroll");
    if (!path) return {};
    std::string out = path;
    SDL_free(path);
    return out;
}

// Objects go while the systems they talk to still exist.
void DestroyEverything(pf::Engine& engine) {
    std::vector<pf::Ref<pf::GameObject>> roots;
    for (pf::GameObject* go : engine.Objects())
        if (go && !go->GetTransform()->Parent()) roots.emplace_back(go);
    for (auto& r : roots)
        if (pf::GameObject* go = r.Get()) engine.DestroyImmediate(go);
}

}  // namespace

int RunWindow(const Options& options) {
    pf::Engine engine;
    pf::SdlBackend window(engine);
    pf::WindowOptions wo;
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    switch (window.Open(wo)) {
    case pf::WindowOpen::Ok: break;
    case pf::WindowOpen::NoDisplay:
        std::fprintf(stderr, "%s\n", pf::SdlBackend::kNoDisplayMessage);
        return 1;
    case pf::WindowOpen::Failed:
        std::fprintf(stderr, "numroll: %s\n", window.LastError().c_str());
        return 1;
    }

    const std::string dataPath = options.dataDir.empty() ? UserDataFolder() : options.dataDir;
    DataFolder data(dataPath, /*temporary=*/dataPath.empty());
    if (!data.Ok()) return 1;
    pf::App::SetDataPath(data.Path());
    if (options.offline) pf::App::SetReachabilityProvider([] { return pf::Reachability::NotReachable; });

    scenes::GameSystems systems(engine, data.Path());  // the settings store, tweens, physics
    // Order matters: input (the backend's) → UI → render (draws what the UI submitted) → audio.
    pf::UiSystem ui;
    engine.AddSystem(&ui);
    pf::RenderSystem render(pf::RenderBackendKind::GL);
    engine.AddSystem(&render);
    pf::AudioSystem audio(pf::AudioBackendKind::Sdl);
    engine.AddSystem(&audio);

    scenes::RegisterAll(engine);
    if (!options.scene.empty() && !engine.FindScene(options.scene)) {
        std::fprintf(stderr, "numroll: no scene named '%s'\n", options.scene.c_str());
        return 2;
    }
    if (options.scene.empty()) engine.LoadScene(scenes::kBootPosition);
    else engine.LoadScene(options.scene);
    engine.ProcessSceneLoads();

    if (!options.screenshot.empty()) window.ScreenshotAfter(options.screenshot, options.screenshotAfter);
    if (options.frames) window.StopAfterFrames(*options.frames);
    const int code = window.Run();
    DestroyEverything(engine);
    return code;
}

}  // namespace app
