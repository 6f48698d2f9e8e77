// Recording a run and playing it back: the same lines and the same saved record, whether the bot
// or synthetic mouse clicks in a window played it; damaged or foreign files are refused.
#include "app/ReplayFile.h"

#include "tests/common/TempFolder.h"
#include "tests/common/XServer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const std::string kProgram = std::string(NUMROLL_BINARY_DIR) + "/numroll";

// exitCode stays -1 when the shell did not exit normally, which no expected code in these tests
// equals.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::vector<std::string> errLines;
};

// Runs a shell command line (the program and its flags); stdout is kept, stderr read as lines.
// HOME is an empty folder of its own: nothing reaches the player's per-user folder.
RunResult Shell(const std::string& line, const std::string& env = "") {
    const testutil::TempFolder home;
    // The pipe carries stdout only, so stderr goes through a file. It lies in the temporary home
    // and has to be read before this function returns.
    const std::string err = home.File("stderr.txt");
    const std::string cmd = "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + home.Path() + " " + env + " " + line +
                            " 2>" + err;
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    for (std::string l; std::getline(in, l);) r.errLines.push_back(l);
    return r;
}

// Every key and value of a data folder's saved record, one row a line.
std::string RecordRows(const std::string& dataDir) {
    // The rows become one string so that two folders can be compared with a single equality. A
    // column that is NULL is written as the word NULL, because building a string from a null
    // pointer is undefined.
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2((dataDir + "/settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so it is closed here too;
        // closing a null handle does nothing.
        sqlite3_close(db);
        // Two folders without a record would compare equal through this text, so a test that
        // compares records should also look for a key it expects.
        return "(no record)";
    }
    sqlite3_stmt* stmt = nullptr;
    // Ordering by the first column makes the text independent of the order in which the rows were
    // written.
    if (sqlite3_prepare_v2(db, "SELECT * FROM settings ORDER BY 1", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                rows += (text ? text : "NULL") + std::string(c + 1 < sqlite3_column_count(stmt) ? "|" : "\n");
            }
        }
    }
    // The statement has to go before the connection, since sqlite3_close refuses while one is
    // open. If the prepare failed, stmt is still null and finalizing it does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

std::string Read(const std::string& path) {
    std::string bytes;
    app::ReadWholeFile(path, bytes);
    return bytes;
}

// Counts lines that begin with the prefix; a match further along a line does not count. For
// "level=0 a\nlevel=1 b\n" the prefix "level=" gives 2, and "level=1 " gives 1. A last line
// without a newline is looked at as well.
size_t CountLines(const std::string& text, const std::string& prefix) {
    size_t n = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (text.compare(at, prefix.size(), prefix) == 0) ++n;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return n;
}

// Each test records into one data folder and plays back into another, so equal records cannot come
// from sharing a folder. dir has to be declared first: the paths below are built from it, and
// members are initialised in the order of their declaration.
class Replay : public ::testing::Test {
protected:
    testutil::TempFolder dir;
    std::string file = dir.File("run.replay");
    std::string recordData = dir.File("recorded");
    std::string replayData = dir.File("replayed");

    RunResult Record(const std::string& flags) {
        return Shell(kProgram + " --data-dir " + recordData + " --record " + file + " " + flags);
    }
    // The playback gets no seed, level count or mode from here; what it plays has to come from the
    // file. extra adds flags and env adds variables for the one test that needs other content.
    RunResult Play(const std::string& path, const std::string& extra = "", const std::string& env = "") {
        return Shell(kProgram + " --replay " + path + " --data-dir " + replayData + " " + extra, env);
    }
};

TEST_F(Replay, BotRunPlaysBackToTheSameLinesAndRecord) {
    const RunResult recorded = Record("--headless --autoplay 3 --seed 1");
    ASSERT_EQ(recorded.exitCode, 0);
    ASSERT_EQ(CountLines(recorded.out, "level="), 3u) << recorded.out;
    ASSERT_EQ(CountLines(recorded.out, "numroll: frames="), 1u) << recorded.out;
    const RunResult replayed = Play(file);
    EXPECT_EQ(replayed.exitCode, 0);
    // The whole output is compared, so the summary's frame count has to agree as well as the level
    // lines.
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_EQ(RecordRows(replayData), RecordRows(recordData));
    // Guards the comparison above: two missing or empty records would also be equal, but they hold
    // no money row.
    EXPECT_NE(RecordRows(replayData).find("money"), std::string::npos);
    // Three levels of steering stay small.
    EXPECT_LT(std::filesystem::file_size(file), 64u * 1024u);
}

TEST_F(Replay, StartsFromTheRecordedRecordAndNotTheFolderItRunsIn) {
    // A first run leaves a record; the recorded second one starts from it.
    ASSERT_EQ(Shell(kProgram + " --data-dir " + recordData + " --headless --autoplay 2 --seed 3").exitCode, 0);
    const RunResult recorded = Record("--headless --autoplay 1 --seed 4");
    ASSERT_EQ(recorded.exitCode, 0);
    // The first run played levels 0 and 1, so the recorded one has to begin at level 2. The space
    // after the number keeps a level such as 20 from matching.
    EXPECT_EQ(CountLines(recorded.out, "level=2 "), 1u) << recorded.out;  // the third level
    const RunResult replayed = Play(file);
    EXPECT_EQ(replayed.exitCode, 0);
    EXPECT_EQ(replayed.out, recorded.out);
    // replayData never saw the first two levels. Its rows can match only if the playback took its
    // starting record from the file.
    EXPECT_EQ(RecordRows(replayData), RecordRows(recordData));
}

TEST_F(Replay, PlaysThePointerEventsOfTheFileNotTheBots) {
    ASSERT_EQ(Record("--headless --autoplay 2 --seed 1").exitCode, 0);
    app::Recording r;
    // Decoding answers with an error text, and an empty one means success.
    ASSERT_EQ(app::DecodeRecording(Read(file), r), "");
    ASSERT_FALSE(r.frames.empty());
    // Without its pointer events the run never starts: the watching bot cannot start it either.
    r.frames.clear();
    const std::string silent = dir.File("silent.replay");
    ASSERT_TRUE(app::WriteWholeFile(silent, app::EncodeRecording(r)));
    const RunResult replayed = Play(silent);
    // Exit code 1 marks a playback that ran but did not follow the recording; files refused before
    // the run give 2, as the tests below check.
    EXPECT_EQ(replayed.exitCode, 1);
    EXPECT_EQ(CountLines(replayed.out, "level="), 0u) << replayed.out;
    ASSERT_FALSE(replayed.errLines.empty());
    EXPECT_NE(replayed.errLines.back().find("went elsewhere"), std::string::npos) << replayed.errLines.back();
}

TEST_F(Replay, DamagedOrForeignFilesGiveOneLineAndExitTwo) {
    ASSERT_EQ(Record("--headless --autoplay 1 --seed 2").exitCode, 0);
    const std::string good = Read(file);
    app::Recording r;
    ASSERT_EQ(app::DecodeRecording(good, r), "");
    app::Recording older = r;
    // Only the version differs and the file is encoded afresh, so it is whole in itself and has to
    // be refused for its version, not as corrupt.
    older.version = "0.0.1";
    std::string flipped = good;
    // Changes a single bit in the middle and keeps the length, so a length check alone would not
    // notice it.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 9), "is corrupt or truncated"},
        {"half", good.substr(0, good.size() / 2), "is corrupt or truncated"},
        {"flipped", flipped, "is corrupt or truncated"},
        {"empty", "", "is not a numroll replay"},
        {"text", "level=0 map=0\n", "is not a numroll replay"},
        {"older", app::EncodeRecording(older), "was recorded by numroll 0.0.1"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(std::string(c.name) + ".replay");
        ASSERT_TRUE(app::WriteWholeFile(path, c.bytes));
        // Cleared before every case, so that the check for the folder further down speaks of this
        // run alone.
        std::filesystem::remove_all(replayData);
        const RunResult run = Play(path);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        ASSERT_EQ(run.errLines.size(), 1u) << c.name;
        EXPECT_NE(run.errLines[0].find(c.says), std::string::npos) << c.name << ": " << run.errLines[0];
        EXPECT_EQ(run.out, "") << c.name;
        // The refusal has to come before the data folder is made: a bad file leaves nothing
        // behind.
        EXPECT_FALSE(std::filesystem::exists(replayData)) << c.name;
    }

    // Other content files: a copy of the content with one byte changed.
    const std::string content = dir.File("content");
    std::filesystem::copy(std::string(NUMROLL_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
    // A newline at the end leaves the JSON's values as they were, so the refusal has to rest on
    // the files' bytes and not on what they parse to.
    std::ofstream(content + "/services.json", std::ios::app) << "\n";
    const RunResult foreign = Play(file, "", "NUMROLL_CONTENT=" + content);
    EXPECT_EQ(foreign.exitCode, 2);
    ASSERT_EQ(foreign.errLines.size(), 1u);
    EXPECT_NE(foreign.errLines[0].find("other content files"), std::string::npos) << foreign.errLines[0];
}

TEST_F(Replay, EveryCutOfAFileIsRefused) {
    ASSERT_EQ(Record("--headless --autoplay 1 --seed 5").exitCode, 0);
    const std::string good = Read(file);
    app::Recording r;
    ASSERT_EQ(app::DecodeRecording(good, r), "");
    // Encoding what was decoded gives the same bytes, so nothing in the file is lost on reading.
    EXPECT_EQ(app::EncodeRecording(r), good);
    // n stops one short of the full size, since the whole file was accepted above. The cut at 0 is
    // the empty file.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_NE(app::DecodeRecording(good.substr(0, n), r), "") << n;
}

// A file whose checksum holds can still carry values no recorder writes; the player would divide
// by a zero screen or run its clock on a NaN, so reading refuses them.
TEST(ReplayFile, ValuesNoRecordingHoldsAreRefusedAndEveryClockReadingComesBack) {
    app::Recording base;
    base.version = "1";
    base.screenWidth = 720;
    base.screenHeight = 1280;
    base.window = true;
    base.lastFrame = 10;
    app::ReplayFrame frame;
    frame.frame = 3;
    frame.deltaTime = 1.f / 60.f;
    frame.events.push_back({pf::RawPointerEvent::Kind::Down, 0, pf::Vec2(10.f, 20.f)});
    base.frames = {frame};
    app::Recording read;
    // The undamaged base has to decode first; then each refusal below can come only from the one
    // value that was changed.
    ASSERT_EQ(app::DecodeRecording(app::EncodeRecording(base), read), "");

    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(app::Recording&)> damage;
    };
    const Case cases[] = {
        {"frame time NaN", [&](app::Recording& r) { r.frames[0].deltaTime = nan; }},
        {"frame time infinite", [&](app::Recording& r) { r.frames[0].deltaTime = inf; }},
        {"frame time negative", [](app::Recording& r) { r.frames[0].deltaTime = -0.5f; }},
        {"screen change to no width", [](app::Recording& r) { r.frames[0].screen = std::make_pair(0, 1280); }},
        {"screen change to a negative height", [](app::Recording& r) { r.frames[0].screen = std::make_pair(720, -1); }},
        {"pointer at NaN", [&](app::Recording& r) { r.frames[0].events[0].pixel.x = nan; }},
        {"pointer at infinity", [&](app::Recording& r) { r.frames[0].events[0].pixel.y = -inf; }},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so damage does not add up from one case to the
        // next.
        app::Recording r = base;
        c.damage(r);
        // Encoding after the damage gives the file a checksum that fits the bad value, so it is
        // the check of the value that has to refuse it.
        EXPECT_EQ(app::DecodeRecording(app::EncodeRecording(r), read), "is corrupt or truncated") << c.name;
    }

    // Clock readings far apart (a clock set back or forward by decades) come back exactly.
    app::Recording clock = base;
    // The neighbours are chosen for the widest steps: from the largest to the smallest value is
    // 2^64 - 1 apart, more than int64_t holds, so a plain signed difference between readings would
    // overflow.
    clock.clock = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), 0, -1,
                   std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    ASSERT_EQ(app::DecodeRecording(app::EncodeRecording(clock), read), "");
    EXPECT_EQ(read.clock, clock.clock);
}

TEST_F(Replay, NeverRunsInAFolderThatHoldsSomethingNorTakesTheRunsFlags) {
    ASSERT_EQ(Record("--headless --autoplay 1 --seed 6").exitCode, 0);
    std::filesystem::create_directories(replayData);
    // The stream is a temporary, so the file is written and closed before the playback starts.
    std::ofstream(replayData + "/settings.db") << "the player's";
    const RunResult full = Play(file);
    EXPECT_EQ(full.exitCode, 2);
    ASSERT_EQ(full.errLines.size(), 1u);
    // The refusal has to leave the file that was there untouched, byte for byte.
    EXPECT_EQ(Read(replayData + "/settings.db"), "the player's");

    // The seed belongs to the recording, so giving another one is an error and is not quietly
    // ignored.
    const RunResult seeded = Shell(kProgram + " --replay " + file + " --seed 9");
    EXPECT_EQ(seeded.exitCode, 2);
    ASSERT_FALSE(seeded.errLines.empty());
    EXPECT_NE(seeded.errLines[0].find("cannot go with --replay"), std::string::npos) << seeded.errLines[0];
}

TEST_F(Replay, WindowRunWithClicksPlaysBackHeadless) {
    REQUIRE_XSERVER();
    if (!testing_x::OnPath("xdotool")) {
        // Where the window tests are required, a missing tool fails the test; elsewhere it only
        // skips it.
        if (testing_x::MustRun()) FAIL() << "xdotool is not installed";
        GTEST_SKIP() << "xdotool is not installed";
    }
    // The screenshot ends the run after 12 s of real time; meanwhile a tap starts the level (once
    // the boot is over) and a drag steers left and right.
    const std::string script = dir.File("clicks.sh");
    // xdotool search --sync waits until the window is there, so the pause of 5 s starts from that
    // moment and not from the start of the program.
    std::ofstream(script) << "W=$(xdotool search --sync --name '^Numroll$' | head -1)\n"
                             "sleep 5\n"
                             "for i in 1 2; do xdotool mousemove --window $W 270 700 click 1; sleep 1; done\n"
                             "xdotool mousemove --window $W 270 800 mousedown 1\n"
                             "for x in 300 340 380 340 300 260 220 180 220 260; do\n"
                             "  xdotool mousemove --window $W $x 800; sleep 0.05; done\n"
                             "xdotool mouseup 1\n";
    // The window run's exit code counts, so a sanitizer build must not fail it on the driver's leaks.
    const RunResult recorded = Shell("sh -c '" + kProgram + " --data-dir " + recordData + " --record " + file +
                                         " --screenshot " + dir.File("end.png") + " --after 12 & sh " + script +
                                         "; wait $!'",
                                     "ASAN_OPTIONS=" + testing_x::WindowAsanOptions());
    // wait $! hands on the exit code of the program in the background, not that of the click
    // script.
    ASSERT_EQ(recorded.exitCode, 0);
    ASSERT_EQ(CountLines(recorded.out, "numroll: frames="), 1u) << recorded.out;
    app::Recording r;
    ASSERT_EQ(app::DecodeRecording(Read(file), r), "");
    EXPECT_TRUE(r.window);
    size_t events = 0;
    for (const app::ReplayFrame& f : r.frames) events += f.events.size();
    // Two clicks give 4 downs and ups, the drag 2 more and up to 10 moves, 16 in all; 12 leaves
    // room for moves that do not arrive singly.
    EXPECT_GE(events, 12u);  // the taps' downs and ups and the drag's moves

    const RunResult replayed = Play(file);
    EXPECT_EQ(replayed.exitCode, 0);
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_EQ(RecordRows(replayData), RecordRows(recordData));
}

}  // namespace
