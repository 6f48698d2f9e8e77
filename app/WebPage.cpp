#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"

#include "app/Run.h"

#include <emscripten/emscripten.h>

#include <string>

EM_JS(void, numroll_publish_status, (const char* line), { Module.numrollStatus = UTF8ToString(line); });

namespace app {

void PublishFrame(const pf::Engine& engine) { numroll_publish_status(SummaryLine(engine).c_str()); }

}  // namespace app
#endif
