/*
 * Connects a Recording to the running game through two hooks, one on the pointer input and one on
 * the game clock. The recorder listens on both between Start and Finish and then writes the file.
 * The player answers on both from a loaded recording: before a frame NextFrameTime looks up its
 * duration, and during the frame Feed hands over its events. Both classes install functions that
 * capture this, so they cannot be copied and must remove the hooks before they go away.
 */
#include "app/ReplaySession.h"

#include "base/GameHelper.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "scenes/GameSystems.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace app {
namespace {

std::string StoreFile(const std::string& dataPath) {
    return (std::filesystem::path(dataPath) / scenes::GameSystems::kStoreFile).string();
}

}  // namespace

ReplayRecorder::ReplayRecorder(std::string file, std::vector<std::string> args, uint64_t seed, bool window)
    : file_(std::move(file)) {
    recording_.version = NUMROLL_VERSION;
    recording_.contentHash = ContentHash(scenes::DefaultContentDir());
    recording_.seed = seed;
    recording_.args = std::move(args);
    recording_.window = window;
}

// Also covers a run that ends without Finish; otherwise the hooks would call into a destroyed
// recorder.
ReplayRecorder::~ReplayRecorder() {
    pf::Input::SetTap({});
    GameHelper::SetClock({});
}

void ReplayRecorder::Start(const std::string& dataPath) {
    recording_.hasStartRecord = ReadWholeFile(StoreFile(dataPath), recording_.startRecord);
    // A failed read may leave part of the content behind, which must not end up in the file.
    if (!recording_.hasStartRecord) recording_.startRecord.clear();
    recording_.screenWidth = lastWidth_ = pf::App::ScreenWidth();
    recording_.screenHeight = lastHeight_ = pf::App::ScreenHeight();
    pf::Input::SetTap([this](const std::vector<pf::RawPointerEvent>& events) {
        const pf::TimeState& t = pf::Engine::Current().Clock();
        const bool resized = pf::App::ScreenWidth() != lastWidth_ || pf::App::ScreenHeight() != lastHeight_;
        // A headless run has a constant frame time, so quiet frames can be left out. A window run
        // keeps them all for their times.
        if (events.empty() && !resized && !recording_.window) return;
        ReplayFrame f;
        f.frame = t.frameCount;
        if (recording_.window) f.deltaTime = t.unscaledDeltaTime;
        if (resized) {
            lastWidth_ = pf::App::ScreenWidth();
            lastHeight_ = pf::App::ScreenHeight();
            f.screen = std::make_pair(lastWidth_, lastHeight_);
        }
        f.events = events;
        recording_.frames.push_back(std::move(f));
    });
    // Each reading is logged when the game asks, so playback depends on the game asking in the
    // same order.
    GameHelper::SetClock([this] {
        const std::time_t now = std::time(nullptr);
        recording_.clock.push_back(int64_t(now));
        return now;
    });
}

bool ReplayRecorder::Finish(uint64_t lastFrame, const std::string& summary, bool quit) {
    // Unhooked before encoding, so nothing more is added to the recording.
    pf::Input::SetTap({});
    GameHelper::SetClock({});
    recording_.lastFrame = lastFrame;
    recording_.summary = summary;
    recording_.quit = quit;
    if (WriteWholeFile(file_, EncodeRecording(recording_))) return true;
    std::fprintf(stderr, "numroll: cannot write the recording '%s'\n", file_.c_str());
    return false;
}

std::string ReplayPlayer::Load(const std::string& file, Recording& out) {
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) return "cannot read the replay '" + file + "'";
    if (std::string why = DecodeRecording(bytes, out); !why.empty()) return "the replay '" + file + "' " + why;
    // Compared before the content hash, so a version mismatch is reported without reading the
    // content folder.
    if (out.version != NUMROLL_VERSION)
        return "the replay '" + file + "' was recorded by numroll " + out.version + ", this is " + NUMROLL_VERSION;
    if (out.contentHash != ContentHash(scenes::DefaultContentDir()))
        return "the replay '" + file + "' was recorded with other content files";
    return {};
}

ReplayPlayer::~ReplayPlayer() {
    pf::Input::SetSource({});
    GameHelper::SetClock({});
}

bool ReplayPlayer::SeedData(const std::string& dataPath) const {
    // With no saved record at the start, the folder is left as it is and the game starts from
    // nothing, as it did then.
    if (!r_.hasStartRecord) return true;
    if (WriteWholeFile(StoreFile(dataPath), r_.startRecord)) return true;
    std::fprintf(stderr, "numroll: cannot write the replay's starting record into '%s'\n", dataPath.c_str());
    return false;
}

void ReplayPlayer::Start(bool headless) {
    headless_ = headless;
    recordedWidth_ = r_.screenWidth;
    recordedHeight_ = r_.screenHeight;
    // Set before the first frame; later size changes arrive through Feed.
    if (headless) pf::App::SetScreenSize(r_.screenWidth, r_.screenHeight);
    pf::Input::SetSource([this](std::vector<pf::RawPointerEvent>& events) { Feed(events); });
    // Past the recorded readings (a run that went elsewhere) the clock stands at the last one.
    GameHelper::SetClock([this] {
        if (r_.clock.empty()) return std::time(nullptr);
        // With three readings, the fourth and later calls return the third again. An empty list
        // was handled above, so size() - 1 cannot wrap.
        const int64_t t = r_.clock[std::min(nextClock_, r_.clock.size() - 1)];
        ++nextClock_;
        return std::time_t(t);
    });
}

void ReplayPlayer::Feed(std::vector<pf::RawPointerEvent>& events) {
    const uint64_t frame = pf::Engine::Current().Clock().frameCount;
    while (nextEvents_ < r_.frames.size() && r_.frames[nextEvents_].frame < frame) ++nextEvents_;
    // Frames without an entry leave the events untouched.
    if (nextEvents_ >= r_.frames.size() || r_.frames[nextEvents_].frame != frame) return;
    const ReplayFrame& f = r_.frames[nextEvents_++];
    // Applied before the events are scaled, because the recorder stores a new size with the events
    // latched at that size.
    if (f.screen) {
        recordedWidth_ = f.screen->first;
        recordedHeight_ = f.screen->second;
        if (headless_) pf::App::SetScreenSize(recordedWidth_, recordedHeight_);
    }
    events = f.events;
    if (headless_) return;
    // The window may differ from the recorded screen: the same place on the view.
    const float sx = float(pf::App::ScreenWidth()) / float(recordedWidth_);
    // Recorded at 540x960 and shown at 1080x1920, the point (100, 200) becomes (200, 400).
    const float sy = float(pf::App::ScreenHeight()) / float(recordedHeight_);
    for (pf::RawPointerEvent& e : events) e.pixel = pf::Vec2(e.pixel.x * sx, e.pixel.y * sy);
}

float ReplayPlayer::NextFrameTime() {
    if (!r_.window) return pf::HeadlessBackend::kFrameTime;
    // Called before the engine counts the frame, hence the plus one. The separate nextTime_ index
    // lets this look ahead without consuming the entry Feed still needs.
    const uint64_t frame = pf::Engine::Current().Clock().frameCount + 1;
    while (nextTime_ < r_.frames.size() && r_.frames[nextTime_].frame < frame) ++nextTime_;
    if (nextTime_ < r_.frames.size() && r_.frames[nextTime_].frame == frame && r_.frames[nextTime_].deltaTime)
        return *r_.frames[nextTime_].deltaTime;
    return pf::HeadlessBackend::kFrameTime;
}

}  // namespace app
