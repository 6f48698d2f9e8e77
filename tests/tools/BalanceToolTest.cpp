// tools/balance: a small sweep writes the report's page, its plots and the CSV of every level line;
// the upgrade prices it plots come from the game's own rules through upgradecosts.
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Runs the balance script and the price printer as child processes and checks their exit codes,
// text and files. Both go through one helper that merges stderr into the captured output, so error
// messages can be checked and shown on failure. The command passes through the shell, which splits
// the arguments at spaces.
int RunCommand(const std::string& cmd, std::string& out) {
    FILE* pipe = popen((cmd + " 2>&1").c_str(), "r");
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // pclose gives a wait status, not an exit code; a command ended by a signal comes back as -1,
    // which no expected code matches.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunTool(const std::string& args, std::string& out) {
    return RunCommand(std::string(NUMROLL_SOURCE_DIR) + "/tools/balance --program " + NUMROLL_BINARY_DIR + "/numroll " + args, out);
}

TEST(BalanceTool, WritesThePlotsAndEveryLevelLine) {
    const testutil::TempFolder dir;
    std::string out;
    ASSERT_EQ(RunTool("--levels 3 --seeds 2 --out " + dir.Path(), out), 0) << out;
    // file_size throws for a missing file, which fails the test as well.
    for (const char* file : {"index.html", "levels.csv", "score.png", "money.png", "losses.png", "endings.png", "time.png"})
        EXPECT_GT(std::filesystem::file_size(dir.File(file)), 100u) << file;
    std::ifstream csv(dir.File("levels.csv"));
    std::string header, line;
    std::getline(csv, header);
    // Only the beginning is compared, so further columns may follow.
    EXPECT_EQ(header.rfind("seed,level,map,ending,result,cause,score,frames,earned,money", 0), 0u) << header;
    int rows = 0, seed2 = 0;
    while (std::getline(csv, line)) {
        ++rows;
        // The seed is the first column; the comma keeps a seed such as 20 from matching.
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
    // The refusal comes before any page is written.
    EXPECT_FALSE(std::filesystem::exists(dir.File("index.html")));
}

TEST(UpgradeCosts, PrintsTheGamesPricesByLevel) {
    std::string out;
    ASSERT_EQ(RunCommand(std::string(NUMROLL_BINARY_DIR) + "/upgradecosts 101", out), 0) << out;
    std::istringstream lines(out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // The header plus levels 0 to 100, so level n is in row n + 1.
    ASSERT_EQ(rows.size(), 102u);
    EXPECT_EQ(rows[0], "level,start score,income,shield,booster");
    EXPECT_EQ(rows[1], "0,10,10,150,20");     // the flat first prices
    // The steps are 40, 60, 150 and 100, so level 2 gives 80, 120, 300 and 200.
    EXPECT_EQ(rows[3], "2,80,120,300,200");   // level × step from the ramp on
    EXPECT_EQ(rows[101], "100,2000,3000,3000,5000");  // every price at its cap
}

TEST(UpgradeCosts, BadLevelCountsAreRefused) {
    // No argument, zero, a negative, trailing letters and two arguments.
    for (const char* args : {"", "0", "-3", "12x", "1 2"}) {
        std::string out;
        EXPECT_EQ(RunCommand(std::string(NUMROLL_BINARY_DIR) + "/upgradecosts " + args, out), 2) << args;
        EXPECT_NE(out.find("usage"), std::string::npos) << args;
    }
}

}  // namespace
