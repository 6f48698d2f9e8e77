#pragma once
// The game manager as the host of timed work of plain services (the audio service's waits, the
// scheduled destruction of effects): it lives until the scene reloads, so those waits are not cut
// short by whatever asked for them.
#include "shell/GameManager.h"

// The live game manager, or null (none registered, or being destroyed).
inline GameManager* GameManagerHost() { return GameManager::HasLiveInstance() ? GameManager::Ins() : nullptr; }
