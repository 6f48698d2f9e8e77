/*
 * Runs the two-step review flow, a request and then a launch, on a headless backend whose frames
 * act as the clock. The request yields an information value that the launch needs; each step is an
 * operation that is polled while frames run. Settings and counters are static in the service, so
 * they are put back around each test. One test checks the timing and the good path, the other
 * makes each step fail in turn.
 */
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Review.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

// The backend is built from the engine, so the engine has to be declared before it.
class Review : public ::testing::Test {
protected:
    Engine engine;
    HeadlessBackend backend{engine};
    ReviewService service;

    void SetUp() override {
        ReviewService::SetSettings({});
        ReviewService::ResetCounts();
    }
    void TearDown() override { ReviewService::SetSettings({}); }
    // Rounds to the nearest frame: a quotient of 29.9999 would otherwise become 29 and the check
    // would come one frame early.
    int Frames(float seconds) const { return int(seconds / HeadlessBackend::kFrameTime + 0.5f); }
};

TEST_F(Review, RequestThenLaunchEachFinishAfterTheirRealTimeDelay) {
    ReviewSettings s;
    s.requestSeconds = 0.5f;
    s.launchSeconds = 1.f;
    ReviewService::SetSettings(s);
    Time().timeScale = 0.f;  // real time: a paused game still gets its prompt
    const auto request = service.RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->Result());  // nothing before it finished
    backend.RunFrames(Frames(0.5f));
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Failed());
    ASSERT_TRUE(request->Result());

    // Capturing starts after the request, so the line found below comes from the launch, which
    // logs as soon as it is called.
    LogCapture log;
    const auto flow = service.LaunchReviewFlow(request->Result());
    EXPECT_TRUE(log.Contains("review: prompt shown (local store)"));
    // Still running at 0.9 s and done at 1.0 s, which pins the launch delay from both sides.
    backend.RunFrames(Frames(0.9f));
    EXPECT_FALSE(flow->IsDone());
    backend.RunFrames(Frames(0.1f));
    EXPECT_TRUE(flow->IsDone());
    EXPECT_FALSE(flow->Failed());
    EXPECT_EQ(ReviewService::RequestCount(), 1);
    EXPECT_EQ(ReviewService::LaunchCount(), 1);
    Time().timeScale = 1.f;
}

TEST_F(Review, InjectedErrorsAndUnknownInformationFailTheirStep) {
    // Each case names the one step that goes wrong and the error expected from it; an empty error
    // text means that step is not made to fail.
    const struct {
        const char* name;
        std::string requestError;
        std::string launchError;
        bool forgeInfo;  // launch with information no request gave
        std::string expected;
    } cases[] = {
        {"request", "store unavailable", "", false, "store unavailable"},
        {"launch", "", "quota exceeded", false, "quota exceeded"},
        {"forged", "", "", true, "no review information"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReviewSettings s;
        s.requestError = c.requestError;
        s.launchError = c.launchError;
        // Set before the request, so that both steps of this case run with its errors.
        ReviewService::SetSettings(s);
        ReviewService::ResetCounts();
        const auto request = service.RequestReviewFlow();
        backend.RunFrames(Frames(s.requestSeconds));
        ASSERT_TRUE(request->IsDone());
        if (!c.requestError.empty()) {
            EXPECT_TRUE(request->Failed());
            EXPECT_EQ(request->Error(), c.expected);
            EXPECT_FALSE(request->Result());
            // A failed request has no information to launch with, so the case ends here.
            continue;
        }
        // The counts were reset and this case made one request, so a number this large matches no
        // information handed out here.
        const ReviewInfo info = c.forgeInfo ? ReviewInfo{999999} : request->Result();
        const auto flow = service.LaunchReviewFlow(info);
        backend.RunFrames(Frames(s.launchSeconds));
        EXPECT_TRUE(flow->Failed());
        EXPECT_EQ(flow->Error(), c.expected);
        // A launch that fails is not counted, whether the error was injected or the information
        // unknown.
        EXPECT_EQ(ReviewService::LaunchCount(), 0);
    }
}

}  // namespace
}  // namespace pf
