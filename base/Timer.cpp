/*
 * Runs a task once after a delay, as a routine on a host object. Schedule and SchedulePro record
 * the host, check it and start a coroutine. ScheduleSupreme goes through SchedulePro with the
 * registered GameManager as host.
 */
#include "base/Timer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "base/SingleTons.h"
#include "base/Yielders.h"

#include <cmath>

// Only the registration is read here, which needs no definition of the manager.
class GameManager;

namespace {

// Both parameters are taken by value, so they live in the coroutine frame across the wait, after
// the scheduling call has returned.
pf::Routine AfterScaled(float delay, Timer::Task task) {
    co_await Yielders::Get(delay);
    if (task) task();
}

pf::Routine AfterReal(float delay, Timer::Task task) {
    co_await pf::WaitRealSeconds(std::isnan(delay) ? 0.f : delay);  // NaN would never be reached
    if (task) task();
}

bool CanHost(const pf::Behaviour* host) { return host && host->Owner() && host->Owner()->ActiveSelf(); }

}  // namespace

pf::RoutineHandle Timer::Schedule(pf::Behaviour* host, float delay, Task task) {
    // Recorded before the check, so a refused call also replaces the previous host.
    behaviour = host;
    if (!CanHost(host)) return {};
    return host->StartRoutine(AfterScaled(delay, std::move(task)));
}

pf::RoutineHandle Timer::SchedulePro(pf::Behaviour* host, float delay, Task task) {
    behaviour = host;
    if (!CanHost(host)) return {};
    return host->StartRoutine(AfterReal(delay, std::move(task)));
}

pf::RoutineHandle Timer::ScheduleSupreme(float delay, Task task) {
    if (!SingleTons<GameManager>::HasLiveInstance()) {
        pf::Log::Error("Error: no GameManager to host a delayed task");
        return {};
    }
    return SchedulePro(SingleTons<GameManager>::ins.Get(), delay, std::move(task));
}
