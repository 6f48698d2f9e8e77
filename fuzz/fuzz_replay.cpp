// Fuzzes the replay file's reader (--replay). Whatever the bytes, reading gives a recording or one
// line saying why not, never a crash; a recording that was read holds only what the player can
// play (screens of a real size, frame times a clock can take, finite pointer positions, frames in
// order), and writes out and reads back to the same recording.
//
// The first byte picks the input's shape: the raw bytes as the file, or the bytes as the file's body
// with the magic line put in front and the checksum behind, so the fuzzer gets past both.
#include "app/ReplayFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_replay: %s\n", what);
    std::abort();
}

std::string Sealed(const std::string& body) {
    std::string bytes = std::string(app::Recording::kMagic) + body;
    uint64_t h = 1469598103934665603ull;
    for (char c : bytes) {
        h ^= uint8_t(c);
        h *= 1099511628211ull;
    }
    for (int i = 0; i < 8; ++i) bytes.push_back(char(uint8_t(h >> (8 * i))));
    return bytes;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Same(const app::Recording& a, const app::Recording& b) {
    if (a.version != b.version || a.contentHash != b.contentHash || a.seed != b.seed || a.args != b.args ||
        a.window != b.window || a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight ||
        a.hasStartRecord != b.hasStartRecord || a.startRecord != b.startRecord || a.clock != b.clock ||
        a.lastFrame != b.lastFrame || a.summary != b.summary || a.quit != b.quit || a.frames.size() != b.frames.size())
        return false;
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const app::ReplayFrame& f = a.frames[i];
        const app::ReplayFrame& g = b.frames[i];
        if (f.frame != g.frame || f.screen != g.screen || f.deltaTime.has_value() != g.deltaTime.has_value() ||
            (f.deltaTime && !SameBits(*f.deltaTime, *g.deltaTime)) || f.events.size() != g.events.size())
            return false;
        for (size_t e = 0; e < f.events.size(); ++e)
            if (f.events[e].kind != g.events[e].kind || f.events[e].id != g.events[e].id ||
                !SameBits(f.events[e].pixel.x, g.events[e].pixel.x) ||
                !SameBits(f.events[e].pixel.y, g.events[e].pixel.y))
                return false;
    }
    return true;
}

void CheckPlayable(const app::Recording& r) {
    if (r.screenWidth <= 0 || r.screenHeight <= 0) Broken("a screen without a size");
    uint64_t previous = 0;
    for (size_t i = 0; i < r.frames.size(); ++i) {
        const app::ReplayFrame& f = r.frames[i];
        if (i > 0 && f.frame <= previous) Broken("frames out of order");
        previous = f.frame;
        if (f.frame > r.lastFrame) Broken("a frame after the last one");
        if (f.screen && (f.screen->first <= 0 || f.screen->second <= 0)) Broken("a screen change without a size");
        if (f.deltaTime && !(std::isfinite(*f.deltaTime) && *f.deltaTime >= 0.f))
            Broken("a frame time no clock can take");
        for (const pf::RawPointerEvent& e : f.events)
            if (!std::isfinite(e.pixel.x) || !std::isfinite(e.pixel.y)) Broken("a pointer off every screen");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string bytes = (data[0] & 1) ? Sealed(rest) : rest;

    app::Recording read;
    const std::string why = app::DecodeRecording(bytes, read);
    if (!why.empty()) {
        if (why.find('\n') != std::string::npos) Broken("a message spans more than one line");
        return 0;
    }
    CheckPlayable(read);
    const std::string written = app::EncodeRecording(read);
    app::Recording again;
    if (!app::DecodeRecording(written, again).empty()) Broken("a written recording does not read back");
    if (!Same(read, again)) Broken("a written recording reads back different");
    if (app::EncodeRecording(again) != written) Broken("writing is not stable");
    return 0;
}
