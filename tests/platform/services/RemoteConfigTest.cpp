// Remote configuration: untrusted answers parse into values or a clear error, and fetches from a
// server that misbehaves in every way end in a failure that leaves the active values alone.
#include "tests/common/LoopbackServer.h"
#include "tests/common/TempFolder.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace {

using testutil::LoopbackServer;
using testutil::Route;
using Status = pf::RemoteConfig::FetchStatus;

// Two accepted shapes must read the same: a flat object with native JSON types, and an "entries"
// object whose values are all text. For a boolean both "true" and "1" count as true, and "750"
// reads as the number 750.
TEST(RemoteConfigParse, ValidAnswersGiveTheirValues) {
    for (const char* text : {R"({"Random_Cost": 750, "isShowAdsInLv1_2": false, "AOA_SwitchApps": "true"})",
                             R"({"entries": {"Random_Cost": "750", "isShowAdsInLv1_2": "false", "AOA_SwitchApps": "1"}})"}) {
        const pf::RemoteConfigParse p = pf::ParseRemoteConfig(text);
        ASSERT_TRUE(p.error.empty()) << text << ": " << p.error;
        // Shared by the three reads, so one check at the end covers them all.
        std::string error;
        EXPECT_EQ(p.values.at("Random_Cost").LongValue(&error), 750) << text;
        EXPECT_FALSE(p.values.at("isShowAdsInLv1_2").BooleanValue(&error)) << text;
        EXPECT_TRUE(p.values.at("AOA_SwitchApps").BooleanValue(&error)) << text;
        EXPECT_TRUE(error.empty()) << error;
    }
}

TEST(RemoteConfigParse, BadAnswersAreErrors) {
    // Each answer is paired with a part of the error it must give. The last three are well-formed
    // JSON of the wrong shape, which has its own message.
    const std::pair<const char*, const char*> table[] = {
        {"", "not JSON"},
        {"<html>502 Bad Gateway</html>", "not JSON"},
        {"{\"a\": tru", "not JSON"},
        {"[1, 2, 3]", "JSON object"},
        {"42", "JSON object"},
        {"{\"entries\": [1]}", "\"entries\""},
    };
    for (const auto& [text, part] : table) {
        const pf::RemoteConfigParse p = pf::ParseRemoteConfig(text);
        EXPECT_NE(p.error.find(part), std::string::npos) << text << ": " << p.error;
        EXPECT_TRUE(p.values.empty()) << text;
    }
    // Blanks are not JSON either; getting the size message shows that the limit of 1000 is what
    // gets reported for 2000 bytes.
    EXPECT_NE(pf::ParseRemoteConfig(std::string(2000, ' '), 1000).error.find("larger than"), std::string::npos);
}

TEST(RemoteConfigParse, ValuesThatCannotBeReadAsAskedReportIt) {
    const pf::RemoteConfigParse p = pf::ParseRemoteConfig(
        R"({"big": 1e300, "half": 2.5, "word": "maybe", "obj": {"x": 1}, "num": "12x", "neg": -4})");
    ASSERT_TRUE(p.error.empty());
    // Each fails as a whole number for its own reason: beyond the range of a long, a fraction, a
    // word, an object, and digits followed by a letter. The result is 0 with an error, not a
    // rounded or partly read number.
    const char* longErrors[] = {"big", "half", "word", "obj", "num"};
    for (const char* key : longErrors) {
        // Fresh for each key, so the message of an earlier key cannot satisfy the check.
        std::string error;
        EXPECT_EQ(p.values.at(key).LongValue(&error), 0) << key;
        EXPECT_FALSE(error.empty()) << key;
    }
    std::string error;
    EXPECT_EQ(p.values.at("neg").LongValue(&error), -4);
    p.values.at("word").BooleanValue(&error);
    EXPECT_FALSE(error.empty());
    // An absent key reads false / 0 without an error: no defaults are registered.
    error.clear();
    EXPECT_FALSE(pf::RemoteValue{}.BooleanValue(&error));
    EXPECT_EQ(pf::RemoteValue{}.LongValue(&error), 0);
    EXPECT_TRUE(error.empty());
}

// Fixture for fetches. The configuration and the service loop are static and outlive a test, so
// both are cleared before and after; otherwise an active value or a pending answer could reach the
// next test.
class RemoteConfigFetch : public ::testing::Test {
protected:
    RemoteConfigFetch() {
        pf::ServiceLoop::Clear();
        pf::RemoteConfig::Reset();
    }
    ~RemoteConfigFetch() override {
        pf::RemoteConfig::Reset();
        pf::ServiceLoop::Clear();
    }

    // Fetches from `source` and pumps the service loop until the answer; nothing here has an
    // engine, so the loop runs on the steady clock.
    std::pair<Status, std::string> FetchFrom(const std::string& source, double timeout = 0.5) {
        pf::RemoteConfigSettings s;
        s.source = source;
        s.timeoutSeconds = timeout;
        // Small enough that the 10000-byte file used further down is over the limit.
        s.maxBytes = 4096;
        pf::RemoteConfig::Configure(s);
        std::optional<std::pair<Status, std::string>> answer;
        // The callback writes to a local by reference, which is sound because this function does
        // not return before the answer has come.
        pf::RemoteConfig::Fetch([&](Status status, const std::string& error) { answer = {status, error}; });
        // The wait has no limit of its own: a fetch that never called back would hang the test
        // here. The answer is delivered from Pump, so sleeping without pumping would not end it.
        while (!answer) {
            pf::ServiceLoop::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return *answer;
    }
};

TEST_F(RemoteConfigFetch, AGoodAnswerIsActivatedWhenAsked) {
    LoopbackServer server;
    server.Set("/rc", Route::Answer(200, R"({"Random_Cost": 900})"));
    const auto [status, error] = FetchFrom(server.Url("/rc"));
    ASSERT_EQ(status, Status::Success) << error;
    // Fetched values wait in the background until Activate, so a game can choose when its settings
    // change.
    EXPECT_EQ(pf::RemoteConfig::GetValue("Random_Cost").LongValue(), 0);  // fetched, not active yet
    pf::RemoteConfig::Activate();
    EXPECT_EQ(pf::RemoteConfig::GetValue("Random_Cost").LongValue(), 900);
}

TEST_F(RemoteConfigFetch, EveryServerFaultFailsAndKeepsTheActiveValues) {
    LoopbackServer server;
    server.Set("/good", Route::Answer(200, R"({"Random_Cost": 900})"));
    // Puts 900 in place first; each fault below is then measured against a value that could be
    // lost.
    ASSERT_EQ(FetchFrom(server.Url("/good")).first, Status::Success);
    pf::RemoteConfig::Activate();

    // The faults differ in where they strike: no answer, bytes that are not JSON, JSON that is a
    // list, a body that is too large, one that arrives too slowly, and a redirect to itself. The
    // slow body is valid and would set 1, so reading 900 afterwards also shows that it was not
    // taken.
    server.Set("/hang", Route::Hang());
    server.Set("/garbage", Route::Answer(200, "\x01\x02 not json \xff"));
    server.Set("/shape", Route::Answer(200, R"(["Random_Cost", 1])"));
    server.Set("/huge", Route::Huge());
    server.Set("/drip", Route::Drip(R"({"Random_Cost": 1})", 0.1));
    server.Set("/loop", Route::RedirectTo("/loop"));
    const std::string sources[] = {LoopbackServer::DeadUrl("/rc"), server.Url("/hang"), server.Url("/garbage"),
                                   server.Url("/shape"), server.Url("/huge"), server.Url("/drip"), server.Url("/loop")};
    for (const std::string& source : sources) {
        const auto [status, error] = FetchFrom(source);
        EXPECT_EQ(status, Status::Failure) << source;
        EXPECT_FALSE(error.empty()) << source;
        // Activating after a failure must neither clear the values nor bring in part of the failed
        // answer.
        pf::RemoteConfig::Activate();  // nothing new to activate
        EXPECT_EQ(pf::RemoteConfig::GetValue("Random_Cost").LongValue(), 900) << source;
    }
}

TEST_F(RemoteConfigFetch, FileSourcesAreReadWithTheSameChecks) {
    testutil::TempFolder folder;
    const std::string good = folder.File("rc.json");
    std::ofstream(good) << R"({"IsConsent": true})";
    ASSERT_EQ(FetchFrom(good).first, Status::Success);
    pf::RemoteConfig::Activate();
    EXPECT_TRUE(pf::RemoteConfig::GetValue("IsConsent").BooleanValue());

    const std::string big = folder.File("big.json");
    std::ofstream(big) << std::string(10000, ' ');
    const std::string fifo = folder.File("pipe");
    // Opening a pipe that has no writer normally blocks the reader, so a source that is not a
    // regular file must be refused without waiting on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Too large, a pipe, missing, and a folder: each has to come back as a failure with a message.
    for (const std::string& bad : {big, fifo, folder.File("missing.json"), folder.Path()}) {
        const auto [status, error] = FetchFrom(bad);
        EXPECT_EQ(status, Status::Failure) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(RemoteConfigFetch, NoSourceFailsAtOnce) {
    // An empty source answers through the same callback as the others, so callers need no special
    // case.
    const auto [status, error] = FetchFrom("");
    EXPECT_EQ(status, Status::Failure);
    EXPECT_NE(error.find("no remote-configuration source"), std::string::npos);
}

}  // namespace
