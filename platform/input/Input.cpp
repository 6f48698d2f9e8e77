#include "platform/input/Input.h"

#include <algorithm>

namespace pf::Input {
namespace {
using Kind = RawPointerEvent::Kind;
using Event = RawPointerEvent;
struct Pointer {
    int id;
    Vec2 position;
    Vec2 previous;
    // False once the pointer is released or cancelled; the entry stays until the next Latch, so
    // its last phase is visible for one frame.
    bool held;
    TouchPhase phase;
};
struct State {
    std::vector<Event> queue;
    std::vector<Pointer> pointers;
    std::vector<Touch> touches;
    int primary = -1;  // id of the primary pointer, -1 when none is down
    bool down = false, held = false, up = false;
    Vec2 position{0.f}, delta{0.f}, lastPosition{0.f};
    std::function<void(std::vector<Event>&)> source;
    std::function<void(const std::vector<Event>&)> tap;
};
// At namespace scope: asked for by every getter, and a function's own static checks its guard
// on each call. Nothing reads input before main.
State g_state;
State& S() { return g_state; }
Pointer* FindPointer(int id) {
    for (Pointer& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}
}  // namespace

void FeedDown(int id, Vec2 pixel) { S().queue.push_back({Kind::Down, id, pixel}); }
void FeedMove(int id, Vec2 pixel) { S().queue.push_back({Kind::Move, id, pixel}); }
void FeedUp(int id, Vec2 pixel) { S().queue.push_back({Kind::Up, id, pixel}); }
void FeedCancel(int id) { S().queue.push_back({Kind::Cancel, id, Vec2(0.f)}); }

void Latch() {
    State& s = S();
    // No pointer, nothing fed and nobody replaying or listening: the frame starts as the last
    // one ended, with no movement.
    if (s.queue.empty() && s.pointers.empty() && s.primary < 0 && !s.source && !s.tap) {
        s.down = s.up = s.held = false;
        s.delta = s.position - s.lastPosition;
        s.lastPosition = s.position;
        s.touches.clear();
        return;
    }
    // Pointers that ended last frame are gone now (the others keep their order); the rest start
    // the frame stationary.
    size_t kept = 0;
    for (Pointer& p : s.pointers) {
        if (!p.held) continue;
        p.previous = p.position;
        p.phase = TouchPhase::Stationary;
        if (&s.pointers[kept] != &p) s.pointers[kept] = p;
        ++kept;
    }
    if (kept != s.pointers.size()) s.pointers.resize(kept);
    s.down = s.up = false;
    if (s.source) {
        s.queue.clear();
        s.source(s.queue);
    }
    if (s.tap) s.tap(s.queue);
    for (const Event& e : s.queue) {
        Pointer* p = FindPointer(e.id);
        switch (e.kind) {
        case Kind::Down:
            if (!p) {
                s.pointers.push_back({e.id, e.pixel, e.pixel, true, TouchPhase::Began});
                p = &s.pointers.back();
            }
            p->held = true;
            p->position = e.pixel;
            p->phase = TouchPhase::Began;
            if (s.primary < 0) {
                s.primary = e.id;
                s.down = true;
                s.lastPosition = e.pixel;
            }
            break;
        case Kind::Move:
            if (!p) break;
            p->position = e.pixel;
            if (p->phase != TouchPhase::Began) p->phase = TouchPhase::Moved;
            break;
        case Kind::Up:
        case Kind::Cancel:
            if (!p) break;
            if (e.kind == Kind::Up) p->position = e.pixel;
            p->held = false;
            p->phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            if (s.primary == e.id) {
                s.up = true;
                s.primary = -1;
            }
            break;
        }
    }
    s.queue.clear();
    // A pointer released this frame still reports its last position (its release point).
    const Pointer* primary = s.primary >= 0 ? FindPointer(s.primary) : nullptr;
    if (!primary && s.up) {
        for (const Pointer& p : s.pointers)
            if (!p.held) primary = &p;
    }
    s.held = s.primary >= 0;
    if (primary) s.position = primary->position;
    s.delta = s.position - s.lastPosition;
    s.lastPosition = s.position;
    if (s.touches.size() != s.pointers.size()) s.touches.resize(s.pointers.size());
    for (size_t i = 0; i < s.pointers.size(); ++i) {
        const Pointer& p = s.pointers[i];
        s.touches[i] = {p.id, p.position, p.position - p.previous, p.phase};
    }
}

void Reset() { S() = State{}; }
void SetSource(std::function<void(std::vector<RawPointerEvent>&)> source) { S().source = std::move(source); }
void SetTap(std::function<void(const std::vector<RawPointerEvent>&)> tap) { S().tap = std::move(tap); }

bool GetPointerDown() { return S().down; }
bool GetPointer() { return S().held; }
bool GetPointerUp() { return S().up; }
Vec2 PointerPosition() { return S().position; }
Vec2 PointerDelta() { return S().delta; }
int TouchCount() { return int(S().touches.size()); }
// A bad index gives a default Touch. A valid reference points into the list the next Latch
// rebuilds, so copy it to keep it longer.
const Touch& GetTouch(int index) {
    static const Touch none{};
    const auto& t = S().touches;
    return index >= 0 && size_t(index) < t.size() ? t[size_t(index)] : none;
}

}  // namespace pf::Input
