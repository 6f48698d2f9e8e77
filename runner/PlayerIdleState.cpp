/*
 * Leaves the player untouched on entry, each frame and on exit.
 */
#include "runner/PlayerIdleState.h"

void PlayerIdleState::EnterState(PlayerCon&) {}
void PlayerIdleState::UpdateState(PlayerCon&) {}
void PlayerIdleState::ExitState(PlayerCon&) {}
