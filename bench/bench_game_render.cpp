// Frame cost of the real game in a window: the main scene at 540×960 through the GL backend
// (Mesa's software renderer, in an Xvfb started here when DISPLAY is unset), played by the
// autoplay bot. Two moments: the level's start (the first second after the tap, the camera
// swinging behind the ball and the HUD coming in) and mid-run (ten seconds in, the track pieces
// ahead and the HUD counting). One repetition is one whole frame — events, the game's step, its
// draw, the swap — at a fixed 1/60 s of game time, so the aggregates are per frame: median, p99.
// The CPU column is the game's own thread; the rest of a frame is the renderer's threads.
#include "autoplay/AutoplayDirector.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSystem.h"
#include "runner/PlayerCon.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"

#include "tests/common/XServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStartFrames = 60;     // "level start": the first second of the run
constexpr int kMidRunFrame = 600;    // "mid-run": from ten seconds into the run

bool EnsureDisplay() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
    return testing_x::XServer::Shared().Running();
}

struct GameWindow {
    std::string folder;
    pf::Engine engine;
    std::unique_ptr<pf::SdlBackend> window;
    std::unique_ptr<scenes::GameSystems> systems;
    uint64_t runStart = 0;    // frame at which the current run began, 0 while none is under way
    bool wasRunning = false;

    bool Open(std::string& error) {
        pf::Log::SetEcho(false);
        char pattern[] = "/tmp/numroll-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        window = std::make_unique<pf::SdlBackend>(engine);
        pf::WindowOptions o;
        o.vsync = false;
        o.hidden = true;
        // The window's own choice by default (none on llvmpipe); NUMROLL_BENCH_MSAA=4 measures the
        // multisampled screen a GPU gets, as bench_render.
        if (const char* ms = std::getenv("NUMROLL_BENCH_MSAA")) o.multisamples = std::atoi(ms);
        if (window->Open(o) != pf::WindowOpen::Ok) {
            error = "the window did not open: " + window->LastError();
            return false;
        }
        pf::Random::Seed(1);  // the same levels every run, as `--seed 1` plays them
        pf::App::SetDataPath(folder);
        systems = std::make_unique<scenes::GameSystems>(engine, folder, scenes::Device::Window);
        if (!systems->Ok()) {
            error = systems->Error();
            return false;
        }
        scenes::RegisterAll(engine);
        engine.LoadScene(scenes::kServicesPosition, pf::LoadMode::Additive);
        engine.ProcessSceneLoads();
        engine.LoadScene("Game");
        engine.ProcessSceneLoads();
        AutoplayDirector* bot = AutoplayDirector::Create(1000);
        bot->quitWhenDone = false;
        bot->onLevel = [](const AutoplayResult&) {};
        // Game time advances 1/60 s a frame; the pacing sleep only waits below a millisecond.
        window->SetFrameTimes([] { return 1.f / 60.f; });
        pf::App::SetTargetFrameRate(1000);
        return true;
    }

    bool Step() {
        if (!window->Step()) return false;
        const PlayerCon* player = PlayerCon::Ins();
        const bool running = player && player->IsRunning();
        if (running && !wasRunning) runStart = engine.Clock().frameCount;
        if (!running) runStart = 0;
        wasRunning = running;
        return true;
    }

    int FramesIntoRun() const { return runStart ? int(engine.Clock().frameCount - runStart) : -1; }

    // Untimed frames until the run is `from` to `to` frames old (the next run when past it).
    bool Reach(int from, int to) {
        for (int guard = 0; guard < 60 * 60 * 10; ++guard) {
            const int at = FramesIntoRun();
            if (at >= from && at < to) return true;
            if (!Step()) return false;
        }
        return false;
    }
};

GameWindow* TheGame(std::string& error) {
    static std::string openError;
    static GameWindow* game = [] {
        if (!EnsureDisplay()) {
            openError = "no display: Xvfb could not start";
            return static_cast<GameWindow*>(nullptr);
        }
        auto* g = new GameWindow();
        if (!g->Open(openError)) return static_cast<GameWindow*>(nullptr);
        return g;
    }();
    error = openError;
    return game;
}

double Percentile99(const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0.0 : s[std::min(s.size() - 1, size_t(double(s.size()) * 0.99))];
}

void GameFrame(benchmark::State& state, int from, int to) {
    std::string error;
    GameWindow* game = TheGame(error);
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!game->Reach(from, to)) {
        state.SkipWithError("the bot did not reach that moment of a run");
        return;
    }
    for (auto _ : state) game->Step();
    if (pf::RenderSystem* render = pf::RenderSystem::CurrentOrNull()) state.counters["draw_calls"] = render->LastDrawCalls();
}

void BM_GameFrame_LevelStart(benchmark::State& state) { GameFrame(state, 0, kStartFrames); }
void BM_GameFrame_MidRun(benchmark::State& state) { GameFrame(state, kMidRunFrame, kMidRunFrame + 600); }

BENCHMARK(BM_GameFrame_LevelStart)
    ->Iterations(1)
    ->Repetitions(kStartFrames)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GameFrame_MidRun)
    ->Iterations(1)
    ->Repetitions(300)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
