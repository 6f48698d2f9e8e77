#include "scenes/SceneList.h"

#include "platform/core/Engine.h"

namespace scenes {

void RegisterAll(pf::Engine& engine) {
    // Until the game's own scenes exist the boot position holds an empty scene.
    engine.RegisterScene("Empty", kBootPosition, [] {});
}

}  // namespace scenes
