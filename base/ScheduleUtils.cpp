#include "base/ScheduleUtils.h"

#include "platform/core/Engine.h"
#include "base/Yielders.h"

#include <memory>

namespace Norvik::Utilities {
namespace {

bool CanHost(const pf::Behaviour* host) { return host && host->Owner() && host->Owner()->ActiveInHierarchy(); }

pf::Routine Delay(float delay, ScheduleUtils::Task task) {
    co_await Yielders::Get(delay);
    if (task) task();
}

// Tests completion in the frame the load starts and then once per frame.
pf::Routine WaitForLoad(std::shared_ptr<pf::AsyncLoad> load, ScheduleUtils::Task task) {
    if (!load) co_return;  // the engine has logged the unknown scene
    while (!load->isDone) co_await pf::NextFrame{};
    if (task) task();
}

}  // namespace

pf::RoutineHandle ScheduleUtils::DelayThenDoTask(pf::Behaviour* host, float delay, Task task) {
    if (!CanHost(host)) return {};
    return host->StartRoutine(Delay(delay, std::move(task)));
}

pf::RoutineHandle ScheduleUtils::LoadSceneThenDoTask(pf::Behaviour* host, const std::string& sceneName, Task task) {
    if (!CanHost(host)) return {};
    return host->StartRoutine(WaitForLoad(pf::Engine::Current().LoadScene(sceneName, pf::LoadMode::Single),
                                          std::move(task)));
}

}  // namespace Norvik::Utilities
