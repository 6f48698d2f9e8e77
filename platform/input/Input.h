#pragma once
// Pointer and touch state. Backends feed raw events at any time; the input system latches them
// at the start of each frame, so every step of one frame sees the same state.
// Positions are screen pixels with the origin at the bottom-left corner, y up.
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position{0.f};
    Vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

// One raw pointer event as a frame latches it (recordings keep these).
struct RawPointerEvent {
    enum class Kind : uint8_t { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int id = 0;
    Vec2 pixel{0.f};
};

namespace Input {
// The primary pointer (the mouse, or the first finger down).
bool GetPointerDown();   // pressed this frame
bool GetPointer();       // held (true on the press frame, false on the release frame)
bool GetPointerUp();     // released this frame
Vec2 PointerPosition();
Vec2 PointerDelta();     // movement since the last frame

int TouchCount();
const Touch& GetTouch(int index);

// Backend side.
void FeedDown(int id, Vec2 pixel);
void FeedMove(int id, Vec2 pixel);
void FeedUp(int id, Vec2 pixel);
void FeedCancel(int id);
void Latch();   // applies the events fed since the last frame
void Reset();   // forgets everything (tests, scene teardown), the source and the tap too
// Recording and replay. While a source is set, each frame's events come from it alone: whatever
// backends or the bot feed is dropped, so a replay cannot be steered off its recording. The tap
// sees the events of every latch (called once per frame, also with none).
void SetSource(std::function<void(std::vector<RawPointerEvent>&)> source);
void SetTap(std::function<void(const std::vector<RawPointerEvent>&)> tap);
}  // namespace Input

// Latches input at the start of every frame.
class InputSystem final : public EngineSystem {
public:
    void BeginFrame() override { Input::Latch(); }
};

}  // namespace pf
