#pragma once
// What both backends do between opening and the first frame: the device's connectivity, the
// game's systems and content, the scene list and the first scene.
#include "app/Flags.h"
#include "scenes/GameSystems.h"

#include <memory>
#include <string>

namespace pf {
class Engine;
}

namespace app {

// Sets the data folder and connectivity, makes the game's systems and loads the first scene.
// Returns null (after printing one line) when start-up cannot go on; `exitCode` says how to exit.
std::unique_ptr<scenes::GameSystems> StartGame(pf::Engine& engine, const Options& options, const std::string& dataPath,
                                               scenes::Device device, int& exitCode);

}  // namespace app
