#pragma once
#include "app/Flags.h"

namespace app {

// Runs the game with the options; returns the process exit code.
int RunHeadless(const Options& options);
// The window build: prints one line and returns 1 when there is no display.
int RunWindow(const Options& options);

}  // namespace app
