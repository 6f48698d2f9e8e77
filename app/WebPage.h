#pragma once
// What the browser build tells its page (web/shell.html): where the saved files live and, after
// every frame, the run's summary line, which the page shows to scripts as Module.numrollStatus
// (the browser test waits on it).
#ifdef __EMSCRIPTEN__
namespace pf {
class Engine;
}

namespace app {

// Mounted by the page on the browser's IndexedDB before the game starts.
inline constexpr const char* kPageDataFolder = "/data";

void PublishFrame(const pf::Engine& engine);

}  // namespace app
#endif
