#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0, i.e. WebGL 2, on
// the page in the browser build), real frame time, the mouse
// as the primary pointer (id 0) and touch fingers (ids 1 and up). The screen is the letterboxed
// 9:16 rect of the drawable (App::ScreenWidth/Height in pixels). Minimising pauses the app
// (OnAppPause), closing quits it; each app event is logged ("app: paused", "app: resumed",
// "app: quit").
#include "platform/backend/sdl/Letterbox.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace pf {

struct WindowOptions {
    int width = 540, height = 960;
    std::string title = "Numroll";
    bool hidden = false;       // benchmarks draw without showing anything
    bool vsync = true;
    // Samples per pixel of the screen (0 = none). Unset: kGpuMultisamples on a GPU, none on a
    // software rasteriser. The window itself is made without multisampling and the screen is
    // drawn multisampled offscreen and resolved into it (in the browser the canvas is asked for
    // its own, as the page cannot tell what renders it); falls back to none when refused.
    std::optional<int> multisamples;
};

constexpr int kGpuMultisamples = 4;

enum class WindowOpen { Ok, NoDisplay, Failed };

class SdlBackend {
public:
    static constexpr const char* kNoDisplayMessage = "no display: use --headless or run under Xvfb";

    explicit SdlBackend(Engine& engine);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and makes its GL context current. NoDisplay when SDL finds no video
    // device; Failed (logged) when the window or a 3.3 context cannot be made.
    WindowOpen Open(const WindowOptions& options);
    // Starts SDL's video (Open does it too, once). Call it before starting any thread: SDL may
    // fork there (D-Bus), and a fork taken while another thread allocates can hang the child.
    WindowOpen StartVideo();
    const std::string& LastError() const { return error_; }

    // After `seconds` of real time, writes a PNG of the window and ends the loop.
    void ScreenshotAfter(const std::string& file, float seconds);
    void StopAfterFrames(int frames);
    // Replays: each frame's time comes from `next` instead of the real clock (pacing stays real).
    void SetFrameTimes(std::function<float()> next) { frameTime_ = std::move(next); }

    // One frame: events, the engine's tick with the real frame time, present. False once the
    // loop should end (window closed, App::Quit, screenshot taken).
    bool Step();
    // Steps until the end; sends the app-quit event once. Returns the exit code.
    int Run();
#ifdef __EMSCRIPTEN__
    // The browser form of Run: returns at once; the page then steps once per animation frame
    // (calling `afterFrame` after each) and, at the end, sends the app-quit event and calls
    // `ended` with the exit code. Whatever the loop uses must outlive main: keep it on the heap.
    void RunInBrowser(std::function<void()> afterFrame, std::function<void(int)> ended);
#endif

    Letterbox Screen() const { return box_; }
    // The samples the screen is drawn with offscreen (0: straight into the window).
    int ScreenSamples() const { return screenSamples_; }
    SDL_Window* Window() const { return window_; }
    bool Paused() const { return paused_; }
    // The browser's page is hidden or left (true), or shows again: the game pauses and resumes as
    // when the window is minimised and restored.
    void SetPageHidden(bool hidden);

private:
    void HandleEvent(const SDL_Event& e);
    void SetPaused(bool paused);
    void UpdateScreen();
    Vec2 ToScreen(float windowX, float windowY) const;
    int FingerId(int64_t sdlFinger, bool assign);
    bool WriteScreenshot();
    void Finish();
    void BrowserFrame();

    Engine& engine_;
    InputSystem input_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    int screenSamples_ = 0;
    std::string error_;
    Letterbox box_;
    int windowWidth_ = 0, windowHeight_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    bool mouseDown_ = false;
    std::vector<int64_t> fingers_;   // slot i holds the SDL finger fed as id i + 1 (-1: free)
    bool paused_ = false;
    bool quitting_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
    uint64_t lastCounter_ = 0;
    double realElapsed_ = 0.0;
    std::string screenshotFile_;
    std::optional<float> screenshotAfter_;
    std::optional<int> frameLimit_;
    int framesRun_ = 0;
    std::function<float()> frameTime_;
    bool browserLoop_ = false;   // stepped by the page: never wait inside a step
    std::function<void()> afterFrame_;
    std::function<void(int)> ended_;
};

}  // namespace pf
