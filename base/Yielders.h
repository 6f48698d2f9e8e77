#pragma once
// Scaled-time waits cached per distinct duration, so repeated delays allocate nothing once warm.
// The waits are immutable and used on the main thread only, which is what makes sharing them safe.
#include "platform/core/Routine.h"

class Yielders {
public:
    Yielders() = delete;

    // The cached wait of `seconds` scaled seconds, made on the first request (NaN counts as 0).
    static const pf::WaitSeconds& Get(float seconds);
    static size_t CachedCount();
};
