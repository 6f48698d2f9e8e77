#pragma once
// Marks an arena wall: a thrown snowball touching it drops.
#include "platform/core/Component.h"

class Border : public pf::Behaviour {};
