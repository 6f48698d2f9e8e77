// The services' settings file: the shipped one loads, QA overrides land, and a malformed file is
// refused with one message naming the file, the field and what was expected.
#include "monetization/ServicesConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(ServicesSettings, TheShippedFileLoadsWithAnEmptyKey) {
    ServicesConfig config;
    std::string error;
    ASSERT_TRUE(config.LoadFile(std::string(NUMROLL_SOURCE_DIR) + "/content/services.json", error)) << error;
    EXPECT_TRUE(config.units.sdkKey.empty());  // a key is a setting, never committed
    EXPECT_EQ(config.units.interstitialAndroid.size(), 16u);
    EXPECT_DOUBLE_EQ(config.adNetwork.fillRate, 1.0);
    EXPECT_TRUE(config.remoteConfig.verifyTls);
}

TEST(ServicesSettings, MalformedFilesNameTheFieldAndTheExpectation) {
    const std::pair<const char*, const char*> table[] = {
        {"[]", "services.json: expected a JSON object of service settings"},
        {R"({"adNetwork": {"fillRate": 2}})", "field \"adNetwork.fillRate\": expected a number from 0 to 1"},
        {R"({"adNetwork": {"failLoads": "yes"}})", "field \"adNetwork.failLoads\": expected true or false"},
        {R"({"mediation": {"sdkKey": 5}})", "field \"mediation.sdkKey\": expected a string"},
        {R"({"mediation": {"sdkKye": ""}})", "field \"mediation.sdkKye\": expected a known setting"},
        {R"({"analytics": {"keptFiles": 1.5}})", "field \"analytics.keptFiles\": expected a whole number"},
        {R"({"remoteConfig": []})", "field \"remoteConfig\": expected an object"},
        {R"({"adsNetwork": {}})", "field \"adsNetwork\": expected a known section"},
        // Names with control characters are shown escaped: the message stays one line.
        {R"({"mediation": {"inter\nstitial": ""}})", "field \"mediation.inter\\nstitial\": expected a known setting"},
        {R"({"ads\u0007": {}})", "field \"ads\\u0007\": expected a known section"},
    };
    for (const auto& [text, message] : table) {
        ServicesConfig config;
        config.adNetwork.fillRate = 0.5;
        std::string error;
        EXPECT_FALSE(config.LoadText(text, "services.json", error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << text;
        EXPECT_DOUBLE_EQ(config.adNetwork.fillRate, 0.5) << text;  // nothing of a bad file is kept
    }
}

TEST(ServicesSettings, QaOverridesReplaceTheFileValues) {
    ServicesConfig config;
    ServicesOverrides o;
    o.fillRate = 0.0;
    o.failDisplays = true;
    o.adSeconds = 1.5;
    o.remoteConfig = "/tmp/rc.json";
    o.debugAnalytics = true;
    o.ApplyTo(config);
    EXPECT_DOUBLE_EQ(config.adNetwork.fillRate, 0.0);
    EXPECT_TRUE(config.adNetwork.failDisplays);
    EXPECT_DOUBLE_EQ(config.adNetwork.rewardedSeconds, 1.5);
    EXPECT_DOUBLE_EQ(config.adNetwork.interstitialSeconds, 1.5);
    EXPECT_EQ(config.remoteConfig.source, "/tmp/rc.json");
    EXPECT_TRUE(config.analytics.debugBuild);
    EXPECT_FALSE(config.adNetwork.failLoads);
}

}  // namespace
