#pragma once
// The "demo" scene: a showcase of the renderer and the window (sky, fog, light, a textured ball
// rolling along a road with a trail and its number floating above it, gates, particle bursts).
namespace pf { class Engine; }

namespace scenes {

constexpr int kDemoPosition = 100;
// The same world without the UI on top ("demo-world"): what window tests and captures look at.
constexpr int kDemoWorldPosition = 101;

void RegisterDemo(pf::Engine& engine);
void BuildDemo();

// The demo's UI (panel, texts, buttons). This default builds nothing; scenes/DemoUi.cpp
// provides the real one, which the linker prefers over this weak default.
void BuildDemoUi();

}  // namespace scenes
