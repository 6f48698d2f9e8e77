#pragma once
// Makes the files written so far last. On the desktop they already do (the store syncs its
// commits itself). In the browser the data folder is an in-memory copy of the page's IndexedDB
// folder: this starts writing the copy back (one write at a time; a call during one queues one
// more) and the page counts finished writes in Module.numrollSaved.
namespace pf {

void PersistFiles();
// The same, but started at once even while a write is under way: for when the page is being hidden
// or closed, and a queued write might never start.
void PersistFilesNow();

}  // namespace pf
