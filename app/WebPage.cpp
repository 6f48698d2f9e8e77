#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"

#include "app/Run.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

EM_JS(void, numroll_publish_status, (const char* line), { Module.numrollStatus = UTF8ToString(line); });

// visibilitychange covers a tab put in the background; pagehide and beforeunload come first when
// the tab is closed or navigated away, and pagehide also when the page goes into the back-forward
// cache (pageshow brings it back).
EM_JS(void, numroll_watch_page, (), {
    if (Module.numrollWatchingPage) return;
    Module.numrollWatchingPage = true;
    var tell = function(hidden) { Module["_numroll_page_visibility"](hidden ? 1 : 0); };
    document.addEventListener("visibilitychange", function() { tell(document.visibilityState === "hidden"); });
    window.addEventListener("pagehide", function() { tell(true); });
    window.addEventListener("beforeunload", function() { tell(true); });
    window.addEventListener("pageshow", function(e) {
        if (e.persisted && document.visibilityState !== "hidden") tell(false);
    });
});

namespace {

std::function<void(bool)>& PageVisibility() {
    static std::function<void(bool)> changed;
    return changed;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void numroll_page_visibility(int hidden) {
    if (const auto& changed = PageVisibility()) changed(hidden != 0);
}

namespace app {

void PublishFrame(const pf::Engine& engine) { numroll_publish_status(SummaryLine(engine).c_str()); }

void WatchPageVisibility(std::function<void(bool hidden)> changed) {
    PageVisibility() = std::move(changed);
    numroll_watch_page();
}

}  // namespace app
#endif
