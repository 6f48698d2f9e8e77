// Delayed tasks and the scene-singleton base: who may host what, and what dies with its host.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "base/ScheduleUtils.h"
#include "base/SingleTons.h"
#include "base/Timer.h"
#include "base/Yielders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class GameManager;  // ScheduleSupreme's host: only its registration is used here

namespace {

using Norvik::Utilities::ScheduleUtils;

struct Host : pf::Behaviour {};

class Scheduling : public ::testing::Test {
protected:
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    int runs = 0;
    // The task captures the fixture and adds to its counter, so tests read `runs` to see how many
    // tasks fired.
    Timer::Task Count() {
        return [this] { ++runs; };
    }
    Host* MakeHost(const std::string& name = "host", pf::Transform* parent = nullptr) {
        return pf::GameObject::Create(name, parent)->AddComponent<Host>();
    }
    // Rounds to the nearest frame, because a float division that ends just below a whole number
    // would lose a frame if it were cut off.
    int FramesFor(float seconds) const { return int(seconds / pf::HeadlessBackend::kFrameTime + 0.5f); }
};

TEST_F(Scheduling, TimerNeedsAHostWhoseOwnFlagIsOn) {
    Host* host = MakeHost();
    host->Owner()->SetActive(false);
    EXPECT_FALSE(Timer::Schedule(host, 0.1f, Count()));
    EXPECT_FALSE(Timer::SchedulePro(host, 0.1f, Count()));
    EXPECT_EQ(Timer::behaviour.Get(), host);  // remembered even when nothing was scheduled
    // Turning the host on again and running on shows that the refused requests were dropped, not
    // kept for later.
    host->Owner()->SetActive(true);
    backend.RunFrames(30);
    EXPECT_EQ(runs, 0);

    EXPECT_FALSE(Timer::Schedule(nullptr, 0.1f, Count()));
    EXPECT_EQ(Timer::behaviour.Get(), nullptr);
}

TEST_F(Scheduling, AnInactiveParentStopsBothKindsOfScheduling) {
    Host* parent = MakeHost("parent");
    Host* child = MakeHost("child", parent->GetTransform());
    // The child's own flag stays on, so only the state of its parent can cause the refusals below.
    parent->Owner()->SetActive(false);
    {
        pf::LogCapture log;  // the engine refuses a routine on an object inactive in the hierarchy
        EXPECT_FALSE(Timer::Schedule(child, 0.1f, Count()));
    }
    EXPECT_FALSE(ScheduleUtils::DelayThenDoTask(child, 0.1f, Count()));
    parent->Owner()->SetActive(true);
    backend.RunFrames(30);
    EXPECT_EQ(runs, 0);
}

TEST_F(Scheduling, ScaledDelaysWaitOutAPauseAndRealDelaysDoNot) {
    Host* host = MakeHost();
    int scaled = 0, real = 0, utils = 0;
    ASSERT_TRUE(Timer::Schedule(host, 2.f, [&] { ++scaled; }));
    ASSERT_TRUE(Timer::SchedulePro(host, 2.f, [&] { ++real; }));
    ASSERT_TRUE(ScheduleUtils::DelayThenDoTask(host, 2.f, [&] { ++utils; }));
    // Stops scaled time before a single frame has run. The whole delay then passes in real time,
    // with 5 frames to spare, and only the SchedulePro task may fire.
    engine.Clock().timeScale = 0.f;
    backend.RunFrames(FramesFor(2.f) + 5);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(utils, 0);
    EXPECT_EQ(real, 1);
    engine.Clock().timeScale = 1.f;
    // The paused frames must not have counted. Ten frames short of the full delay nothing is due
    // yet, and the 15 that follow end 5 frames past it.
    backend.RunFrames(FramesFor(2.f) - 10);
    EXPECT_EQ(scaled, 0);
    backend.RunFrames(15);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(utils, 1);
    EXPECT_EQ(real, 1);  // once only
}

TEST_F(Scheduling, AZeroDelayNeverRunsInTheFrameItWasScheduled) {
    struct Scheduler : pf::Behaviour {
        std::uint64_t scheduledAt = 0, ranAt = 0, utilsRanAt = 0, proRanAt = 0;
        void OnUpdate() override {
            // Zero stands for "not scheduled yet", so the tasks are set up in one update only.
            // This works because the frame number is not 0 by then, which the test asserts below.
            if (scheduledAt) return;
            scheduledAt = pf::Time().frameCount;
            Timer::Schedule(this, 0.f, [this] { ranAt = pf::Time().frameCount; });
            Timer::SchedulePro(this, 0.f, [this] { proRanAt = pf::Time().frameCount; });
            ScheduleUtils::DelayThenDoTask(this, 0.f, [this] { utilsRanAt = pf::Time().frameCount; });
        }
    };
    auto* s = pf::GameObject::Create("s")->AddComponent<Scheduler>();
    backend.RunFrames(3);
    ASSERT_NE(s->scheduledAt, 0u);
    // Exactly one frame later: a zero delay neither runs at once nor slips by a second frame.
    EXPECT_EQ(s->ranAt, s->scheduledAt + 1);
    EXPECT_EQ(s->proRanAt, s->scheduledAt + 1);
    EXPECT_EQ(s->utilsRanAt, s->scheduledAt + 1);
}

TEST_F(Scheduling, TasksDieWithTheirHost) {
    struct Case {
        const char* label;
        // How the host's life ends. A capture-free lambda converts to this pointer, so each case
        // gets everything it needs from the host.
        void (*end)(Host*);
    };
    const Case cases[] = {
        {"destroyed", [](Host* h) { pf::Destroy(h->Owner()); }},
        {"deactivated", [](Host* h) { h->Owner()->SetActive(false); }},
        {"its parent deactivated", [](Host* h) { h->GetTransform()->Parent()->Owner()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        runs = 0;
        pf::Ref<Host> parent = MakeHost("parent");
        Host* host = MakeHost("host", parent->GetTransform());
        // The raw pointer may dangle once the case has ended the host. The Ref reads as empty
        // then, and is what the code below tests.
        const pf::Ref<Host> hostRef = host;
        ASSERT_TRUE(Timer::Schedule(host, 0.5f, Count()));
        ASSERT_TRUE(Timer::SchedulePro(host, 0.5f, Count()));
        ASSERT_TRUE(ScheduleUtils::DelayThenDoTask(host, 0.5f, Count()));
        // Lets the delays get under way first, so the tasks are ended while waiting and not before
        // they began.
        backend.RunFrames(10);
        c.end(host);
        backend.RunFrames(5);
        if (parent) {  // waking the host again does not bring the tasks back
            parent->Owner()->SetActive(true);
            // In the "destroyed" case this Ref is empty and only the parent is left. In the other
            // two the host is still there, and both flags are turned on so that inactivity cannot
            // explain the missing runs.
            if (hostRef) hostRef->Owner()->SetActive(true);
        }
        backend.RunFrames(60);
        EXPECT_EQ(runs, 0);
        if (parent) pf::Destroy(parent->Owner());
        // Carries out the parent's destruction before the next case builds its own pair.
        backend.Step();
    }
}

TEST_F(Scheduling, AStoppedTaskNeverRuns) {
    Host* host = MakeHost();
    // Two equal tasks on one host, with only the first handle kept. One run in the end shows that
    // stopping a routine leaves its neighbour alone.
    const pf::RoutineHandle kept = Timer::Schedule(host, 0.5f, Count());
    Timer::Schedule(host, 0.5f, Count());
    host->StopRoutine(kept);
    backend.RunFrames(60);
    EXPECT_EQ(runs, 1);
}

TEST_F(Scheduling, ScheduleSupremeRunsOnTheGameManagerInRealTime) {
    {
        pf::LogCapture log;
        EXPECT_FALSE(Timer::ScheduleSupreme(0.1f, Count()));
        EXPECT_TRUE(log.Contains("GameManager"));
    }
    Host* manager = MakeHost("GameManager");
    // Puts a plain Host in the manager's place, which is all ScheduleSupreme needs. The slot is
    // static, so it has to be emptied again at the end or it would reach into later tests.
    SingleTons<GameManager>::ins = manager;
    // With scaled time at a standstill, the task can fire only if it waits in real time.
    engine.Clock().timeScale = 0.f;
    ASSERT_TRUE(Timer::ScheduleSupreme(0.5f, Count()));
    EXPECT_EQ(Timer::behaviour.Get(), manager);
    backend.RunFrames(FramesFor(0.5f) + 2);
    EXPECT_EQ(runs, 1);

    // A manager on its way out counts as absent.
    pf::Destroy(manager->Owner());
    pf::LogCapture log;
    // No frame has run since Destroy, so the refusal comes from the pending destruction and not
    // from an object already gone.
    EXPECT_FALSE(Timer::ScheduleSupreme(0.1f, Count()));
    SingleTons<GameManager>::ins.Reset();
}

TEST_F(Scheduling, LoadSceneThenDoTaskRunsAfterTheLoadOnAHostThatSurvivesIt) {
    engine.RegisterScene("First", 0, [] { pf::GameObject::Create("first thing"); });
    engine.RegisterScene("Second", 1, [] { pf::GameObject::Create("second thing"); });
    engine.LoadScene("First");
    // LoadScene only asks for the load. It is carried out here so that "first thing" exists before
    // the second load is requested.
    engine.ProcessSceneLoads();

    Host* switcher = MakeHost("switcher");
    pf::SurviveLoads(switcher->Owner());
    Host* local = MakeHost("local");
    bool sawNewScene = false;
    int localRuns = 0;
    ASSERT_TRUE(ScheduleUtils::LoadSceneThenDoTask(switcher, "Second", [&] {
        // Checks both halves of the switch: the new scene's object is there and the old one's is
        // gone.
        sawNewScene = pf::GameObject::Find("second thing") != nullptr && !pf::GameObject::Find("first thing");
    }));
    ASSERT_TRUE(ScheduleUtils::LoadSceneThenDoTask(local, "Second", [&] { ++localRuns; }));
    EXPECT_FALSE(sawNewScene);  // not in the frame it started
    backend.RunFrames(3);
    EXPECT_TRUE(sawNewScene);
    EXPECT_EQ(localRuns, 0);  // its host went with the old scene
    EXPECT_EQ(engine.ActiveSceneName(), "Second");

    pf::LogCapture log;
    EXPECT_FALSE(ScheduleUtils::LoadSceneThenDoTask(switcher, "Nowhere", [&] { ++localRuns; }));
    EXPECT_TRUE(log.Contains("Nowhere"));
    // Gives a task that was wrongly kept the chance to run, since a false result alone would not
    // show that it was dropped.
    backend.RunFrames(3);
    EXPECT_EQ(localRuns, 0);
}

TEST(Yielders, OneWaitPerDistinctDuration) {
    // The reference is used again after other durations were asked for, so the cache must not move
    // its entries when it grows.
    const pf::WaitSeconds& a = Yielders::Get(0.72f);
    EXPECT_EQ(&Yielders::Get(0.72f), &a);
    EXPECT_NE(&Yielders::Get(0.35f), &a);
    EXPECT_FLOAT_EQ(a.seconds, 0.72f);
    // Compared before and after rather than with a fixed number, because the cache is shared and
    // may hold durations from elsewhere.
    const size_t cached = Yielders::CachedCount();
    for (int i = 0; i < 100; ++i) Yielders::Get(0.72f);
    EXPECT_EQ(Yielders::CachedCount(), cached);
}

// --- scene singletons --------------------------------------------------------------------------

struct Manager : SingleTons<Manager> {
    // Counts the instances that got registered. It is static and outlives a test, so the fixture
    // sets it back to 0.
    static inline int setUps = 0;
    void OnCreate() override {
        // The base hook comes first because it settles the registration that the next line asks
        // about.
        SingleTons::OnCreate();
        if (IsRegistered()) ++setUps;
    }
};

class Singletons : public Scheduling {
protected:
    void SetUp() override { Manager::setUps = 0; }
    Manager* Make(const std::string& name, bool survive = false) {
        pf::GameObject* go = pf::GameObject::Create(name);
        go->SetActive(false);  // set the editor flag before the creation hook, as a scene build does
        Manager* m = go->AddComponent<Manager>();
        m->isDontDesTroyOnLoad = survive;
        go->SetActive(true);
        return m;
    }
};

TEST_F(Singletons, TheFirstLiveInstanceWinsAndADuplicateDestroysItself) {
    Manager* first = Make("first");
    // Held as a Ref because the duplicate is destroyed during the step, after which a raw pointer
    // could not be checked.
    pf::Ref<pf::GameObject> second = Make("second")->Owner();
    EXPECT_EQ(Manager::Ins(), first);
    backend.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Manager::Ins(), first);
    EXPECT_EQ(Manager::setUps, 1);
}

TEST_F(Singletons, AfterTheRegisteredOneIsDestroyedTheNextRegisters) {
    Manager* first = Make("first");
    pf::Destroy(first->Owner());
    EXPECT_FALSE(Manager::HasLiveInstance());  // already on its way out
    Manager* second = Make("second");          // same frame: it takes the place
    // Finishes off the first instance after the second has registered. Its removal must not clear
    // the slot that now belongs to its successor.
    backend.Step();
    EXPECT_EQ(Manager::Ins(), second);
    pf::Destroy(second->Owner());
    backend.Step();
    EXPECT_EQ(Manager::Ins(), nullptr);
    Manager* third = Make("third");
    EXPECT_EQ(Manager::Ins(), third);
    EXPECT_EQ(Manager::setUps, 3);
}

TEST_F(Singletons, TheFlaggedInstanceSurvivesSceneLoadsAndTheSceneCopyDies) {
    engine.RegisterScene("Game", 1, [] {
        pf::GameObject* go = pf::GameObject::Create("scene manager");
        go->AddComponent<Manager>();
    });
    Manager* kept = Make("kept", /*survive=*/true);
    engine.LoadScene("Game");
    // Leaves time for the load and for the scene's own manager to be removed. That copy is created
    // while `kept` is registered, so it is the duplicate.
    backend.RunFrames(2);
    EXPECT_EQ(Manager::Ins(), kept);
    EXPECT_EQ(pf::GameObject::Find("scene manager"), nullptr);
}

}  // namespace
