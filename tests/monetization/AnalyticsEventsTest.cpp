// The analytics wrapper's events: exact names and parameters, the checkpoint labels, debug
// builds keeping the game's events out, and a file that cannot be written never stopping play.
#include "tests/monetization/MonetizationFixture.h"

#include "platform/core/Log.h"

#include <filesystem>

namespace montest {
namespace {

// Calls the analytics wrapper directly or through ad flows, then reads back the event files and
// compares names and parameters exactly. Events() reads the analytics side and Attribution() the
// separate attribution side, which a debug build does not silence. The configuration decides where
// events are written, so it is applied before anything is sent. The last tests cover a folder that
// cannot be written and values that must stay out of every log and file.
class AnalyticsEvents : public Services {};

TEST_F(AnalyticsEvents, CheckpointEndLabelsFollowTheLevelRule) {
    // Labels are padded to two digits. Beyond 10 the table expects one at 15 and 25 but none at 12
    // or 24, and a negative level has none either.
    const std::pair<int, const char*> table[] = {{0, "00"}, {3, "03"}, {9, "09"}, {10, "10"}, {12, ""},
                                                 {15, "15"}, {24, ""}, {25, "25"}, {-1, ""}};
    for (const auto& [level, label] : table) EXPECT_EQ(AnalyticsManager::CheckPointEndLabel(level), label) << level;
}

TEST_F(AnalyticsEvents, EachOperationSendsItsNameAndParameters) {
    // Only the configuration is applied and no ad service starts, so the file holds just the six
    // events sent below.
    config.Apply(folder.Path());
    AnalyticsManager::g_upgrade("start_level", "2");
    AnalyticsManager::ads_inter_missing("End game ");
    AnalyticsManager::level_check_point_start_1("10");
    AnalyticsManager::g_game_end_1("4", "lose");
    AnalyticsManager::unlock_alpha_with_cash(120);
    AnalyticsManager::end_loading(-3.f);
    const auto e = Events();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].name, "g_upgrade");
    EXPECT_EQ(e[0].params, nlohmann::json({{"start_level", "2"}}));
    EXPECT_EQ(e[1].params, nlohmann::json({{"placemetn", "End game "}}));
    // The argument goes into both the event name and the level parameter.
    EXPECT_EQ(e[2].name, "checkpoint_start_1_10");
    EXPECT_EQ(e[2].params, nlohmann::json({{"level", "10"}}));
    // Parameters the caller leaves out are still sent, as empty strings.
    EXPECT_EQ(e[3].params, nlohmann::json({{"level", "4"}, {"status", "lose"}, {"duration", ""}, {"char_skin", ""},
                                           {"ball_skin", ""}}));
    // The amount is passed as an integer but sent as text, unlike the duration below, which stays
    // a number.
    EXPECT_EQ(e[4].params, nlohmann::json({{"money", "120"}}));
    EXPECT_DOUBLE_EQ(e[5].params["duration"].get<double>(), -3.0);  // sent as computed
}

TEST_F(AnalyticsEvents, ADebugBuildSkipsGameEventsButNotImpressionsOrAttribution) {
    config.analytics.debugBuild = true;
    Start();
    WaitForAds();
    // Sent directly so that its absence shows the debug switch at work, not a missing ad.
    AnalyticsManager::level_start("1");
    bool rewarded = false;
    Ads().ShowRewardedAd("Upgrade income", [&] { rewarded = true; });
    Run(3.5f);
    ASSERT_TRUE(rewarded);
    const auto e = Events();
    EXPECT_EQ(CountIn(e, "level_start"), 0);
    EXPECT_EQ(CountIn(e, "ads_reward_show"), 0);
    EXPECT_EQ(CountIn(e, "ad_impression_vexo"), 1);
    EXPECT_EQ(CountIn(Attribution(), "af_rewarded_displayed"), 1);
    for (const Event& ev : e) {
        if (ev.name == "ad_impression_vexo") {
            EXPECT_EQ(ev.params["ad_platform"], "Localmediation");
            EXPECT_EQ(ev.params["currency"], "USD");
            EXPECT_EQ(ev.params["ad_format"], "REWARDED");
        }
    }
}

TEST_F(AnalyticsEvents, AnUnwritableEventsFileNeverStopsTheAds) {
    const std::string gone = folder.File("gone");
    config.Apply(gone);  // a data folder that does not exist
    pf::LogCapture log;
    // Builds the services directly, after the configuration has been pointed at the missing
    // folder.
    BuildAdServices();
    ASSERT_TRUE(RunUntil([] { return AdsManager::Ins()->_isAdsSetupDone; }, Frames(30)));
    Run(3.f);
    WaitForAds();
    bool rewarded = false;
    Ads().ShowRewardedAd("Upgrade income", [&] { rewarded = true; });
    Run(3.5f);
    EXPECT_TRUE(rewarded);
    // Several events fail to be written, but the warning appears once instead of once per event.
    EXPECT_EQ(log.Count("events: cannot write analytics.jsonl"), 1);
    // The writer must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(gone));
}

TEST_F(AnalyticsEvents, NoKeyOrIdentifierReachesALogOrAnEventFile) {
    const std::string key = "Zq3VvB-k_9mXr2LtY8uW5eNcA1sHdG7fJ0oPiK4bM6nQ-yTzE_xCvRlSgUhIjOpaDwF3kLm9Nb2Vc8Xz1Qw5Er";
    config.units.sdkKey = key;
    // Capture begins before Start, so messages logged during initialisation are searched too.
    pf::LogCapture log;
    Start();
    WaitForAds();
    Ads().ShowInterstitial("End game ");
    Run(3.f);
    const std::string id = pf::Attribution::DeviceId();
    // An empty string is found in any text, so the searches below mean something only with a real
    // identifier.
    ASSERT_FALSE(id.empty());
    for (const pf::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
    }
    for (const char* file : {"analytics.jsonl", "attribution.jsonl"}) {
        std::ifstream in(folder.File(file));
        // Reads the whole file as raw text, so a match in any field, name or value counts.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find(key), std::string::npos) << file;
        EXPECT_EQ(text.find(id), std::string::npos) << file;
    }
}

}  // namespace
}  // namespace montest
