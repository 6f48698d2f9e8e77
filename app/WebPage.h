#pragma once
// What the browser build tells its page (web/shell.html): where the saved files live and, after
// every frame, the run's summary line, which the page shows to scripts as Module.numrollStatus
// (the browser test waits on it). And what the page tells the game: that it is hidden or left.
#ifdef __EMSCRIPTEN__
#include <functional>

namespace pf {
class Engine;
}

namespace app {

// Mounted by the page on the browser's IndexedDB before the game starts.
inline constexpr const char* kPageDataFolder = "/data";

void PublishFrame(const pf::Engine& engine);

// `changed(true)` as the page is hidden or left (another tab, the phone's home screen, the tab
// closed or navigated away: no more frames come, and the page may be gone without another word),
// `changed(false)` when it shows again. Called from the page's own event, between frames. An
// empty function stops the calls.
void WatchPageVisibility(std::function<void(bool hidden)> changed);

}  // namespace app
#endif
