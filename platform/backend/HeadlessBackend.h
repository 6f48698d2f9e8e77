#pragma once
// The headless backend: no window and no audio device, exactly 1/60 s per frame, and a scripted
// pointer on a virtual 1080×1920 screen. Tests, soak runs and benchmarks drive the game with it.
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <functional>
#include <map>

namespace pf {

class HeadlessBackend {
public:
    static constexpr float kFrameTime = 1.f / 60.f;
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;

    explicit HeadlessBackend(Engine& engine);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // One frame; false once the game asked to quit.
    bool Step();
    // Runs up to `frames` frames; returns how many ran (fewer when the game quits).
    int RunFrames(int frames);
    // Runs until `condition` holds (checked after each frame) or `maxFrames` ran.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);

    // The scripted pointer: events take effect at the start of the next frame.
    void Press(Vec2 pixel);
    void MoveTo(Vec2 pixel);
    void Release();
    // Press at `from`, move evenly to `to` over `frames` frames, release one frame later.
    void Drag(Vec2 from, Vec2 to, int frames);
    // Runs `action` just before the frame numbered `frame` (Time().frameCount after it) ticks.
    void At(uint64_t frame, std::function<void()> action);

    Vec2 PointerPixel() const { return pointer_; }
    // Replays of window runs: each frame's time comes from `next` instead of the fixed 1/60 s.
    void SetFrameTimes(std::function<float()> next) { frameTime_ = std::move(next); }

private:
    Engine& engine_;
    InputSystem input_;
    Vec2 pointer_{0.f};
    std::multimap<uint64_t, std::function<void()>> script_;
    std::function<float()> frameTime_;
};

}  // namespace pf
