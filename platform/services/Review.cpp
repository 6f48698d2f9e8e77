/*
 * Stands in for a store's review prompt with timers. Each call returns at once with an operation
 * whose outcome is already decided; IsDone, which the caller polls, holds that outcome back until
 * the delay has passed. A launch needs the flow number that an earlier request handed out.
 * Settings, the flow counter and both counts are shared by all ReviewService objects.
 */
#include "platform/services/Review.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <chrono>

namespace pf {
namespace {

ReviewSettings g_settings;
std::uint64_t g_nextFlow = 1;
int g_requests = 0;
int g_launches = 0;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Real time: the engine's unscaled clock while an engine runs, the steady clock otherwise. An
// operation timed on an engine that has gone since counts as done.
bool ReviewOperation::IsDone() const {
    if (engineClock_) return !Engine::Exists() || Time().unscaledTime >= doneAt_;
    return SteadySeconds() >= doneAt_;
}

void ReviewService::Begin(ReviewOperation& op, float seconds) {
    // The clock is chosen once and kept with the operation, because doneAt_ means nothing on the
    // other one.
    op.engineClock_ = Engine::Exists();
    op.doneAt_ = (op.engineClock_ ? Time().unscaledTime : SteadySeconds()) + double(seconds > 0.f ? seconds : 0.f);
}

std::shared_ptr<const ReviewOperation> ReviewService::RequestReviewFlow() {
    ++g_requests;
    auto op = std::make_shared<ReviewOperation>();
    Begin(*op, g_settings.requestSeconds);
    if (!g_settings.requestError.empty()) {
        op->error_ = g_settings.requestError;
        Log::Info("review: request failed: " + op->error_);
    } else {
        op->result_.flow = g_nextFlow++;
        Log::Info("review: flow requested");
    }
    return op;
}

std::shared_ptr<const ReviewOperation> ReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<ReviewOperation>();
    Begin(*op, g_settings.launchSeconds);
    // g_nextFlow is the next unused number: after two successful requests it is 3, so flows 1 and
    // 2 pass and 3 fails. This test comes first, so a bad flow hides launchError.
    if (!info || info.flow >= g_nextFlow) {
        op->error_ = "no review information";
    } else if (!g_settings.launchError.empty()) {
        op->error_ = g_settings.launchError;
    }
    if (op->error_.empty()) {
        ++g_launches;
        Log::Info("review: prompt shown (local store)");
    } else {
        Log::Info("review: launch failed: " + op->error_);
    }
    return op;
}

void ReviewService::SetSettings(const ReviewSettings& settings) { g_settings = settings; }
const ReviewSettings& ReviewService::Settings() { return g_settings; }
int ReviewService::RequestCount() { return g_requests; }
int ReviewService::LaunchCount() { return g_launches; }
// g_nextFlow keeps counting, so review information handed out earlier can still be launched.
void ReviewService::ResetCounts() { g_requests = g_launches = 0; }

}  // namespace pf
