/*
 * Runs the engine in an SDL window with an OpenGL context. Open brings up video, window and
 * context; after that Step, called by Run or by the browser's loop, drains the events, ticks the
 * engine and presents one frame. UpdateScreen refreshes the window size, drawable size and
 * letterbox before each tick, and pointer events are mapped with the values of the latest refresh.
 * A close event, a quit request, the frame limit and a taken screenshot all end the run through
 * quitting_, and both loops then call Finish, which tells the engine once.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include "platform/backend/sdl/PngFile.h"
#include "platform/backend/sdl/ProcessClock.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderer.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cstring>

namespace pf {
namespace {

constexpr double kFirstFrameTime = 1.0 / 60.0;
constexpr int kDefaultFrameRate = 60;   // when the game sets none: the game is designed for 60
// How long a paused Step sleeps: it keeps the idle loop cheap, yet bounds the delay before a
// resume event is noticed.
constexpr uint32_t kPausedPollMs = 20;

// Sets the GL attributes before creating the window, since SDL picks the pixel format from them at
// that point. On failure no window is left and `window` is null, so the caller can simply try
// again with other samples.
bool MakeWindow(const WindowOptions& o, int samples, SDL_Window*& window, SDL_GLContext& context) {
#ifdef __EMSCRIPTEN__
    // The page's canvas: OpenGL ES 3.0, which the browser gives as WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

// Which video drivers to try. Without a display server SDL would fall back to drivers that show
// nothing (offscreen) or print their own complaints (wayland); the caller reports instead.
bool ChooseVideoDriver() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;  // the user's choice stands
#if defined(__linux__) || defined(__FreeBSD__)
    // A variable that is set but empty counts as no display.
    const bool x11 = SDL_getenv("DISPLAY") && *SDL_getenv("DISPLAY");
    const bool wayland = SDL_getenv("WAYLAND_DISPLAY") && *SDL_getenv("WAYLAND_DISPLAY");
    if (!x11 && !wayland) return false;
    // With both servers present wayland is tried first and x11 is the fallback.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? (x11 ? "wayland,x11" : "wayland") : "x11");
#endif
    return true;
}

}  // namespace

SdlBackend::SdlBackend(Engine& engine) : engine_(engine) {
    App::SetHeadless(false);
    Input::Reset();
    engine_.AddSystem(&input_);
}

// Takes things down in reverse: input_ leaves the engine while it still exists, the context goes
// before its window, and the video subsystem goes last.
SdlBackend::~SdlBackend() {
    engine_.RemoveSystem(&input_);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    // The last SDL user also releases what SDL keeps process-wide (its D-Bus connection).
    if (videoStarted_ && SDL_WasInit(0) == 0) SDL_Quit();
}

// SDL counts subsystem starts, so a repeated call must not start them again: the destructor gives
// back exactly one, with the same flags.
WindowOpen SdlBackend::StartVideo() {
    if (videoStarted_) return WindowOpen::Ok;
    if (!ChooseVideoDriver()) {
        error_ = "no DISPLAY or WAYLAND_DISPLAY";
        return WindowOpen::NoDisplay;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = SDL_GetError();
        return WindowOpen::NoDisplay;
    }
    videoStarted_ = true;
    return WindowOpen::Ok;
}

WindowOpen SdlBackend::Open(const WindowOptions& options) {
    if (const WindowOpen started = StartVideo(); started != WindowOpen::Ok) return started;
    SDL_GLContext context = nullptr;
#ifdef __EMSCRIPTEN__
    const int contextSamples = options.multisamples.value_or(kGpuMultisamples);
#else
    // The renderer is known only once there is a context: the window never pays for a
    // multisampled visual, the screen gets its samples offscreen.
    const int contextSamples = 0;
#endif
    // A multisampled context may be refused, so a second attempt asks for none. With zero samples
    // that attempt would be identical and is skipped.
    if (!MakeWindow(options, contextSamples, window_, context) &&
        (contextSamples == 0 || !MakeWindow(options, 0, window_, context))) {
        error_ = std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError();
        Log::Error("window: " + error_);
        return WindowOpen::Failed;
    }
    // Stored before the checks below, so that the destructor frees the context even when Open
    // fails there.
    context_ = context;
    SDL_GL_MakeCurrent(window_, context);
#ifndef __EMSCRIPTEN__
    // The version comes as major × 10 + minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        error_ = "the OpenGL context is older than 3.3";
        Log::Error("window: " + error_);
        return WindowOpen::Failed;
    }
#endif
    const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = rendererName ? rendererName : "unknown renderer";
#ifdef __EMSCRIPTEN__
    // Here any samples belong to the canvas's own context, so none are requested offscreen.
    screenSamples_ = 0;
    const int samples = contextSamples;
#else
    // An explicit option wins even on a software renderer; without one, software rendering gets no
    // samples and a GPU gets kGpuMultisamples. Negative values become 0.
    screenSamples_ = std::max(0, options.multisamples.value_or(IsSoftwareRenderer(renderer) ? 0 : kGpuMultisamples));
    const int samples = screenSamples_;
#endif
    if (options.vsync) SDL_GL_SetSwapInterval(1);
    // The minimum is itself 9:16, the shape FitAspect uses by default.
    SDL_SetWindowMinimumSize(window_, 90, 160);
    UpdateScreen();
    Log::Info("window: " + std::to_string(windowWidth_) + "x" + std::to_string(windowHeight_) + ", screen " +
              std::to_string(box_.width) + "x" + std::to_string(box_.height) + ", " + renderer + ", " +
              (samples > 0 ? std::to_string(samples) + "x multisampling" : std::string("no multisampling")));
    return WindowOpen::Ok;
}

// The seconds are compared with realElapsed_, which leaves out time spent paused. The first frame
// to reach them is saved and ends the run.
void SdlBackend::ScreenshotAfter(const std::string& file, float seconds) {
    screenshotFile_ = file;
    screenshotAfter_ = seconds;
}

void SdlBackend::StopAfterFrames(int frames) { frameLimit_ = frames; }

// Runs every frame, so a resize or a move to a display of another density needs no event handling.
// The letterbox is fitted in drawable pixels; the window size serves to map pointer positions.
void SdlBackend::UpdateScreen() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    box_ = FitAspect(drawableWidth_, drawableHeight_);
    App::SetScreenSize(box_.width, box_.height);
    // There may be no render system yet when Open calls this; a later frame then passes the output
    // on.
    if (RenderSystem* r = RenderSystem::CurrentOrNull()) {
        r->SetOutput(drawableWidth_, drawableHeight_, box_.x, box_.y, box_.width, box_.height);
        r->SetScreenSamples(screenSamples_);
    }
}

Vec2 SdlBackend::ToScreen(float windowX, float windowY) const {
    return WindowToScreen(Vec2(windowX, windowY), windowWidth_, windowHeight_, drawableWidth_, drawableHeight_, box_);
}

// Gives SDL's finger ids small numbers from 1 up, 0 being the mouse. A free slot holds -1 and is
// reused before the list grows: fingers A and B get 1 and 2, and once A lifts, a new finger C gets
// 1. Without `assign` an unknown finger yields -1, so a motion or lift with no known press is
// dropped.
int SdlBackend::FingerId(int64_t sdlFinger, bool assign) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == sdlFinger) return int(i) + 1;
    if (!assign) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = sdlFinger;
            return int(i) + 1;
        }
    fingers_.push_back(sdlFinger);
    return int(fingers_.size());
}

// Several window events can report the same change; the early return lets the engine hear of it
// once.
void SdlBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Log::Info(paused ? "app: paused" : "app: resumed");
    engine_.SendAppPause(paused);
    if (!paused) lastCounter_ = SDL_GetPerformanceCounter();  // the time away is not a frame
}

// Ignored before there is a window and after Finish, so no pause message follows the quit message.
void SdlBackend::SetPageHidden(bool hidden) {
    if (window_ && !finished_) SetPaused(hidden);
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quitting_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        // In the browser the page tells of its visibility first-hand (SetPageHidden); SDL's copies
        // would only come with the next frame, after the page is back.
        case SDL_WINDOWEVENT_HIDDEN:
            if (!browserLoop_) SetPaused(true);
            break;
        case SDL_WINDOWEVENT_SHOWN:
            if (!browserLoop_) SetPaused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(false); break;
        case SDL_WINDOWEVENT_CLOSE: quitting_ = true; break;
        default: break;
        }
        break;
    // SDL also reports touches as mouse events (which == SDL_TOUCH_MOUSEID); fingers are fed
    // from their own events, so those copies are skipped.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        Input::FeedDown(0, ToScreen(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only while the button is held: hovering is not a drag.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        Input::FeedMove(0, ToScreen(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        // A release without a press seen here is ignored, so each FeedUp for the mouse follows a
        // FeedDown.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        Input::FeedUp(0, ToScreen(float(e.button.x), float(e.button.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window; ToScreen expects window units.
        const Vec2 p = ToScreen(e.tfinger.x * float(windowWidth_), e.tfinger.y * float(windowHeight_));
        const int id = FingerId(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) Input::FeedDown(id, p);
        else if (e.type == SDL_FINGERMOTION) Input::FeedMove(id, p);
        else {
            Input::FeedUp(id, p);
            // Frees the slot only after the lift is fed, so the id can go to the next finger.
            fingers_[size_t(id - 1)] = -1;
        }
        break;
    }
    default: break;
    }
}

bool SdlBackend::Step() {
    if (!window_ || finished_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Checked ahead of the tick, so a close event or a request made between frames ends the run
    // without another frame.
    if (App::QuitRequested()) quitting_ = true;
    if (quitting_) return false;
    // Returning true keeps the caller looping, so events are still polled and the one that resumes
    // the game is seen.
    if (paused_) {
        // Like a phone app in the background: no frames until it comes back. (The page's loop
        // has no frames to give while the tab is hidden anyway, and must never block.)
        if (!browserLoop_) SDL_Delay(kPausedPollMs);
        return true;
    }

    const uint64_t now = SDL_GetPerformanceCounter();
    // A zero lastCounter_ means there is no earlier moment to measure from, so a nominal 1/60 s
    // stands in.
    const double dt = lastCounter_ ? double(now - lastCounter_) / double(SDL_GetPerformanceFrequency()) : kFirstFrameTime;
    lastCounter_ = now;
    realElapsed_ += dt;
    UpdateScreen();
    // A supplied frame time replaces dt for the engine only; realElapsed_ keeps following the real
    // clock.
    engine_.Tick(frameTime_ ? frameTime_() : float(dt));
    ++framesRun_;

    // Must come before the swap, after which the back buffer's contents are undefined. The
    // captured frame is still shown before Step returns false.
    if (screenshotAfter_ && realElapsed_ >= double(*screenshotAfter_)) {
        exitCode_ = WriteScreenshot() ? 0 : 1;
        quitting_ = true;
    }
    SDL_GL_SwapWindow(window_);
    if (framesRun_ == 1) {
        // The start-up figure: from exec to the first picture handed to the screen.
        const double since = SecondsSinceProcessStart();
        // Adding 0.5 rounds to the nearest millisecond: 0.2476 s is logged as 248.
        if (since >= 0.0) Log::Info("app: first frame shown " + std::to_string(int(since * 1000.0 + 0.5)) + " ms after start");
    }

    const int fps = App::TargetFrameRate() > 0 ? App::TargetFrameRate() : kDefaultFrameRate;
    const double spent = double(SDL_GetPerformanceCounter() - now) / double(SDL_GetPerformanceFrequency());
    const double budget = 1.0 / double(fps);
    // The browser paces its animation frames itself; a wait there would only block the page.
    if (spent < budget && !browserLoop_) SDL_Delay(uint32_t((budget - spent) * 1000.0));

    if (frameLimit_ && framesRun_ >= *frameLimit_) quitting_ = true;
    // Catches a request made during this tick, so the caller stops now instead of after one more
    // call.
    if (App::QuitRequested()) quitting_ = true;
    return !quitting_;
}

int SdlBackend::Run() {
    while (Step()) {}
    Finish();
    return exitCode_;
}

#ifdef __EMSCRIPTEN__
void SdlBackend::RunInBrowser(std::function<void()> afterFrame, std::function<void(int)> ended) {
    // Set before the loop starts, since it keeps Step from sleeping and makes it leave the shown
    // and hidden events to SetPageHidden.
    browserLoop_ = true;
    afterFrame_ = std::move(afterFrame);
    ended_ = std::move(ended);
    // fps 0: one step per animation frame (requestAnimationFrame); returns at once, main returns
    // and the page's loop calls back.
    emscripten_set_main_loop_arg([](void* self) { static_cast<SdlBackend*>(self)->BrowserFrame(); }, this, 0, 0);
}

void SdlBackend::BrowserFrame() {
    const bool more = Step();
    if (afterFrame_) afterFrame_();
    if (more) return;
    emscripten_cancel_main_loop();
    Finish();
    // Moved to a local first: if the callback destroys this backend, the function object being run
    // must not be destroyed with it.
    const auto ended = std::move(ended_);
    if (ended) ended(exitCode_);  // may destroy this backend
}
#endif

// Setting finished_ first makes any later call return at once, and Step then refuses further
// frames.
void SdlBackend::Finish() {
    if (finished_) return;
    finished_ = true;
    Log::Info("app: quit");
    engine_.SendAppQuit();
}

// Captures the whole drawable, black bars included, not just the letterboxed screen.
bool SdlBackend::WriteScreenshot() {
    const int w = drawableWidth_, h = drawableHeight_;
    std::vector<uint8_t> bottomUp(size_t(w) * size_t(h) * 4);
    // Rows are copied below as exactly w × 4 bytes; a pack alignment of 8 would pad rows of odd
    // width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> image(bottomUp.size());
    const size_t row = size_t(w) * 4;
    // OpenGL returns the bottom row first and WritePng wants the top one first: with h = 3, output
    // row 0 comes from row 2.
    for (int y = 0; y < h; ++y) std::memcpy(&image[size_t(y) * row], &bottomUp[size_t(h - 1 - y) * row], row);
    std::string error;
    const bool ok = WritePng(screenshotFile_, w, h, image.data(), error);
    if (ok) Log::Info("screenshot: " + screenshotFile_ + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    else Log::Error("screenshot: cannot write " + screenshotFile_ + ": " + error);
    return ok;
}

}  // namespace pf
