/*
 * Steps tweens frame by frame on a headless engine and checks the values, callback order and
 * handle states that result. A test builds a tween, runs frames of 1/60 s, then compares a
 * transform or a captured variable with a number that follows from the elapsed time. Waits meant
 * to reach the end usually run a frame beyond the duration, 61 for one second, so rounding in the
 * summed frame times cannot leave a tween just short. Callbacks report through the fixture's event
 * log or local counters. The tests on unseen work also flip an App setting, which they put back
 * before the next case.
 */
#include "TweenFixture.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/tween/AnimationCurve.h"

#include <glm/gtc/quaternion.hpp>

namespace pf {
namespace {

using Strings = std::vector<std::string>;

TEST_F(TweenTest, MoveUsesTheDefaultOutQuadAndLandsOnItsTarget) {
    Transform* t = Node({1, 0, 0});
    Tween::Move(t, {1, 0, 10}, 1.f);
    Frames(30);
    ExpectNear(t->Position(), {1, 0, 7.5f}, 1e-3f);  // out-quad at half time: 3/4 of the way
    Frames(31);
    ExpectNear(t->Position(), {1, 0, 10});
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// The value at half time tells the eases apart: linear gives 5, while the out-quad default would
// give 7.5.
TEST_F(TweenTest, DefaultEaseCanBeChanged) {
    tweens.SetDefaultEase(Ease::Linear);
    float v = 0.f;
    Tween::Float(0.f, 10.f, 1.f, [&](float x) { v = x; });
    Frames(30);
    EXPECT_NEAR(v, 5.f, 1e-3f);
}

// Covers the transform tweens and the getter/setter form for float, Vec2, Vec4 and Quat. They
// share one duration of 30 frames, so a single wait ends them together.
TEST_F(TweenTest, PropertyTweensReachTheirTargets) {
    Transform* parent = Node({0, 5, 0}, "parent");
    Transform* t = Node({0, 5, 0});
    t->SetParent(parent, true);
    float f = 0.f;
    Vec2 v2(0.f);
    Vec4 colour(1.f);
    Quat q(1, 0, 0, 0);
    Tween::LocalMove(t, {2, 0, 0}, 0.5f);
    Tween::Scale(t, 3.f, 0.5f);
    Tween::LocalRotate(t, {0, 90, 0}, 0.5f);
    Tween::To([&] { return f; }, [&](float x) { f = x; }, 4.f, 0.5f);
    Tween::To([&] { return v2; }, [&](Vec2 x) { v2 = x; }, Vec2(1, 2), 0.5f);
    Tween::To([&] { return colour; }, [&](Vec4 x) { colour = x; }, Vec4(0, 0.5f, 1, 0), 0.5f);
    Tween::To([&] { return q; }, [&](Quat x) { q = x; }, EulerToQuat({90, 0, 0}), 0.5f);
    Frames(31);
    ExpectNear(t->LocalPosition(), {2, 0, 0});
    // The target was local: under a parent at height 5, (2, 0, 0) ends at (2, 5, 0) in the world.
    ExpectNear(t->Position(), {2, 5, 0});
    ExpectNear(t->LocalScale(), {3, 3, 3});
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(t->LocalRotation(), EulerToQuat({0, 90, 0}))), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(f, 4.f);
    // Compared without tolerance: the final value must equal the target, with no interpolation
    // error left over.
    EXPECT_EQ(v2, Vec2(1, 2));
    EXPECT_EQ(colour, Vec4(0, 0.5f, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(q, EulerToQuat({90, 0, 0}))), 1.f, 1e-5f);
}

// Two tweens write the same position in the same frames. If either wrote the whole vector from its
// own start values, it would undo the other's axis. At 0.5 s X has arrived at 4 while Y is
// half-way to -2.
TEST_F(TweenTest, AxisMovesLeaveTheOtherAxesToOtherTweens) {
    Transform* t = Node();
    Tween::Move(t, Axis::X, 4.f, 0.5f).SetEase(Ease::Linear);
    Tween::Move(t, Axis::Y, -2.f, 1.f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(t->Position().x, 4.f, 1e-4f);
    EXPECT_NEAR(t->Position().y, -1.f, 1e-3f);
    Frames(31);
    ExpectNear(t->Position(), {4, -2, 0});
}

TEST_F(TweenTest, RotateModes) {
    Transform* spin = Node({}, "spin");
    Transform* add = Node({}, "add");
    add->SetEuler({0, 0, 30});
    // Two full turns end on the starting rotation, so the end pose alone cannot show that the
    // object turned. The largest angle seen on the way does.
    float maxYaw = 0.f;
    Tween::Rotate(spin, {0, 720, 0}, 1.f, RotateMode::Beyond360).SetEase(Ease::Linear).OnUpdate([&] {
        maxYaw = std::max(maxYaw, glm::degrees(glm::angle(spin->Rotation())));
    });
    Tween::LocalRotate(add, {0, 0, 90}, 1.f, RotateMode::Add).SetEase(Ease::Linear);
    Frames(15);
    // A quarter of two turns: half a turn.
    EXPECT_NEAR(std::abs(glm::dot(spin->Rotation(), EulerToQuat({0, 180, 0}))), 1.f, 1e-3f);
    // Add counts from the starting rotation: 30 + 90 * 0.25 = 52.5 degrees after 15 frames, and 30
    // + 90 = 120 at the end.
    EXPECT_NEAR(std::abs(glm::dot(add->LocalRotation(), EulerToQuat({0, 0, 52.5f}))), 1.f, 1e-4f);
    Frames(50);
    EXPECT_GT(maxYaw, 170.f);
    EXPECT_NEAR(std::abs(glm::dot(add->LocalRotation(), EulerToQuat({0, 0, 120}))), 1.f, 1e-5f);
}

TEST_F(TweenTest, RelativeFromAndCurveEase) {
    Transform* rel = Node({1, 1, 1}, "rel");
    Transform* from = Node({0, 0, 0}, "from");
    float curved = 0.f;
    // Relative makes the end value an offset from the start: (1, 1, 1) + (0, 2, 0) = (1, 3, 1).
    Tween::Move(rel, {0, 2, 0}, 0.5f).SetRelative();
    // From swaps the ends: the tween begins at 5 and runs back to the position the object had, 0.
    // One frame in, x is 5 - 5/60, about 4.917.
    Tween::Move(from, {5, 0, 0}, 1.f).From().SetEase(Ease::Linear);
    // Curve over 0..2 that rises and falls back: the value ends where it began.
    Tween::Float(0.f, 10.f, 1.f, [&](float v) { curved = v; })
        .SetEase(AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}, {2.f, 0.f, 0.f, 0.f}}));
    Frames(1);
    EXPECT_NEAR(from->Position().x, 5.f - 5.f * kFrame, 1e-4f);
    Frames(29);
    // The curve's own time span is stretched over the tween, so half of the 1 s duration reads the
    // curve at time 1, its peak, and gives the full 10.
    EXPECT_NEAR(curved, 10.f, 1e-3f);
    Frames(31);
    ExpectNear(rel->Position(), {1, 3, 1});
    ExpectNear(from->Position(), {0, 0, 0});
    EXPECT_NEAR(curved, 0.f, 1e-5f);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheTweenStartsAfterItsDelay) {
    Transform* t = Node();
    Tween::Move(t, {0, 0, 10}, 1.f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart(Log("start"));
    t->SetPosition({0, 0, 5});  // moved after creation, before the start
    Frames(29);
    EXPECT_TRUE(events.empty());
    ExpectNear(t->Position(), {0, 0, 5});
    Frames(31);  // 0.5 s of delay, then half of the tween
    EXPECT_EQ(events, Strings{"start"});
    // Half-way from 5 to 10. A start value read at creation would give 5 here instead. The
    // tolerance of 0.1 allows for one frame of shift at the end of the delay, since a frame moves
    // 5/60, about 0.083.
    EXPECT_NEAR(t->Position().z, 7.5f, 0.1f);
}

TEST_F(TweenTest, CallbacksRunInOrder) {
    // Two loops of 0.1 s take 12 frames, so 20 are plenty. The step callback also runs for the
    // last loop, ahead of complete, and kill follows because a finished tween is removed by
    // default.
    Tween::Float(0.f, 1.f, 0.1f, [](float) {})
        .SetLoops(2)
        .OnStart(Log("start"))
        .OnStepComplete(Log("step"))
        .OnComplete(Log("complete"))
        .OnKill(Log("kill"));
    Frames(20);
    EXPECT_EQ(events, (Strings{"start", "step", "step", "complete", "kill"}));
}

// Paused frames must not count: 10 frames, 5 paused and 5 more give 15 calls, not 20.
TEST_F(TweenTest, OnUpdateRunsEveryFrameTheTweenMoves) {
    int updates = 0;
    const TweenHandle h = Tween::Float(0.f, 1.f, 1.f, [](float) {}).OnUpdate([&] { ++updates; });
    Frames(10);
    EXPECT_EQ(updates, 10);
    h.Pause();
    Frames(5);
    EXPECT_EQ(updates, 10);
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    Frames(5);
    EXPECT_EQ(updates, 15);
}

// A plain kill leaves the value where it was, 5 at half time. Kill with completion and Complete
// both jump to 10 first and run complete before kill.
TEST_F(TweenTest, KillRunsTheRightCallbacks) {
    const struct {
        const char* name;
        bool complete;
        bool useComplete;  // Complete() instead of Kill
        Strings events;
        float value;
    } cases[] = {
        {"kill", false, false, {"kill"}, 5.f},
        {"kill and complete", true, false, {"complete", "kill"}, 10.f},
        {"complete", false, true, {"complete", "kill"}, 10.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        float v = 0.f;
        const TweenHandle h =
            Tween::Float(0.f, 10.f, 1.f, [&](float x) { v = x; }).SetEase(Ease::Linear).OnComplete(Log("complete")).OnKill(Log("kill"));
        Frames(30);
        if (c.useComplete) h.Complete();
        else h.Kill(c.complete);
        // Checked with no frame in between, so the callbacks must run inside the call itself. The
        // check after two more frames shows that none of them runs again.
        EXPECT_EQ(events, c.events);
        EXPECT_NEAR(v, c.value, 1e-3f);
        EXPECT_FALSE(h.IsActive());
        Frames(2);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(TweenTest, KillTargetAndKillAll) {
    Transform* a = Node({}, "a");
    Transform* b = Node({}, "b");
    float plain = 0.f;
    const TweenHandle moveA = Tween::Move(a, {5, 0, 0}, 1.f).OnKill(Log("a move"));
    const TweenHandle scaleA = Tween::Scale(a, 2.f, 1.f).OnKill(Log("a scale"));
    // Bound to the game object, not to its transform, yet KillTarget on the transform must still
    // find it; that makes the count 3.
    const TweenHandle onA = Tween::Float(0, 1, 1, [&](float v) { plain = v; }).SetTarget(a->Owner()).OnKill(Log("a value"));
    const TweenHandle moveB = Tween::Move(b, {5, 0, 0}, 1.f).OnKill(Log("b"));
    Frames(1);
    EXPECT_EQ(Tween::KillTarget(a), 3);
    EXPECT_EQ(events, (Strings{"a move", "a scale", "a value"}));
    EXPECT_FALSE(moveA.IsActive() || scaleA.IsActive() || onA.IsActive());
    EXPECT_TRUE(moveB.IsActive());
    // Has no target and has not run a frame yet, but KillAll must still reach it and run its kill
    // callback.
    Tween::Float(0, 1, 1, [](float) {}).OnKill(Log("other"));
    Tween::KillAll();
    EXPECT_EQ(events, (Strings{"a move", "a scale", "a value", "b", "other"}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Covers a tween on the object's transform, a value tween bound to the object and a paused one.
// With the object gone they end without even their kill callback.
TEST_F(TweenTest, TweenOnADestroyedObjectDiesSilently) {
    GameObject* go = GameObject::Create("doomed");
    Transform* t = go->GetTransform();
    float value = 0.f;
    const TweenHandle move = Tween::Move(t, {5, 0, 0}, 1.f).OnUpdate(Log("update")).OnComplete(Log("complete")).OnKill(Log("kill"));
    const TweenHandle bound = Tween::Float(0, 1, 1, [&](float v) { value = v; }).SetTarget(go).OnKill(Log("kill bound"));
    const TweenHandle paused = Tween::Scale(t, 2.f, 1.f).OnKill(Log("kill paused"));
    paused.Pause();
    Frames(2);
    // Drops the update entries logged by the first two frames, so whatever shows up later comes
    // from after the destruction.
    events.clear();
    Destroy(go);
    Frames(1);  // destroyed at the end of this frame; the tweens must not touch it again
    Frames(100);
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(bound.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    move.Kill(true);  // harmless on a dead handle
    EXPECT_TRUE(events.empty());
}

// The first tween lasts 3 frames and is dead after 5. Its handle must then act on nothing: had it
// reached the second tween, that one would be killed, have 5 loops or stand still at rate 0.
TEST_F(TweenTest, HandlesOfDeadTweensNeverReachRecycledOnes) {
    const TweenHandle first = Tween::Float(0, 1, 0.05f, [](float) {});
    Frames(5);
    ASSERT_FALSE(first.IsActive());
    float v = 0.f;
    const TweenHandle second = Tween::Float(0, 1, 1.f, [&](float x) { v = x; }).OnKill(Log("second killed"));
    EXPECT_NE(first.Id(), second.Id());
    first.Kill();
    first.SetLoops(5).SetTimeScale(0.f);
    Frames(1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(second.Loops(), 1);
    EXPECT_GT(v, 0.f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(TweenHandle().IsActive());
    // A default handle answers queries with neutral values instead of needing a check first.
    EXPECT_EQ(TweenHandle().Duration(), 0.f);
}

// With the clock at 0 the scaled tween stands still while the unscaled one covers 30 frames, or
// 0.5. At clock rate 2, 15 frames then advance the scaled one by 15 * 2/60 = 0.5.
TEST_F(TweenTest, ScaledAndUnscaledTime) {
    Transform* scaled = Node({}, "scaled");
    Transform* unscaled = Node({}, "unscaled");
    Tween::Move(scaled, {1, 0, 0}, 1.f).SetEase(Ease::Linear);
    Tween::Move(unscaled, {1, 0, 0}, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    engine.Clock().timeScale = 0.f;
    Frames(30);
    EXPECT_EQ(scaled->Position().x, 0.f);
    EXPECT_NEAR(unscaled->Position().x, 0.5f, 1e-3f);
    engine.Clock().timeScale = 2.f;
    Frames(15);
    EXPECT_NEAR(scaled->Position().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, RateMultiplierZeroHolds) {
    Transform* t = Node();
    const TweenHandle h = Tween::Move(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear);
    Frames(15);
    h.SetTimeScale(0.f);
    const float x = t->Position().x;
    Frames(30);
    EXPECT_EQ(t->Position().x, x);
    // A rate of zero is not a pause: the tween still counts as playing and goes on once the rate
    // changes.
    EXPECT_TRUE(h.IsPlaying());
    h.SetTimeScale(2.f);
    Frames(15);
    // 0.25 s at rate 1 plus 15 frames at rate 2, another 0.5 s, makes 0.75 of the way to 10.
    EXPECT_NEAR(t->Position().x, 7.5f, 1e-3f);
}

// From 2 to 12, half time is 7, and 15 frames backwards lead to 4.5. Reaching the start neither
// completes nor kills the tween; it waits at elapsed 0 so that a positive rate can play it again.
TEST_F(TweenTest, NegativeRateRollsBackAndHoldsAtTheStart) {
    Transform* t = Node({2, 0, 0});
    const TweenHandle h = Tween::Move(t, {12, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete(Log("complete")).OnKill(Log("kill"));
    Frames(30);
    EXPECT_NEAR(t->Position().x, 7.f, 1e-3f);
    h.SetTimeScale(-1.f);
    Frames(15);
    EXPECT_NEAR(t->Position().x, 4.5f, 1e-3f);
    Frames(60);  // well past the start
    EXPECT_EQ(t->Position().x, 2.f);
    EXPECT_EQ(h.Elapsed(), 0.f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsComplete());
    EXPECT_TRUE(events.empty());
    h.SetTimeScale(1.f);
    Frames(61);
    EXPECT_EQ(t->Position().x, 12.f);
    EXPECT_EQ(events, (Strings{"complete", "kill"}));
}

TEST_F(TweenTest, PlaybackControls) {
    float v = -1.f;
    // Auto-kill is off because the later Restart needs a tween that is still alive after
    // completing.
    const TweenHandle h = Tween::Float(0.f, 10.f, 1.f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetAutoKill(false).OnComplete(Log("complete"));
    // Goto applies the value at once, before any frame has run, and leaves the tween paused unless
    // its second argument asks it to play.
    h.Goto(0.25f);
    EXPECT_NEAR(v, 2.5f, 1e-5f);
    EXPECT_FALSE(h.IsPlaying());
    Frames(10);
    EXPECT_NEAR(v, 2.5f, 1e-5f);
    h.Goto(0.5f, true);
    Frames(6);
    // From 0.5 s, 6 frames add 0.1 s, which gives 6.
    EXPECT_NEAR(v, 6.f, 1e-3f);
    EXPECT_NEAR(h.ElapsedPercentage(), 0.6f, 1e-3f);
    h.Rewind();
    EXPECT_EQ(v, 0.f);
    Frames(5);
    EXPECT_EQ(v, 0.f);
    h.Restart();
    Frames(61);
    EXPECT_EQ(v, 10.f);
    EXPECT_TRUE(h.IsActive());  // auto-kill off: it stays, complete
    EXPECT_TRUE(h.IsComplete());
    EXPECT_EQ(events, Strings{"complete"});
    h.Restart();
    Frames(3);
    EXPECT_LT(v, 1.f);
    EXPECT_FALSE(h.IsComplete());
}

TEST_F(TweenTest, TweensMadeDuringTheTweenPhaseStartOnTheNextUpdate) {
    TweenHandle later;
    float v = 0.f;
    // 0.04 s is 2.4 frames, so the callback that makes the new tween runs in the third frame. The
    // new one must not be advanced in that same update.
    Tween::Float(0, 1, 0.04f, [](float) {}).OnComplete([&] {
        later = Tween::Float(0.f, 1.f, 1.f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    });
    Frames(3);
    ASSERT_TRUE(later.IsActive());
    EXPECT_EQ(later.Elapsed(), 0.f);
    Frames(1);
    EXPECT_NEAR(later.Elapsed(), kFrame, 1e-6f);
}

TEST_F(TweenTest, CallbacksMayKillAndReplaceThemselves) {
    int calls = 0;
    // Declared ahead of the tween because the callback captures it by reference; it is assigned
    // before the first frame can run the callback.
    TweenHandle h;
    h = Tween::Float(0, 1, 1, [](float) {}).OnUpdate([&] {
        ++calls;
        h.OnUpdate([&] {
            calls += 100;
            h.Kill();
        });
    });
    Frames(5);
    // The first call adds 1 and swaps in the second callback, which adds 100 and kills the tween.
    // A swap that was ignored would give 5, and a kill that failed would keep adding hundreds.
    EXPECT_EQ(calls, 101);
    EXPECT_FALSE(h.IsActive());
}

// The delay is 30 frames: nothing after 29, one call after 31, and no repeat in the following
// second.
TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, BadCallsAreLoggedAndGiveEmptyHandles) {
    LogCapture capture;
    // Four points cannot be split into Bézier segments of three, so the path tween must be refused
    // with the layout message.
    const std::vector<Vec3> four(4, Vec3(1.f));
    EXPECT_FALSE(Tween::Move(nullptr, {1, 0, 0}, 1.f).IsActive());
    EXPECT_FALSE(Tween::Path(Node(), four, 1.f, PathType::CubicBezier).IsActive());
    EXPECT_TRUE(capture.Contains("three waypoints per segment"));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Stands for a component that affects nothing but drawing, such as a mesh.
class Paint : public Component {
public:
    bool DrawsOnly() const override { return true; }
};

// Overrides nothing, so it stands for a component that may do more than draw.
class Tint : public Behaviour {};

// Does nothing when told of a change; being registered is what makes the tree count as watched.
struct Listener final : TransformWatcher {
    void OnTransformChanged(Transform&) override {}
};

// Unwatched headless runs move a tree that only draws when its tween ends, not on the way; a tree
// that holds anything else or is watched, a tween with an OnUpdate callback and full frames move
// every frame. The tween's time and callbacks run the same either way.
TEST_F(TweenTest, UnseenTreesThatOnlyDrawMoveWhenTheirTweensEnd) {
    struct Case {
        const char* name;
        std::function<void(Transform& node)> dress;
        bool withOnUpdate;
        bool skipUnseen;
        bool held;  // not moved half-way
    };
    Listener listener;
    const Case cases[] = {
        {"meshes only", [](Transform& n) { GameObject::Create("Mesh", &n)->AddComponent<Paint>(); }, false, true, true},
        {"a behaviour below", [](Transform& n) { GameObject::Create("Part", &n)->AddComponent<Tint>(); }, false, true, false},
        {"a watched child", [&](Transform& n) { GameObject::Create("Part", &n)->GetTransform()->AddWatcher(&listener); }, false, true, false},
        {"an OnUpdate callback", [](Transform&) {}, true, true, false},
        {"full frames", [](Transform&) {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Node({0, 0, 0});
        // Every case starts from a node that only draws, so what dress adds, the callback or the
        // setting alone decides the outcome.
        t->Owner()->AddComponent<Paint>();
        c.dress(*t);
        int updates = 0;
        int completes = 0;
        TweenHandle h = Tween::LocalMove(t, {0, 0, 10}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
        if (c.withOnUpdate) h.OnUpdate([&] { ++updates; });
        App::SetSkipUnseenWork(c.skipUnseen);
        Frames(30);
        EXPECT_NEAR(t->LocalPosition().z, c.held ? 0.f : 5.f, 1e-3f);
        EXPECT_EQ(completes, 0);
        Frames(31);
        // Put back before the cleanup, so the setting does not carry over into the next case or
        // test.
        App::SetSkipUnseenWork(false);
        EXPECT_EQ(t->LocalPosition(), Vec3(0, 0, 10));
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(updates, c.withOnUpdate ? 61 : 0);  // one a frame till the end
        // The listener is taken off before its child is destroyed. Destroy takes effect at the end
        // of a frame, hence the extra frame before the next case.
        for (Transform* child : t->Children()) child->RemoveWatcher(&listener);
        Destroy(t->Owner());
        Frames(1);
    }
}

// A setter marked as changing only looks runs like a transform tween on a tree that only draws:
// just at the end while nobody watches; every frame when unmarked, when the tree holds anything
// else, and in full frames. The tween's time and callbacks run the same either way.
TEST_F(TweenTest, DrawOnlySettersOnUnseenTreesRunWhenTheirTweensEnd) {
    struct Case {
        const char* name;
        bool drawsOnly;
        bool behaviourBelow;
        bool skipUnseen;
        bool held;  // the setter not called half-way
    };
    const Case cases[] = {
        {"draws only", true, false, true, true},
        {"not marked", false, false, true, false},
        {"a behaviour below", true, true, true, false},
        {"full frames", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Node({0, 0, 0});
        t->Owner()->AddComponent<Paint>();
        if (c.behaviourBelow) GameObject::Create("Part", t)->AddComponent<Tint>();
        // Starts at -1, outside the tween's range of 0 to 10, so a setter that has not run can be
        // told from one that was given the start value.
        float value = -1.f;
        int calls = 0;
        int completes = 0;
        TweenHandle h = Tween::Float(0.f, 10.f, 1.f, [&](float v) { value = v; ++calls; })
                            .SetEase(Ease::Linear)
                            .SetTarget(t->Owner())
                            .OnComplete([&] { ++completes; });
        // Marked after SetTarget in the chain above, because marking needs the target: its tree
        // decides whether the calls can be put off.
        if (c.drawsOnly) h.SetDrawsOnly();
        App::SetSkipUnseenWork(c.skipUnseen);
        Frames(30);
        EXPECT_NEAR(value, c.held ? -1.f : 5.f, 1e-3f);
        EXPECT_EQ(completes, 0);
        Frames(31);
        App::SetSkipUnseenWork(false);
        EXPECT_EQ(value, 10.f);
        EXPECT_EQ(completes, 1);
        // A held setter runs once, with the final value; otherwise it runs in each of the 30 + 31
        // frames.
        EXPECT_EQ(calls, c.held ? 1 : 61);
        Destroy(t->Owner());
        Frames(1);
    }
}

// Both refusals are logged: a value tween without a target has no tree to judge by, and a
// transform tween does not take the mark at all.
TEST_F(TweenTest, OnlyGetterSetterTweensWithATargetCanBeMarkedAsDrawingOnly) {
    Transform* t = Node({0, 0, 0});
    LogCapture capture;
    Tween::Float(0.f, 1.f, 1.f, [](float) {}).SetDrawsOnly();
    EXPECT_TRUE(capture.Contains("needs the target object"));
    Tween::LocalMove(t, {0, 0, 1}, 1.f).SetDrawsOnly();
    EXPECT_TRUE(capture.Contains("is for getter/setter tweens"));
}

}  // namespace
}  // namespace pf
