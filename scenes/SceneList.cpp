/*
 * Registers the scenes with the engine and holds two shared tables: builder slots per scene and
 * screen templates by id. Both live in function-local statics, made on first use, so code that
 * fills them needs no start-up order.
 */
#include "scenes/SceneList.h"

#include "data/AssetRecords.h"
#include "platform/core/Engine.h"
#include "scenes/DemoScene.h"
#include "shell/CanvasFlashScreen.h"
#include "shell/CanvasInet.h"

#include <array>

namespace scenes {

void RegisterAll(pf::Engine& engine) {
    engine.RegisterScene(kBootName, kBootPosition, BuildBoot);
    engine.RegisterScene(std::string(ToString(Scene::Game)), kGamePosition, BuildGame);
    engine.RegisterScene(kServicesName, kServicesPosition, BuildServices);
    engine.RegisterScene(std::string(ToString(Scene::Towerun)), kTowerunPosition, BuildTowerun);
    engine.RegisterScene(std::string(ToString(Scene::Snowbrawl)), kSnowbrawlPosition, BuildSnowbrawl);
    RegisterDemo(engine);
}

// The Scene value is the array index and is not checked, so it must be 0 to 2.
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

// The search keeps ids unique: a known id gets the new template in its old place.
void AddScreen(UICanvasID id, pf::Template<UICanvas> screen) {
    for (UICanvasRef& ref : ScreenList().uiCanvasRefList)
        if (ref.Id == id) {
            ref.Canvas = std::move(screen);
            return;
        }
    ScreenList().uiCanvasRefList.push_back({id, std::move(screen)});
}

}  // namespace scenes
