/*
 * Checks how tweens loop and how sequences place, play, rewind and kill their children. A test
 * builds tweens, advances time with Frames or jumps with Goto, then reads the node's transform, a
 * counter or the fixture's events list, which callbacks fill in the order they fire. Frames are
 * 1/60 s long, so frame counts are chosen to pass a boundary with a little to spare. Once a tween
 * is in a sequence, the sequence drives it, and the later tests rely on that.
 */
#include "TweenFixture.h"

#include "platform/core/Log.h"

#include <glm/gtc/quaternion.hpp>

namespace pf {
namespace {

using Strings = std::vector<std::string>;

// Each jump goes straight to a time without playing the frames before it. Yoyo at 1.25 is a
// quarter into the way back, so 0.75. At exactly 3 the last loop shows its end value and does not
// wrap to the start of a fourth.
TEST_F(TweenTest, LoopKindsAtPointsInTime) {
    const struct {
        LoopType type;
        float time;
        float expected;
    } cases[] = {
        {LoopType::Restart, 0.25f, 0.25f},     {LoopType::Restart, 1.25f, 0.25f},     {LoopType::Restart, 2.5f, 0.5f},
        {LoopType::Restart, 3.f, 1.f},         {LoopType::Yoyo, 1.25f, 0.75f},        {LoopType::Yoyo, 2.25f, 0.25f},
        {LoopType::Yoyo, 3.f, 1.f},            {LoopType::Incremental, 1.25f, 1.25f}, {LoopType::Incremental, 2.5f, 2.5f},
        {LoopType::Incremental, 3.f, 3.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " at " << c.time);
        float v = -1.f;
        Tween::Float(0.f, 1.f, 1.f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(3, c.type).Goto(c.time);
        EXPECT_NEAR(v, c.expected, 1e-5f);
    }
}

TEST_F(TweenTest, LoopKindsPlayedFrameByFrame) {
    const struct {
        LoopType type;
        int loops;
        Vec3 end;
    } cases[] = {
        {LoopType::Restart, 3, {1, 0, 0}},
        {LoopType::Yoyo, 2, {0, 0, 0}},
        {LoopType::Yoyo, 3, {1, 0, 0}},
        {LoopType::Incremental, 3, {3, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " x" << c.loops);
        Transform* t = Node();
        int steps = 0;
        bool completed = false;
        Tween::Move(t, {1, 0, 0}, 0.25f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { completed = true; });
        // One loop of 0.25 s is 15 frames; the two extra absorb rounding. The final loop also
        // counts as a step, so steps equals loops.
        Frames(15 * c.loops + 2);
        EXPECT_EQ(steps, c.loops);
        EXPECT_TRUE(completed);
        ExpectNear(t->Position(), c.end);
    }
}

TEST_F(TweenTest, IncrementalRotationKeepsTurning) {
    Transform* t = Node();
    Tween::Rotate(t, {0, 90, 0}, 0.2f).SetLoops(3, LoopType::Incremental);
    Frames(40);
    // Three quarter turns add up to 270 degrees. The absolute value is needed because a quaternion
    // and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(t->Rotation(), EulerToQuat({0, 270, 0}))), 1.f, 1e-4f);
}

TEST_F(TweenTest, EndlessLoopsKeepCounting) {
    int steps = 0;
    const TweenHandle h = Tween::Float(0, 1, 0.1f, [](float) {}).SetLoops(-1).OnStepComplete([&] { ++steps; });
    Frames(63);  // 1.05 s
    EXPECT_TRUE(h.IsActive());
    // 1.05 s is ten loops of 0.1 s and half of the next, so small rounding errors cannot change
    // the count.
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(h.CompletedLoops(), 10);
    EXPECT_TRUE(std::isinf(h.Duration(true)));
    h.Complete();  // ignored for endless loops
    EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, SequenceTimeline) {
    // Each entry records the sequence's own clock when it fires.
    SequenceHandle s = Tween::Sequence();
    // The name is captured by value because the argument is gone by the time the callback fires;
    // the sequence and the events list outlive it and are captured by reference. Times are stored
    // in hundredths of a second.
    auto at = [&](const std::string& name) {
        return [&, name] { events.push_back(name + "@" + std::to_string(int(std::lround(s.Elapsed() * 100.f)))); };
    };
    auto span = [&](float duration, const std::string& name) {
        return Tween::Float(0, 1, duration, [](float) {}).OnStart(at(name + ">")).OnComplete(at(name + "<"));
    };
    s.Append(span(1.f, "A"))                // 0.25 .. 1.25 after the prepended interval
        .Append(span(0.5f, "B"))            // 1.25 .. 1.75
        .Join(span(0.25f, "C"))             // 1.25 .. 1.5
        .Insert(0.25f, span(0.5f, "D"))     // 0.5 .. 1.0
        .AppendInterval(0.5f)               // 1.75 .. 2.25
        .AppendCallback(at("cb"))           // 2.25
        .InsertCallback(0.f, at("zero"))    // 0.25
        .PrependInterval(0.25f);
    s.OnComplete(at("done"));
    // 0.25 prepended + 1 for A + 0.5 for B + 0.5 interval. C and D run alongside and add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 2.25f);
    Frames(150);
    // Times come from 1/60 s frames: each within a frame after its slot.
    const Strings expected = {"zero", "A>", "D>", "D<", "A<", "B>", "C>", "C<", "B<", "cb", "done"};
    // Start times in hundredths, matching the expected names by index. Names that share a slot
    // must still fire in the listed order.
    const int slots[] = {25, 25, 50, 100, 125, 125, 125, 150, 175, 225, 225};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string& e = events[i];
        const size_t split = e.find('@');
        EXPECT_EQ(e.substr(0, split), expected[i]);
        const int time = std::stoi(e.substr(split + 1));
        EXPECT_GE(time, slots[i]) << e;
        // A frame is 1.67 hundredths, which rounds up to 2.
        EXPECT_LE(time, slots[i] + 2) << e;
    }
}

TEST_F(TweenTest, SequencedMovesStartWhereTheLastEnded) {
    Transform* t = Node();
    Tween::Sequence()
        .Append(Tween::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Move(t, {1, 2, 0}, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::Scale(t, 2.f, 0.5f));
    Frames(45);
    // At 0.75 s the second move is halfway. It must take its start from where the first ended: had
    // it kept the position from when it was created, x would be only 0.5 here.
    EXPECT_NEAR(t->Position().x, 1.f, 1e-4f);
    EXPECT_NEAR(t->Position().y, 1.f, 0.05f);
    Frames(20);
    ExpectNear(t->Position(), {1, 2, 0});
    ExpectNear(t->LocalScale(), {2, 2, 2});
}

TEST_F(TweenTest, NestedSequencesAndRewind) {
    Transform* t = Node();
    SequenceHandle inner = Tween::Sequence();
    inner.Append(Tween::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear)).Append(Tween::Move(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear));
    SequenceHandle outer = Tween::Sequence();
    outer.AppendInterval(0.25f).Append(inner).Append(Tween::Move(t, {0, 1, 0}, 0.5f).SetEase(Ease::Linear));
    // Keeps the finished sequence alive so that it can be rewound and moved again below.
    outer.SetAutoKill(false);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.75f);
    Frames(60);  // 0.75 s into the inner sequence's first move... and second
    ExpectNear(t->Position(), {1, 0.5f, 0}, 0.02f);
    Frames(60);
    ExpectNear(t->Position(), {0, 1, 0});
    EXPECT_TRUE(outer.IsComplete());
    outer.Rewind();  // every child back to its own start, latest first
    ExpectNear(t->Position(), {0, 0, 0});
    // The last move begins at 0.25 + 1 = 1.25 s, so 1.5 s is halfway from (1, 1, 0) to (0, 1, 0).
    outer.Goto(1.5f);
    ExpectNear(t->Position(), {0.5f, 1, 0});
}

TEST_F(TweenTest, SequenceLoopsReplayTheTimeline) {
    Transform* t = Node();
    int starts = 0;
    SequenceHandle s = Tween::Sequence();
    s.AppendCallback([&] { ++starts; }).Append(Tween::Move(t, {2, 0, 0}, 0.25f)).SetLoops(3, LoopType::Restart);
    Frames(20);  // into the second loop: the move was rewound and plays again
    EXPECT_EQ(starts, 2);
    EXPECT_LT(t->Position().x, 2.f);
    Frames(30);
    EXPECT_EQ(starts, 3);
    ExpectNear(t->Position(), {2, 0, 0});
    // Without SetAutoKill(false), a sequence is gone once its last loop ends.
    EXPECT_FALSE(s.IsActive());

    Transform* y = Node({}, "yoyo");
    Tween::Sequence().Append(Tween::Move(y, {0, 4, 0}, 0.25f)).SetLoops(2, LoopType::Yoyo);
    Frames(16);
    // One frame into the way back, a linear move would already be 0.27 below the top, so this
    // tolerance relies on a default ease that is nearly flat at its end.
    ExpectNear(y->Position(), {0, 4, 0}, 0.05f);
    Frames(16);
    ExpectNear(y->Position(), {0, 0, 0});
}

TEST_F(TweenTest, KillingASequence) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        events.clear();
        Transform* t = Node();
        const TweenHandle a = Tween::Move(t, {1, 0, 0}, 0.5f).OnComplete(Log("a done")).OnKill(Log("a kill"));
        const TweenHandle b = Tween::Move(t, {1, 1, 0}, 0.5f).OnComplete(Log("b done")).OnKill(Log("b kill"));
        SequenceHandle s = Tween::Sequence();
        s.Append(a).Append(b).AppendCallback(Log("cb")).OnComplete(Log("seq done")).OnKill(Log("seq kill"));
        // About 0.17 s in, the first move is running and the second has not begun.
        Frames(10);
        s.Kill(complete);
        // Completing plays out the rest in timeline order, including the move that had not begun,
        // before any kill callback. Either way the children are killed before their sequence.
        const Strings expected = complete ? Strings{"a done", "b done", "cb", "seq done", "a kill", "b kill", "seq kill"}
                                          : Strings{"a kill", "b kill", "seq kill"};
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(a.IsActive() || b.IsActive() || s.IsActive());
        if (complete) ExpectNear(t->Position(), {1, 1, 0});
        Tween::KillAll();
    }
}

TEST_F(TweenTest, AChildKilledInsideASequenceIsSkipped) {
    Transform* t = Node();
    const TweenHandle move = Tween::Move(t, {5, 0, 0}, 0.5f);
    int calls = 0;
    SequenceHandle s = Tween::Sequence();
    s.Append(move).AppendCallback([&] { ++calls; });
    Frames(5);
    move.Kill();
    // The position at the kill must stay as it is, while the sequence still runs through the empty
    // slot, fires its callback once and ends.
    const float x = t->Position().x;
    Frames(40);
    EXPECT_EQ(t->Position().x, x);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequencesRefuseBadEdits) {
    LogCapture capture;
    const TweenHandle started = Tween::Float(0, 1, 1, [](float) {});
    // One frame on its own is enough to make this tween unfit for a sequence.
    Frames(1);
    SequenceHandle s = Tween::Sequence();
    s.Append(started);  // already running on its own
    EXPECT_TRUE(capture.Contains("only a tween that has not started"));
    const TweenHandle fresh = Tween::Float(0, 1, 1, [](float) {});
    s.Append(fresh);
    // Starts the sequence, which closes it to further edits.
    Frames(1);
    s.Append(Tween::Float(0, 1, 1, [](float) {}));
    EXPECT_TRUE(capture.Contains("cannot change once it has started"));
    // Only the one accepted child counts; either refused tween would have made this 2.
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    // A child follows its sequence's clock, so pausing it alone is refused with a log message.
    fresh.Pause();
    EXPECT_TRUE(capture.Contains("ignored on a tween inside a sequence"));
}

}  // namespace
}  // namespace pf
