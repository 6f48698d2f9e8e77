/*
 * Runs coroutines on a host component and steps a headless backend frame by frame to check when
 * each kind of wait resumes and what ends a routine. StartRoutine runs a body up to its first
 * wait; after that it moves on only as frames are stepped. The tests therefore count ticks or
 * record frame numbers and event names, then compare them with the frames run. They also cover
 * hosts that are switched off or destroyed, and the scheduler letting go of ended routines.
 */
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

namespace pf {
namespace {

struct Host : Behaviour {};

class Routines : public ::testing::Test {
public:
    // Members are built in this order and destroyed in reverse: the backend needs the engine, and
    // the host is created once both exist.
    Engine engine;
    HeadlessBackend backend{engine};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    uint64_t Frame() { return engine.Clock().frameCount; }
};

TEST_F(Routines, RunsAtOnceToItsFirstWait) {
    int steps = 0;
    // The lambda captures nothing and gets its state as parameters. Those are kept in the
    // coroutine's frame, while captures would live in the lambda object, here a temporary that is
    // gone before the first resume.
    host->StartRoutine([](int& s) -> Routine {
        ++s;
        co_await NextFrame{};
        ++s;
    }(steps));
    EXPECT_EQ(steps, 1);
    backend.Step();
    EXPECT_EQ(steps, 2);
}

TEST_F(Routines, ZeroSecondWaitResumesOnTheNextFrameNeverTheSame) {
    std::vector<uint64_t> frames;
    backend.Step();
    auto body = [](Routines* t, std::vector<uint64_t>& f) -> Routine {
        f.push_back(t->Frame());
        co_await WaitSeconds{0.f};
        f.push_back(t->Frame());
        co_await WaitSeconds{0.f};
        f.push_back(t->Frame());
    };
    host->StartRoutine(body(this, frames));
    backend.RunFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], frames[0] + 1);
    EXPECT_EQ(frames[2], frames[1] + 1);
}

TEST_F(Routines, ScaledWaitFreezesAtTimeScaleZeroRealWaitRuns) {
    bool scaledDone = false, realDone = false;
    host->StartRoutine([](bool& d) -> Routine { co_await WaitSeconds{0.5f}; d = true; }(scaledDone));
    host->StartRoutine([](bool& d) -> Routine { co_await WaitRealSeconds{0.5f}; d = true; }(realDone));
    // Set after both waits have begun, so the scale must act on waits in progress. 60 frames of
    // 1/60 s are 1 s of real time but 0 s of scaled time; the 31 frames at scale 1 below add about
    // 0.517 s, just past the 0.5 s asked for.
    engine.Clock().timeScale = 0.f;
    backend.RunFrames(60);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(engine.Clock().physicsStepCount, 0u);  // no physics steps at scale 0 either
    engine.Clock().timeScale = 1.f;
    backend.RunFrames(31);
    EXPECT_TRUE(scaledDone);
}

TEST_F(Routines, UntilAndWhileAreCheckedOncePerFrame) {
    int flag = 0;
    int afterUntil = -1, afterWhile = -1;
    host->StartRoutine([](int& f, int& u) -> Routine { co_await WaitUntil{[&f] { return f >= 3; }}; u = f; }(flag, afterUntil));
    host->StartRoutine([](int& f, int& w) -> Routine { co_await WaitWhile{[&f] { return f < 5; }}; w = f; }(flag, afterWhile));
    for (int i = 0; i < 6; ++i) {
        // Raised before the frame runs, so the check in the n-th frame sees flag == n. WaitUntil
        // is first met at 3 and WaitWhile first lets go at 5; a skipped check would record a
        // higher number.
        ++flag;
        backend.Step();
    }
    EXPECT_EQ(afterUntil, 3);
    EXPECT_EQ(afterWhile, 5);
}

TEST_F(Routines, DeactivatingOrDestroyingTheHostEndsIt) {
    int ticks = 0;
    auto loop = [](int& t) -> Routine {
        while (true) {
            ++t;
            co_await NextFrame{};
        }
    };
    RoutineHandle h = host->StartRoutine(loop(ticks));
    backend.RunFrames(2);
    EXPECT_EQ(ticks, 3);
    host->Owner()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    host->Owner()->SetActive(true);
    backend.RunFrames(3);
    EXPECT_EQ(ticks, 3);  // not resumed on reactivation

    auto* other = GameObject::Create("other")->AddComponent<Host>();
    RoutineHandle h2 = other->StartRoutine(loop(ticks));
    backend.Step();
    const int before = ticks;
    Destroy(other->Owner());
    EXPECT_FALSE(h2.IsRunning());  // ended by the call, not at the end of the frame
    backend.Step();                // the frame in which the host goes: no resume in it
    EXPECT_EQ(ticks, before);
    EXPECT_FALSE(h2.IsRunning());
    backend.RunFrames(2);
    EXPECT_EQ(ticks, before);
}

TEST_F(Routines, DestroyingTheHostFromAStepEndsItsRoutinesInThatFrame) {
    // The destroying step runs before the routines of the same frame.
    struct Doomer : Behaviour {
        Behaviour* victim = nullptr;
        int fuse = 2;
        void OnUpdate() override {
            // The first frame takes fuse to 1 and the victim's routine still ticks; the second
            // takes it to 0 and destroys the victim before that tick. Later frames go below 0, so
            // Destroy is called once and the pointer, which nothing clears, is not followed again.
            if (victim && --fuse == 0) Destroy(victim->Owner());
        }
    };
    int ticks = 0;
    auto* victim = GameObject::Create("victim")->AddComponent<Host>();
    victim->StartRoutine([](int& t) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++t;
        }
    }(ticks));
    GameObject::Create("doomer")->AddComponent<Doomer>()->victim = victim;
    backend.Step();
    EXPECT_EQ(ticks, 1);
    backend.RunFrames(3);
    EXPECT_EQ(ticks, 1);
}

TEST_F(Routines, EndOfFrameWaitsResumeOncePerFrameAcrossASceneLoad) {
    engine.RegisterScene("Next", 1, [] { GameObject::Create("scenery"); });
    SurviveLoads(host->Owner());
    std::vector<uint64_t> frames;
    host->StartRoutine([](Routines* t, std::vector<uint64_t>& f) -> Routine {
        while (true) {
            co_await EndOfFrame{};
            f.push_back(t->Frame());
        }
    }(this, frames));
    backend.Step();
    engine.LoadScene("Next");
    backend.RunFrames(2);
    // Finding the scenery proves that the load took place, so the unbroken 1, 2, 3 spans it with
    // no frame skipped or recorded twice.
    ASSERT_NE(GameObject::Find("scenery"), nullptr);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(Routines, StoppingAWaitingRoutineReleasesWhatItsConditionHolds) {
    auto shared = std::make_shared<int>(1);
    auto body = [](std::shared_ptr<int> held) -> Routine {
        auto ready = [held] { return *held > 1; };
        co_await WaitUntil{std::move(ready)};
    };
    RoutineHandle h = host->StartRoutine(body(shared));
    backend.Step();
    EXPECT_GT(shared.use_count(), 1);
    host->StopRoutine(h);
    // The count returns to 1 only if stopping frees the suspended coroutine's parameter and the
    // condition's copy; h is still in scope and must not keep them alive.
    EXPECT_EQ(shared.use_count(), 1);
}

TEST_F(Routines, StartingOnAnInactiveObjectFails) {
    host->Owner()->SetActive(false);
    // Capturing starts after SetActive, so the one line counted comes from the failed start.
    LogCapture log;
    RoutineHandle h = host->StartRoutine([]() -> Routine { co_return; }());
    EXPECT_FALSE(h);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(Routines, StopByHandleAndStopAll) {
    int a = 0, b = 0;
    auto loop = [](int& t) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++t;
        }
    };
    RoutineHandle ha = host->StartRoutine(loop(a));
    host->StartRoutine(loop(b));
    backend.Step();
    host->StopRoutine(ha);
    backend.Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    host->StopAllRoutines();
    backend.Step();
    EXPECT_EQ(b, 2);
}

// Finished, stopped and self-stopped routines leave the scheduler's list by the end of the pass
// that saw them go; the ones that still wait stay, however many passes find nothing to drop.
TEST_F(Routines, EndedRoutinesLeaveTheListTheRestStay) {
    RoutineScheduler& routines = engine.Routines();
    const size_t before = routines.Count();
    int ticks = 0;
    auto loop = [](int& t) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++t;
        }
    };
    RoutineHandle waiting = host->StartRoutine(loop(ticks));
    host->StartRoutine([]() -> Routine { co_await NextFrame{}; }());
    RoutineHandle self;
    self = host->StartRoutine([](Host* h, RoutineHandle& me) -> Routine {
        // StartRoutine runs the body up to this wait before it returns, and me is assigned only
        // after that. Without the wait, StopRoutine would be given a handle not yet set.
        co_await NextFrame{};
        h->StopRoutine(me);  // stopped while it runs
        // A coroutine may be destroyed only while suspended, so a routine that stops itself must
        // first give up control here.
        co_await NextFrame{};
    }(host, self));
    RoutineHandle stopped = host->StartRoutine(loop(ticks));
    EXPECT_EQ(routines.Count(), before + 4);
    host->StopRoutine(stopped);
    backend.Step();
    EXPECT_EQ(routines.Count(), before + 1);
    EXPECT_FALSE(self.IsRunning());
    backend.RunFrames(3);
    EXPECT_EQ(routines.Count(), before + 1);
    EXPECT_TRUE(waiting.IsRunning());
    host->StopRoutine(waiting);
    backend.Step();
    EXPECT_EQ(routines.Count(), before);
    // One tick from the first Step and three from RunFrames(3). The stopped routine shares this
    // counter, so 4 also shows that it was not resumed.
    EXPECT_EQ(ticks, 4);
}

TEST_F(Routines, WaitsOnAnotherRoutine) {
    std::vector<std::string> order;
    auto child = [](std::vector<std::string>& o) -> Routine {
        o.push_back("child start");
        co_await WaitSeconds{0.1f};
        o.push_back("child end");
    };
    auto parent = [](Host* h, std::vector<std::string>& o, decltype(child) c) -> Routine {
        // The child runs to its own wait inside this call, hence "child start" comes first; its
        // 0.1 s is about six frames, within the ten that are run.
        co_await h->StartRoutine(c(o));
        o.push_back("parent after child");
    };
    host->StartRoutine(parent(host, order, child));
    backend.RunFrames(10);
    EXPECT_EQ(order, (std::vector<std::string>{"child start", "child end", "parent after child"}));
}

TEST_F(Routines, EndOfFrameAndPhysicsStepWaits) {
    std::vector<std::string> order;
    struct Stepper : Behaviour {
        std::vector<std::string>* o;
        void OnLateUpdate() override { o->push_back("late"); }
        void OnFixedUpdate() override { o->push_back("fixed"); }
    };
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    // Must be set before the first frame, as the hooks write through o and it has no initial
    // value.
    s->o = &order;
    backend.RunFrames(2);  // first-frame hooks out of the way
    order.clear();
    host->StartRoutine([](std::vector<std::string>& o) -> Routine {
        co_await EndOfFrame{};
        o.push_back("end of frame");
        co_await NextPhysicsStep{};
        o.push_back("after step");
    }(order));
    // 1/60 s frames: a 0.02 s step happens on most frames; run until both resumed.
    backend.RunFrames(4);
    // Four frames are about 0.067 s, room for three 0.02 s steps. Both searches are checked
    // against end() before the entries in front of them are read.
    ASSERT_GE(order.size(), 3u);
    const auto eof = std::find(order.begin(), order.end(), "end of frame");
    const auto step = std::find(order.begin(), order.end(), "after step");
    ASSERT_NE(eof, order.end());
    ASSERT_NE(step, order.end());
    EXPECT_EQ(*(eof - 1), "late");     // after the late steps of the same frame
    EXPECT_EQ(*(step - 1), "fixed");   // right after a physics step
}

}  // namespace
}  // namespace pf
