// Event files: lines are appended, the file rotates at its limit, and a file that cannot be
// written drops lines with one log line while the caller goes on.
#include "tests/common/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/EventFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

int Lines(const std::string& path) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

TEST(EventFile, RotatesAtItsLimitKeepingTheNewestFiles) {
    testutil::TempFolder folder;
    const std::string path = folder.File("events.jsonl");
    pf::EventFile file(path, 100, 2);
    const std::string line(30, 'x');  // 31 bytes with its newline: three fit in 100
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(file.Append(line));
    EXPECT_LE(fs::file_size(path), 100u);
    EXPECT_TRUE(fs::exists(path + ".1"));
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3"));
    // Rotations at lines 4, 7 and 10: lines 1-3 went with the oldest file.
    EXPECT_EQ(Lines(path), 1);
    EXPECT_EQ(Lines(path) + Lines(path + ".1") + Lines(path + ".2"), 7);
}

TEST(EventFile, AnUnwritableFileDropsLinesAndLogsOnce) {
    testutil::TempFolder folder;
    pf::LogCapture log;
    pf::EventFile gone(folder.File("no/such/folder/events.jsonl"), 1000, 1);
    EXPECT_FALSE(gone.Append("a"));
    EXPECT_FALSE(gone.Append("b"));
    EXPECT_TRUE(gone.Failing());
    EXPECT_EQ(log.Count("cannot write"), 1);
    if (fs::exists("/dev/full")) {
        pf::EventFile full("/dev/full", 0, 1);
        EXPECT_FALSE(full.Append(std::string(10000, 'x')));
    }
}

TEST(Analytics, EventsAreJsonLinesWithTypedParameters) {
    testutil::TempFolder folder;
    pf::AnalyticsSettings s;
    s.folder = folder.Path();
    pf::Analytics::Configure(s);
    pf::Analytics::LogEvent("end_loading", {{"duration", 2.5}});
    pf::Analytics::LogEvent("level_start", {{"level", std::string("1")}});
    pf::Analytics::LogEvent("odd \xff name", {{"n", 3ll}, {"nan", std::nan("")}});
    std::ifstream in(folder.File("analytics.jsonl"));
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["event"], "end_loading");
    EXPECT_DOUBLE_EQ(j["params"]["duration"].get<double>(), 2.5);
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line)["params"]["level"], "1");
    ASSERT_TRUE(std::getline(in, line));
    j = nlohmann::json::parse(line);  // still valid JSON
    EXPECT_EQ(j["params"]["n"], 3);
    EXPECT_TRUE(j["params"]["nan"].is_null());
    pf::Analytics::Configure({});
}

}  // namespace
