// eventtable as QA runs it on a data folder's analytics file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Runs the built eventtable program on a small analytics file and checks its exit code and text.
// EventTable collects standard output and error together in a ToolOutput, and the fixture gives
// each test a folder of its own that is deleted afterwards.
struct ToolOutput {
    int status = -1;
    std::string out;
};

ToolOutput EventTable(const std::string& args) {
    ToolOutput run;
    FILE* pipe = popen((std::string(NUMROLL_BINARY_DIR) + "/eventtable " + args + " 2>&1").c_str(), "r");
    // The status stays at -1, which none of the expected exit codes equals, so a failed start
    // fails the test.
    if (!pipe) return run;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class EventTableTool : public ::testing::Test {
protected:
    // The random number keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("numroll-eventtable-" + std::to_string(std::random_device{}()));
    EventTableTool() { fs::create_directories(dir); }
    ~EventTableTool() override { fs::remove_all(dir); }
};

TEST_F(EventTableTool, PrintsEveryEventThenTheCountsPerName) {
    const fs::path file = dir / "analytics.jsonl";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the tool reads it. The bad line is the second, hence the 2 in the expected message, and it
    // does not make the run fail.
    std::ofstream(file) << R"({"event":"level_start","params":{"level":"1"},"seq":1,"time":0.5})" "\n"
                        << "garbage line\n"
                        << R"({"event":"level_start","params":{"level":"2"},"seq":2,"time":40.25})" "\n"
                        << R"({"event":"g_game_end","params":{"status":"win","duration":"37.9"},"seq":3,"time":38})" "\n";
    const ToolOutput r = EventTable(file.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("analytics.jsonl:2: not an event, skipped"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level_start  level=2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("status=win"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level_start  2\n"), std::string::npos) << r.out;
    // Two level_start events and one g_game_end make 3; the skipped line is not counted. The
    // spaces line the number up with the column set by level_start.
    EXPECT_NE(r.out.find("(all)        3\n"), std::string::npos) << r.out;
    const ToolOutput counts = EventTable("--counts " + file.string());
    // With --counts the rows of single events are left out, and with them their parameters.
    EXPECT_EQ(counts.out.find("level=1"), std::string::npos) << counts.out;
}

TEST_F(EventTableTool, AMissingFileAndBadUsageAreErrors) {
    // Exit code 1 means a file that cannot be read, 2 a wrong command line.
    EXPECT_EQ(EventTable((dir / "none.jsonl").string()).status, 1);
    EXPECT_EQ(EventTable("").status, 2);
    EXPECT_EQ(EventTable("--bogus x").status, 2);
}

}  // namespace
