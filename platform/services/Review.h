#pragma once
// The store's in-app review prompt. A review takes two steps: request a review flow (the store
// answers with the review information or an error), then launch the flow with that information
// and wait until the store is done with it. No store tells whether the player rated.
//
// Locally each step logs and finishes after a short real-time delay (the engine's unscaled clock
// when an engine runs, so paused games and headless runs behave alike); the delays and an error
// for either step are settings, so tests can make each step fail. On a phone the vendor's review
// SDK plugs in behind the same two calls.
#include <cstdint>
#include <memory>
#include <string>

namespace pf {

struct ReviewInfo {
    std::uint64_t flow = 0;  // 0 = none
    explicit operator bool() const { return flow != 0; }
};

// A step in flight; poll it (once a frame) until it is done.
class ReviewOperation {
public:
    bool IsDone() const;
    bool Failed() const { return IsDone() && !error_.empty(); }
    const std::string& Error() const { return error_; }
    // The review information of a request that finished without an error.
    ReviewInfo Result() const { return IsDone() && error_.empty() ? result_ : ReviewInfo{}; }

private:
    friend class ReviewService;
    double doneAt_ = 0.0;
    bool engineClock_ = false;
    std::string error_;
    ReviewInfo result_;
};

struct ReviewSettings {
    float requestSeconds = 0.3f;
    float launchSeconds = 1.f;   // how long the local "prompt" stays up
    std::string requestError;    // set: every request fails with it
    std::string launchError;     // set: every launch fails with it
};

class ReviewService {
public:
    std::shared_ptr<const ReviewOperation> RequestReviewFlow();
    // Fails with "no review information" unless `info` came from a successful request.
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    static void SetSettings(const ReviewSettings& settings);
    static const ReviewSettings& Settings();

    // Requests made and flows launched without error in this process (tests, the debug overlay).
    static int RequestCount();
    static int LaunchCount();
    static void ResetCounts();

private:
    static void Begin(ReviewOperation& op, float seconds);
};

}  // namespace pf
