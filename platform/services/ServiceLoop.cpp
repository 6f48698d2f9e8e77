#include "platform/services/ServiceLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace pf::ServiceLoop {
namespace {

struct Timed {
    std::uint64_t id;
    double at;
    Task task;
    bool wall = false;  // `at` is on the wall clock
};

std::vector<Timed> g_timed;
std::uint64_t g_nextId = 1;
std::mutex g_postMutex;
std::vector<Task> g_posted;  // guarded by g_postMutex
std::atomic<bool> g_anyPosted{false};  // set with g_posted; most frames nothing is posted and the lock is skipped
std::vector<std::uint64_t> g_cancelled;  // cancelled while their pump runs

}  // namespace

double WallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Now() { return Engine::Exists() ? Time().unscaledTime : WallNow(); }

std::uint64_t After(double seconds, Task task) {
    const std::uint64_t id = g_nextId++;
    g_timed.push_back({id, Now() + std::max(0.0, seconds), std::move(task)});
    return id;
}

std::uint64_t AfterWallClock(double seconds, Task task) {
    const std::uint64_t id = g_nextId++;
    g_timed.push_back({id, WallNow() + std::max(0.0, seconds), std::move(task), true});
    return id;
}

// Erasing handles a task still waiting; the recorded id handles one that Pump has already moved
// into its batch.
void Cancel(std::uint64_t id) {
    std::erase_if(g_timed, [id](const Timed& t) { return t.id == id; });
    g_cancelled.push_back(id);
}

void Post(Task task) {
    std::lock_guard lock(g_postMutex);
    g_posted.push_back(std::move(task));
    g_anyPosted.store(true, std::memory_order_release);
}

void Pump() {
    std::vector<Task> posted;
    if (g_anyPosted.load(std::memory_order_acquire)) {
        std::lock_guard lock(g_postMutex);
        posted.swap(g_posted);
        g_anyPosted.store(false, std::memory_order_relaxed);
    }
    for (Task& t : posted)
        if (t) t();

    // Due tasks in the order they fall due; a task added meanwhile waits for the next pump.
    const double now = Now();
    // The wall clock is read once, and only when a task keeps to it (most frames none does).
    double wallNow = 0.0;
    bool wallRead = false;
    const auto wall = [&] {
        if (!wallRead) {
            wallNow = WallNow();
            wallRead = true;
        }
        return wallNow;
    };
    std::vector<Timed> due;
    for (auto it = g_timed.begin(); it != g_timed.end();) {
        if (it->at <= (it->wall ? wall() : now)) {
            due.push_back(std::move(*it));
            it = g_timed.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
        return a.wall != b.wall ? !a.wall : a.at < b.at;
    });
    g_cancelled.clear();
    for (Timed& t : due)
        if (t.task && std::find(g_cancelled.begin(), g_cancelled.end(), t.id) == g_cancelled.end()) t.task();
    g_cancelled.clear();
}

void Clear() {
    g_timed.clear();
    g_cancelled.clear();
    std::lock_guard lock(g_postMutex);
    g_posted.clear();
    g_anyPosted.store(false, std::memory_order_relaxed);
}

std::size_t PendingCount() {
    std::lock_guard lock(g_postMutex);
    return g_timed.size() + g_posted.size();
}

}  // namespace pf::ServiceLoop
