#include "platform/store/PersistFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// FS.syncfs(false) copies every mounted IndexedDB folder back to the browser's database. The page
// sees `running` while any write is under way and counts finished ones in Module.numrollSaved.
EM_JS(void, numroll_write_files, (int now), {
    var s = Module.numrollSync || (Module.numrollSync = {running: false, again: false});
    var write = function() {
        s.inFlight = (s.inFlight || 0) + 1;
        s.running = true;
        FS.syncfs(false, function(err) {
            s.inFlight -= 1;
            if (err) console.warn("numroll: saving to the browser's storage failed: " + err);
            if (s.inFlight > 0) return;
            if (s.again) {
                s.again = false;
                write();
                return;
            }
            s.running = false;
            if (!err) Module.numrollSaved = (Module.numrollSaved || 0) + 1;
        });
    };
    if (now) {
        // A write under way may never end (the page is going): this one starts at once and carries
        // everything written so far.
        s.again = false;
        write();
    } else if (s.running) {
        s.again = true;
    } else {
        write();
    }
});
#endif

namespace pf {

void PersistFiles() {
#ifdef __EMSCRIPTEN__
    numroll_write_files(0);
#endif
}

void PersistFilesNow() {
#ifdef __EMSCRIPTEN__
    numroll_write_files(1);
#endif
}

}  // namespace pf
