/*
 * Ticks the engine without a window and feeds it a pointer scripted by frame number. Step runs the
 * due actions first, so their input is in place before the tick. Drag queues its moves through At,
 * whereas Press, MoveTo and Release feed input immediately.
 */
#include "platform/backend/HeadlessBackend.h"

#include "platform/core/Application.h"

namespace pf {

HeadlessBackend::HeadlessBackend(Engine& engine) : engine_(engine) {
    App::SetHeadless(true);
    App::SetScreenSize(kScreenWidth, kScreenHeight);
    Input::Reset();
    engine_.AddSystem(&input_);
}

HeadlessBackend::~HeadlessBackend() { engine_.RemoveSystem(&input_); }

bool HeadlessBackend::Step() {
    const uint64_t next = engine_.Clock().frameCount + 1;
    // Each action leaves the map before it runs, so it may call At itself; the <= also picks up
    // entries whose frame has already passed.
    for (auto it = script_.begin(); it != script_.end() && it->first <= next;) {
        auto action = std::move(it->second);
        it = script_.erase(it);
        action();
    }
    engine_.Tick(frameTime_ ? frameTime_() : kFrameTime);
    return !App::QuitRequested();
}

int HeadlessBackend::RunFrames(int frames) {
    int ran = 0;
    while (ran < frames) {
        ++ran;
        if (!Step()) break;
    }
    return ran;
}

bool HeadlessBackend::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // The frame that quits still gets its check.
        if (!Step()) return condition();
        if (condition()) return true;
    }
    return false;
}

void HeadlessBackend::Press(Vec2 pixel) {
    pointer_ = pixel;
    Input::FeedDown(0, pixel);
}

void HeadlessBackend::MoveTo(Vec2 pixel) {
    pointer_ = pixel;
    Input::FeedMove(0, pixel);
}

void HeadlessBackend::Release() { Input::FeedUp(0, pointer_); }

void HeadlessBackend::Drag(Vec2 from, Vec2 to, int frames) {
    // With frameCount 10 and frames 2: press on 11, moves to the midpoint and end on 12 and 13,
    // release on 14.
    const uint64_t start = engine_.Clock().frameCount + 1;
    At(start, [this, from] { Press(from); });
    for (int i = 1; i <= frames; ++i) {
        const Vec2 p = from + (to - from) * (float(i) / float(frames));
        At(start + uint64_t(i), [this, p] { MoveTo(p); });
    }
    At(start + uint64_t(frames) + 1, [this] { Release(); });
}

void HeadlessBackend::At(uint64_t frame, std::function<void()> action) { script_.emplace(frame, std::move(action)); }

}  // namespace pf
