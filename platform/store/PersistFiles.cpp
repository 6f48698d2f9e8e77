#include "platform/store/PersistFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// FS.syncfs(false) copies every mounted IndexedDB folder back to the browser's database.
EM_JS(void, numroll_persist_files, (), {
    var s = Module.numrollSync || (Module.numrollSync = {running: false, again: false});
    if (s.running) {
        s.again = true;
        return;
    }
    s.running = true;
    var write = function() {
        FS.syncfs(false, function(err) {
            if (err) console.warn("numroll: saving to the browser's storage failed: " + err);
            if (s.again) {
                s.again = false;
                write();
                return;
            }
            s.running = false;
            if (!err) Module.numrollSaved = (Module.numrollSaved || 0) + 1;
        });
    };
    write();
});
#endif

namespace pf {

void PersistFiles() {
#ifdef __EMSCRIPTEN__
    numroll_persist_files();
#endif
}

}  // namespace pf
