#pragma once
// Delayed tasks. A task is a routine hosted on a scene object: it dies with its host (destroyed
// or deactivated) and never runs then. Screens that reload the scene therefore schedule on the
// game manager, which lives until the reload.
#include "platform/core/Component.h"

#include <functional>

class Timer {
public:
    Timer() = delete;

    using Task = std::function<void()>;

    // Host of the last scheduling call (empty once that host is gone).
    static inline pf::Ref<pf::Behaviour> behaviour;

    // After `delay` seconds of scaled time (frozen while the time scale is 0). Returns the
    // routine's handle, or an empty handle when the host is missing or its own active flag is off.
    static pf::RoutineHandle Schedule(pf::Behaviour* host, float delay, Task task);
    // The same in real time: runs while the game is paused too.
    static pf::RoutineHandle SchedulePro(pf::Behaviour* host, float delay, Task task);
    // SchedulePro hosted on the current game manager; logs an error when there is none.
    static pf::RoutineHandle ScheduleSupreme(float delay, Task task);
};
