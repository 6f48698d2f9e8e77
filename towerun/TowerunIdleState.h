#pragma once
// The Towerun home screen's state: the main idle state, nothing changed.
#include "runner/PlayerIdleState.h"

class TowerunIdleState : public PlayerIdleState {};
