// The real window build (build/numroll) under an Xvfb the test starts: it renders, writes
// screenshots, pauses and resumes, takes clicks, and refuses to start without a display.
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/render/SoftwareRenderer.h"
#include "tests/platform/backend/ChildProcess.h"
#include "tests/common/TempFolder.h"
#include "tests/common/XServer.h"
#include "tests/platform/backend/XTool.h"

#include "platform/store/Store.h"

#include <SDL.h>
#include <nlohmann/json.hpp>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

using testing_x::ChildProcess;
using testing_x::XTool;

const std::string kProgram = std::string(NUMROLL_BINARY_DIR) + "/numroll";

std::string TempPng(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("numroll-window-" + std::to_string(getpid()) + "-" + name + ".png"))
        .string();
}

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    glm::vec3 Mean(int cx, int cyFromTop, int half) const {
        glm::vec3 sum(0.f);
        int n = 0;
        for (int y = cyFromTop - half; y <= cyFromTop + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                sum += glm::vec3(p[0], p[1], p[2]);
                ++n;
            }
        return n ? sum / float(n) : sum;
    }
};

bool LoadPng(const std::string& path, Image& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.rgba[size_t(y) * size_t(rgba->w) * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

// One run of the program with folders of its own: its data folder (--data-dir) and an empty home,
// so no run can reach the player's own per-user folder.
struct Program {
    testutil::TempFolder home, data;
    ChildProcess child;

    bool Start(const std::vector<std::string>& flags, std::vector<std::string> unset = {}) {
        std::vector<std::string> argv = {kProgram, "--data-dir", data.Path()};
        argv.insert(argv.end(), flags.begin(), flags.end());
        unset.insert(unset.end(), {"XDG_DATA_HOME", "XDG_CONFIG_HOME"});
        return child.Start(argv, unset, {{"HOME", home.Path()}});
    }
};

// Runs `numroll ... --screenshot FILE --after SECONDS` to the end; returns the image.
Image Screenshot(const std::vector<std::string>& flags, Program& run, const std::string& name) {
    const std::string file = TempPng(name);
    std::filesystem::remove(file);
    std::vector<std::string> argv = flags;
    argv.insert(argv.end(), {"--screenshot", file, "--after", "1.5"});
    Image image;
    ChildProcess& child = run.child;
    EXPECT_TRUE(run.Start(argv));
    EXPECT_EQ(child.Wait(90.0), 0) << child.Output();
    EXPECT_TRUE(LoadPng(file, image)) << "no PNG at " << file << "\n" << child.Output();
    std::filesystem::remove(file);
    return image;
}

float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

TEST(Window, WithoutADisplayItSaysSoInOneLineAndFails) {
    Program run;
    ChildProcess& child = run.child;
    ASSERT_TRUE(run.Start({"--scene", "demo"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}));
    EXPECT_EQ(child.Wait(30.0), 1);
    EXPECT_EQ(child.Lines(), std::vector<std::string>{pf::SdlBackend::kNoDisplayMessage}) << child.Output();
}

TEST(Window, TheDemoWritesAScreenshotOfTheWindowSize) {
    REQUIRE_XSERVER();
    struct Case {
        std::vector<std::string> flags;
        int width, height;
        bool bars;  // wider than 9:16: black bars left and right
    };
    const Case cases[] = {
        {{"--scene", "demo"}, 540, 960, false},
        {{"--scene", "demo", "--window", "360x640"}, 360, 640, false},
        {{"--scene", "demo-world", "--window", "800x900"}, 800, 900, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Program run;
        ChildProcess& child = run.child;
        const Image image = Screenshot(c.flags, run, std::to_string(c.width));
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        EXPECT_TRUE(child.WaitForLine("screenshot: ", 0.0));
        // A rendered picture, not one flat colour.
        std::set<uint32_t> colours;
        for (size_t i = 0; i < image.rgba.size(); i += 4 * 37)
            colours.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
        EXPECT_GT(colours.size(), 100u);
        // The top edge of the game's screen is sky: blue over red.
        const int screenWidth = c.bars ? c.height * 9 / 16 : c.width;
        const glm::vec3 sky = image.Mean(c.width / 2, 3, 2);
        EXPECT_GT(sky.b, sky.r + 40.f) << sky.r << "," << sky.g << "," << sky.b;
        const glm::vec3 bar = image.Mean(4, c.height / 2, 2);
        if (c.bars) {
            EXPECT_LT(bar.r + bar.g + bar.b, 3.f);
            EXPECT_GT(image.Mean((c.width - screenWidth) / 2 + 4, c.height / 2, 2).b, 50.f);
        } else {
            EXPECT_GT(bar.r + bar.g + bar.b, 60.f);
        }
    }
}

TEST(Window, SkyAndBallDifferInColour) {
    REQUIRE_XSERVER();
    Program run;
    ChildProcess& child = run.child;
    const Image image = Screenshot({"--scene", "demo-world"}, run, "ball");
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    // The demo logs where its ball is on screen (pixels from the bottom-left) and its radius there.
    std::string line, last;
    while (child.WaitForLine("demo: ball at ", 0.0, &line)) last = line;
    int x = 0, y = 0, radius = 0;
    ASSERT_EQ(std::sscanf(last.c_str(), "demo: ball at %d,%d radius %d", &x, &y, &radius), 3) << child.Output();
    ASSERT_GT(radius, 10) << last;
    ASSERT_TRUE(x - radius >= 0 && x + radius < image.width && y - radius >= 0 && y + radius < image.height) << last;
    // As the ball rolls, its white cap, the highlight, the pale trail or a burst may cover any one
    // pixel, so the whole inner half of the ball is read: most of it must be unlike the sky.
    const glm::vec3 sky = image.Mean(image.width / 2, 12, 3);
    const int cy = image.height - y, inner = radius / 2;
    int pixels = 0, unlike = 0;
    glm::vec3 nearest(0.f);
    float nearestDistance = 1e9f;
    for (int py = cy - inner; py <= cy + inner; ++py)
        for (int px = x - inner; px <= x + inner; ++px) {
            if ((px - x) * (px - x) + (py - cy) * (py - cy) > inner * inner) continue;
            const glm::vec3 c = image.Mean(px, py, 0);
            const float d = Distance(c, sky);
            ++pixels;
            if (d > 60.f) ++unlike;
            if (d < nearestDistance) nearestDistance = d, nearest = c;
        }
    EXPECT_GT(unlike * 2, pixels) << unlike << " of " << pixels << " ball pixels unlike the sky " << sky.r << ","
                                      << sky.g << "," << sky.b << "; the most sky-like " << nearest.r << "," << nearest.g
                                      << "," << nearest.b;
}

// The window chooses its samples by renderer (none on a software rasteriser such as Xvfb's
// llvmpipe, 4 on a GPU) unless --msaa says; either way the picture is the same scene.
TEST(Window, MultisamplingFollowsTheRendererUnlessTheFlagChooses) {
    REQUIRE_XSERVER();
    struct Case {
        std::vector<std::string> flags;
        int samples;   // -1: by the renderer
    };
    const Case cases[] = {{{}, -1}, {{"--msaa", "4"}, 4}, {{"--msaa", "0"}, 0}};
    std::vector<glm::vec3> skies;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        Program run;
        std::vector<std::string> flags = {"--scene", "demo-world"};
        flags.insert(flags.end(), c.flags.begin(), c.flags.end());
        const Image image = Screenshot(flags, run, "msaa" + std::to_string(c.samples));
        std::string line;
        ASSERT_TRUE(run.child.WaitForLine("window: ", 0.0, &line)) << run.child.Output();
        const int want = c.samples >= 0 ? c.samples : pf::IsSoftwareRenderer(line) ? 0 : pf::kGpuMultisamples;
        const std::string said = want > 0 ? std::to_string(want) + "x multisampling" : "no multisampling";
        EXPECT_NE(line.find(said), std::string::npos) << line;
        ASSERT_EQ(image.width, 540);
        skies.push_back(image.Mean(image.width / 2, 12, 3));
    }
    for (const glm::vec3& sky : skies) EXPECT_LT(Distance(sky, skies[0]), 6.f);
}

TEST(Window, TheGameKeepsItsDataInItsDataFolderAndNothingInTheHomeFolder) {
    REQUIRE_XSERVER();
    Program run;
    const Image image = Screenshot({}, run, "home");  // the whole game: boot, store, home screen
    EXPECT_EQ(image.width, 540);
    EXPECT_TRUE(std::filesystem::exists(run.data.File("settings.db"))) << run.child.Output();
    EXPECT_TRUE(std::filesystem::is_empty(run.home.Path()));
}


TEST(Window, MinimisingPausesRestoringResumesAndClicksReachThePointerAndTheButton) {
    REQUIRE_XSERVER();
    REQUIRE_XDOTOOL();
    Program run;
    ChildProcess& child = run.child;
    // The screenshot ends the program should the test lose it.
    ASSERT_TRUE(run.Start({"--scene", "demo", "--screenshot", TempPng("timer"), "--after", "120"}));
    ASSERT_TRUE(child.WaitForLine("window: ", 60.0)) << child.Output();
    ASSERT_TRUE(child.WaitForLine("demo: ball at ", 60.0)) << child.Output();  // frames are running

    const std::string window = XTool::FindWindow();
    ASSERT_FALSE(window.empty()) << "the window was not found";

    // No window manager runs under Xvfb: unmapping is how the window goes away.
    ASSERT_TRUE(XTool::Run({"windowunmap", "--sync", window}));
    EXPECT_TRUE(child.WaitForLine("app: paused", 20.0)) << child.Output();
    ASSERT_TRUE(XTool::Run({"windowmap", "--sync", window}));
    EXPECT_TRUE(child.WaitForLine("app: resumed", 20.0)) << child.Output();

    // A click 100 px from the left and 200 px from the top of the 540×960 window.
    ASSERT_TRUE(XTool::Run({"mousemove", "--window", window, "100", "200", "click", "1"}));
    EXPECT_TRUE(child.WaitForLine("demo: pointer down at 100,760", 20.0)) << child.Output();
    // The demo's "Play sound" button, in the middle of its panel: the click reaches its handler.
    ASSERT_TRUE(XTool::Run({"mousemove", "--window", window, "270", "470", "click", "1"}));
    EXPECT_TRUE(child.WaitForLine("demo: button clicked", 20.0)) << child.Output();

    child.Signal(SIGTERM);  // what closing the last window sends
    EXPECT_TRUE(child.WaitForLine("app: quit", 20.0)) << child.Output();
    EXPECT_EQ(child.Wait(20.0), 0);
    std::filesystem::remove(TempPng("timer"));
}

// One whole loop of the main mode by synthetic clicks, as a player would: the home screen shows,
// a click on it starts the run (level 0 is won going straight), the end-of-level screen appears,
// "No thanks" collects, the money it paid is in the store, and the next level starts on its home.
TEST(Window, OneWholeLevelIsPlayedByClicksAndItsPayoutIsStored) {
    REQUIRE_XSERVER();
    REQUIRE_XDOTOOL();
    Program run;
    ChildProcess& child = run.child;
    // No ad fills, so no full-screen ad covers a screen the clicks aim at.
    ASSERT_TRUE(run.Start({"--ad-fill", "0", "--screenshot", TempPng("loop"), "--after", "600"}));
    ASSERT_TRUE(child.WaitForLine("Open Canvas CanvasHome", 90.0)) << child.Output();
    const std::string window = XTool::FindWindow();
    ASSERT_FALSE(window.empty()) << "the window was not found";
    // The middle of the 540×960 window lies in the home screen's tap-to-start area. The flash-out
    // over it takes taps until it has faded, which a loaded machine draws out: tap again, as a
    // player would.
    bool started = false;
    for (int tap = 0; tap < 15 && !started; ++tap) {
        ASSERT_TRUE(XTool::Click(window, 270, 480));
        started = child.WaitForLine("CanvasHome: the run starts", 2.0);
    }
    ASSERT_TRUE(started) << child.Output();
    std::string paidLine;
    ASSERT_TRUE(child.WaitForLine("CanvasEndGame: paid ", 180.0, &paidLine)) << child.Output();
    const size_t at = paidLine.find("money ");
    ASSERT_NE(at, std::string::npos);
    const int money = std::stoi(paidLine.substr(at + 6));
    EXPECT_GT(money, 0);

    // "No thanks" shows 2.92 s of game time after the screen opens; centred 1520 reference units
    // from the top: 760 window pixels.
    ASSERT_TRUE(child.WaitForLine("CanvasEndGame: \"No thanks\" shows", 60.0)) << child.Output();
    ASSERT_TRUE(XTool::Click(window, 270, 760));
    ASSERT_TRUE(child.WaitForLine("Open Canvas CanvasHome", 20.0)) << child.Output();

    const auto store = pf::Store::Open(run.data.File("settings.db"));
    const nlohmann::json record = nlohmann::json::parse(store->GetString("Data"), nullptr, false);
    ASSERT_TRUE(record.is_object()) << store->GetString("Data");
    EXPECT_EQ(record.value("money", -1), money);
    EXPECT_EQ(record.value("level", -1), 1);

    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(20.0), 0);
    std::filesystem::remove(TempPng("loop"));
}

}  // namespace
