/*
 * Checks the numroll command line at two levels. The first tests call the parser in-process and
 * judge it by its error text, empty meaning accepted, and by the options it filled in. The later
 * tests start the built program through a shell and judge its exit code and printed lines. Those
 * runs share one helper that gives each run fresh folders, so nothing saved by one run reaches the
 * next and two runs can be compared as text.
 */
#include "app/Flags.h"

#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

TEST(Flags, ParsesValuesAndRejectsBadOnes) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // The refusals cover an unknown flag, a value left out, trailing characters as in 12x, and
    // numbers that parse but are out of range. For --msaa, 0 and 8 pass while 3, 16 and -4 do not.
    const Case cases[] = {
        {{}, true},
        {{"--headless", "--frames", "120", "--seed", "7", "--offline"}, true},
        {{"--data-dir", "/tmp/x", "--window", "720x1280"}, true},
        {{"--bogus"}, false},
        {{"--frames"}, false},
        {{"--frames", "-3"}, false},
        {{"--frames", "12x"}, false},
        {{"--seed", "abc"}, false},
        {{"--window", "720"}, false},
        {{"--window", "10x10"}, false},
        {{"--mode", "chess"}, false},
        {{"--after", "nan"}, false},
        {{"--msaa", "0"}, true},
        {{"--msaa", "8"}, true},
        {{"--msaa", "3"}, false},
        {{"--msaa", "16"}, false},
        {{"--msaa", "-4"}, false},
        {{"--msaa", "four"}, false},
    };
    for (const Case& c : cases) {
        const app::ParseResult r = app::ParseFlags(c.args);
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(r.error.empty(), c.ok) << joined << "-> " << r.error;
    }
    const app::Options o = app::ParseFlags({"--headless", "--frames", "120", "--seed", "7", "--window", "720x1280"}).options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_FALSE(o.msaa);  // unset: the window chooses by its renderer
    // An explicit 0 must stay apart from unset: an empty optional does not compare equal to 0, so
    // this fails if the value is dropped.
    EXPECT_EQ(app::ParseFlags({"--msaa", "0"}).options.msaa, 0);
    EXPECT_EQ(app::ParseFlags({"--msaa", "4"}).options.msaa, 4);
}

TEST(Flags, ServiceQaFlagsCheckTheirValues) {
    // --ad-fill is a share from 0 to 1, so 1.5 and -0.1 fall outside it. A --remote-timeout of 0
    // is refused, while 1.5 is accepted further down.
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"--ad-fill", "0"}, true},
        {{"--ad-fill", "1.5"}, false},
        {{"--ad-fill", "-0.1"}, false},
        {{"--ad-fail", "load"}, true},
        {{"--ad-fail", "display"}, true},
        {{"--ad-fail", "both"}, false},
        {{"--ad-seconds", "-1"}, false},
        {{"--remote-timeout", "0"}, false},
        {{"--consent-error", ""}, false},
        {{"--consent-form", "--region-screen", "--debug-analytics"}, true},
    };
    for (const auto& [args, ok] : cases) {
        const app::ParseResult r = app::ParseFlags(args);
        EXPECT_EQ(r.error.empty(), ok) << args[0] << " -> " << r.error;
    }
    const app::Options o = app::ParseFlags({"--ad-fill", "0.25", "--ad-fail", "display", "--ad-seconds", "2",
                                            "--remote-timeout", "1.5", "--geo-url", "http://127.0.0.1:9/geo",
                                            "--consent-error", "offline", "--region-screen"})
                               .options;
    EXPECT_DOUBLE_EQ(*o.adFill, 0.25);
    EXPECT_TRUE(o.adFailDisplay);
    EXPECT_FALSE(o.adFailLoad);
    EXPECT_DOUBLE_EQ(*o.adSeconds, 2.0);
    EXPECT_DOUBLE_EQ(*o.remoteTimeout, 1.5);
    EXPECT_EQ(o.geoUrl, "http://127.0.0.1:9/geo");
    EXPECT_EQ(o.consentError, "offline");
    EXPECT_TRUE(o.regionScreen);
    EXPECT_NE(app::Usage().find("--ad-fill P"), std::string::npos);
}

struct ProgramRun {
    int exitCode;
    std::string out;
};

// Every run gets a data folder and an empty home of its own: no run reaches the player's folder.
ProgramRun RunNumroll(const std::string& args, const std::string& environment = "") {
    // Both folders stay in scope until pclose has waited for the program, so they outlast it.
    const testutil::TempFolder home, data;
    // With the XDG variables unset, per-user paths fall back to HOME, the empty folder. args goes
    // in last and unquoted, so a caller can put shell redirections in it.
    const std::string cmd = "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + home.Path() + " " + environment + " " +
                            std::string(NUMROLL_BINARY_DIR) + "/numroll --data-dir " + data.Path() + " " + args;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // pclose gives a wait status, not an exit code: the code has to be unpacked with WEXITSTATUS,
    // and a run ended by a signal becomes -1.
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Program, BadFlagExitsTwoWithOneErrorLine) {
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout is
    // thrown away. The other way round both would be lost.
    const ProgramRun r = RunNumroll("--bogus 2>&1 1>/dev/null");
    EXPECT_EQ(r.exitCode, 2);
    // rfind from position 0 can match only at the very start, which makes this a starts-with
    // check.
    EXPECT_EQ(r.out.rfind("numroll: unknown option '--bogus'\nusage:", 0), 0u) << r.out;
}

TEST(Program, HeadlessRunPrintsItsSummary) {
    // The demo scene: the boot's ad start-up changes the time scale for a while, the demo never does.
    const ProgramRun r = RunNumroll("--headless --scene demo --frames 120 --seed 1 2>/dev/null");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("numroll: frames=120 scene="), std::string::npos) << r.out;
    // 120 frames come to 2.00 seconds, so each headless frame advances the time by 1/60 s.
    EXPECT_NE(r.out.find(" time=2.00 timescale="), std::string::npos) << r.out;
}

TEST(Program, AutoplayPrintsTheSameLinesForTheSameSeed) {
    const char* args = "--headless --autoplay 3 --seed 5 2>/dev/null";
    const ProgramRun first = RunNumroll(args);
    const ProgramRun second = RunNumroll(args);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(first.out, second.out);
    // One line per level, then the summary.
    std::vector<std::string> lines;
    // A last line without a newline still counts: next becomes the text's size, and the step past
    // it ends the loop.
    for (size_t at = 0, next; at < first.out.size(); at = next + 1) {
        next = first.out.find('\n', at);
        if (next == std::string::npos) next = first.out.size();
        lines.push_back(first.out.substr(at, next - at));
    }
    ASSERT_EQ(lines.size(), 4u) << first.out;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[size_t(i)].rfind("level=" + std::to_string(i) + " map=", 0), 0u) << lines[size_t(i)];
    EXPECT_EQ(lines[3].rfind("numroll: frames=", 0), 0u);
}

// Headless runs skip what only makes pixels (UI drawing, ball and rider skins, road meshes,
// particles, trails); the bot's lines must not change for it. Six levels take in all three
// endings, the creatures of the kick-ball ending and the new-ball pop-up with its model.
TEST(Program, AutoplayPlaysTheSameWithoutTheHeadlessShortcuts) {
    const ProgramRun fast = RunNumroll("--headless --autoplay 6 --seed 1 2>/dev/null");
    const ProgramRun full = RunNumroll("--headless --autoplay 6 --seed 1 2>/dev/null", "NUMROLL_FULL_FRAMES=1");
    EXPECT_EQ(fast.exitCode, 0);
    EXPECT_EQ(full.exitCode, 0);
    // Levels count from 0, so level=5 is the sixth and shows that the run got that far.
    EXPECT_NE(fast.out.find("level=5 "), std::string::npos) << fast.out;
    for (const char* ending : {"ending=Original", "ending=EnemyBall", "ending=KickBall"})
        EXPECT_NE(fast.out.find(ending), std::string::npos) << ending << " not played:\n" << fast.out;
    EXPECT_EQ(fast.out, full.out);
}

}  // namespace
