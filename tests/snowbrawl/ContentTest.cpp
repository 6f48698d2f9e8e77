// The arena record: the shipped file loads, and a bad one names the field and changes nothing.
#include "snowbrawl/SnowbrawlContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Checks that the shipped arena record loads, and that a damaged one is refused with the file and
// field named. ShippedText() supplies the valid text, and each bad case replaces one value in a
// fresh parse of it, so the error can come only from that field.
std::string ShippedText() {
    std::ifstream in(std::string(NUMROLL_SOURCE_DIR) + "/content/" + SnowbrawlContent::kFile);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SnowbrawlContent, TheShippedArenaLoads) {
    SnowbrawlContent c;
    std::string error;
    ASSERT_TRUE(c.LoadFile(std::string(NUMROLL_SOURCE_DIR) + "/content/" + SnowbrawlContent::kFile, error)) << error;
    // There must be a place and a colour for as many bots as the game can ever bring in.
    EXPECT_EQ(int(c.spawnPoints.size()), SnowbrawlContent::kMaxBots);
    EXPECT_EQ(c.botColors.size(), c.spawnPoints.size());
    EXPECT_GT(c.snowDistance, 0.f);
    EXPECT_FALSE(c.names.empty());
}

TEST(SnowbrawlContent, BadValuesNameTheirFieldAndLeaveTheRecordAsItWas) {
    // `pointer` is the JSON path of the value to replace, `expected` the dotted name the error has
    // to contain.
    struct Case { const char* pointer; nlohmann::json value; const char* expected; };
    const Case cases[] = {
        {"/ground/snowDistance", 0, "ground.snowDistance"},
        {"/ground/width", "wide", "ground.width"},
        {"/spawnPoints", nlohmann::json::array(), "spawnPoints"},
        {"/spawnPoints/0", nlohmann::json::array({1}), "spawnPoints[0]"},
        {"/botColors", nlohmann::json::array({nlohmann::json::array({1, 1, 1, 1})}), "botColors"},
        {"/names", "   ", "names"},
        {"/camera/blendSeconds", 0, "camera.blendSeconds"},
        {"/camera/home/fov", nullptr, "camera.home.fov"},
        {"/botDefense/defenseSuccessPercent", 1.5, "botDefense.defenseSuccessPercent"},
        {"/look/ground", nlohmann::json::array({1, 1}), "look.ground"},
        {"/ground/width", 1e39, "ground.width"},  // finite as a double, infinite as a float
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        nlohmann::json doc = nlohmann::json::parse(ShippedText());
        doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
        SnowbrawlContent record;
        // A marker value. If the loader wrote fields before it had checked them all, a failure at
        // a later field would still have overwritten this one.
        record.groundWidth = 123.f;
        std::string error;
        EXPECT_FALSE(record.LoadText(doc.dump(), "arena.json", error));
        EXPECT_NE(error.find("arena.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_FLOAT_EQ(record.groundWidth, 123.f);
    }
    SnowbrawlContent record;
    std::string error;
    // Text that doesn't parse has no field to name, so only the file name is expected.
    EXPECT_FALSE(record.LoadText("{ not json", "arena.json", error));
    EXPECT_NE(error.find("arena.json"), std::string::npos);
}

}  // namespace
