// Running tweens must not allocate once warm: the game keeps hundreds alive every frame.
#include "TweenFixture.h"
#include "tests/common/AllocationCounter.h"

using testutil::g_allocations;
using testutil::g_counting;

namespace pf {
namespace {

// The loops are endless, so no tween finishes and the live set stays the same while allocations
// are counted.
TEST_F(TweenTest, RunningTweensDoNotAllocateOnceWarm) {
    const std::vector<Vec3> spline = {{0, 0, 10}, {5, 1, 20}, {0, 2, 30}};
    const std::vector<Vec3> bezier = {{0, 0, 10}, {3, 0, 2}, {3, 0, 8}};
    float sink = 0.f;
    for (int i = 0; i < 20; ++i) {
        Transform* t = Node(Vec3(float(i), 0, 0));
        Tween::Move(t, Vec3(float(i), 3, 0), 0.3f).SetLoops(-1, LoopType::Yoyo);
        Tween::Path(t, i % 2 ? spline : bezier, 20.f, i % 2 ? PathType::CatmullRom : PathType::CubicBezier)
            .SetSpeedBased()
            .SetLookAhead(0.01f, i % 4 < 2)
            .SetLoops(-1, LoopType::Incremental);
        Tween::ShakeRotation(t, 0.5f, 10.f).SetLoops(-1);
        Tween::Float(0, 1, 0.2f, [&](float v) { sink += v; }).SetLoops(-1).OnUpdate([&] { sink += 1.f; });
    }
    Transform* seqNode = Node();
    Tween::Sequence()
        .Append(Tween::Move(seqNode, {1, 0, 0}, 0.1f))
        .AppendCallback([&] { sink += 1.f; })
        .Join(Tween::Jump(seqNode, {2, 0, 0}, 1.f, 2, 0.2f))
        .SetLoops(-1, LoopType::Restart);
    // Lets the tweens do any first-frame setup, which may allocate, before the counter is reset.
    Frames(5);

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 120; ++i) tweens.UpdateTweens(kFrame, kFrame);
    // Counting stops before the checks, so what the test framework allocates is left out.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // Four tweens on each of 20 nodes give 80; the sequence and its two child tweens add 3.
    EXPECT_EQ(tweens.ActiveCount(), 20 * 4 + 3);
    EXPECT_GT(sink, 0.f);
}

TEST_F(TweenTest, FinishedTweensAreRecycled) {
    Transform* t = Node();
    for (int round = 0; round < 10; ++round) {
        // 0.05 s is three 1/60 s frames, so five frames finish a batch. Ten batches make 1000
        // tweens, but at most 100 live at once, which is the limit the pool must keep.
        for (int i = 0; i < 100; ++i) Tween::Move(t, {1, 0, 0}, 0.05f);
        Frames(5);
        ASSERT_EQ(tweens.ActiveCount(), 0);
    }
    EXPECT_LE(tweens.PoolSize(), 100u);
}

}  // namespace
}  // namespace pf
