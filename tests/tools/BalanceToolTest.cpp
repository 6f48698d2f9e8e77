// tools/balance: a small sweep writes the report's page, its plots and the CSV of every level line.
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

// Runs the balance script through a shell on the built program and checks the files it leaves in a
// temporary folder. RunTool appends standard output and error to the caller's string and returns
// the exit code, so a failing check can print what the tool said.
int RunTool(const std::string& args, std::string& out) {
    const std::string cmd = std::string(NUMROLL_SOURCE_DIR) + "/tools/balance --program " + NUMROLL_BINARY_DIR +
                            "/numroll " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code. A tool ended by a signal has no exit code
    // and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BalanceTool, WritesThePlotsAndEveryLevelLine) {
    const testutil::TempFolder dir;
    std::string out;
    ASSERT_EQ(RunTool("--levels 3 --seeds 2 --out " + dir.Path(), out), 0) << out;
    // The limit of 100 bytes catches files that were created but left empty or nearly so.
    for (const char* file : {"index.html", "levels.csv", "score.png", "money.png", "losses.png", "endings.png", "time.png"})
        EXPECT_GT(std::filesystem::file_size(dir.File(file)), 100u) << file;
    std::ifstream csv(dir.File("levels.csv"));
    std::string header, line;
    std::getline(csv, header);
    // rfind from position 0 matches at the start only, so further columns may follow these.
    EXPECT_EQ(header.rfind("seed,level,map,ending,result,cause,score,frames,earned,money", 0), 0u) << header;
    int rows = 0, seed2 = 0;
    while (std::getline(csv, line)) {
        ++rows;
        // The seed is the first column, so a line of seed 2 begins with its number and a comma.
        if (line.rfind("2,", 0) == 0) ++seed2;
    }
    EXPECT_EQ(rows, 6);  // three levels for each of the two seeds
    EXPECT_EQ(seed2, 3);
    std::stringstream page;
    page << std::ifstream(dir.File("index.html")).rdbuf();
    EXPECT_NE(page.str().find("<img src=\"money.png\">"), std::string::npos);
}

TEST(BalanceTool, BadCountsAreRefused) {
    const testutil::TempFolder dir;
    std::string out;
    EXPECT_EQ(RunTool("--levels 0 --out " + dir.Path(), out), 2) << out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("index.html")));
}

}  // namespace
