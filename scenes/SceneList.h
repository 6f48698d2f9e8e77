#pragma once
// Every scene of the game, registered with its name and list position.
namespace pf { class Engine; }

namespace scenes {

void RegisterAll(pf::Engine& engine);
// The scene a plain start opens (list position 0).
constexpr int kBootPosition = 0;

}  // namespace scenes
