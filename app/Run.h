#pragma once
#include "app/Flags.h"

namespace app {

// Runs the game with the options; returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace app
