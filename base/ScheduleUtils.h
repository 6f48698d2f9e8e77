#pragma once
// Delay-then-run and load-a-scene-then-run helpers. Unlike Timer they need the host active in the
// hierarchy (its own flag and all its parents'), otherwise nothing starts.
#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace Norvik::Utilities {

class ScheduleUtils {
public:
    ScheduleUtils() = delete;

    using Task = std::function<void()>;

    // After `delay` seconds of scaled time, runs the task if it is set.
    static pf::RoutineHandle DelayThenDoTask(pf::Behaviour* host, float delay, Task task);
    // Loads the named scene as the only scene; once the load reports completion, runs the task if
    // it is set. The host must survive the load for the task to run.
    static pf::RoutineHandle LoadSceneThenDoTask(pf::Behaviour* host, const std::string& sceneName, Task task);
};

}  // namespace Norvik::Utilities
