// The game configuration file: the shipped one loads, and every kind of fault names its place.
#include "data/AssetHolder.h"
#include "data/GameConfigSO.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

const std::string kShipped = std::string(NUMROLL_SOURCE_DIR) + "/content/game_config.json";

// Each call parses the file afresh, so damage done to one copy cannot reach the next case. A
// missing or malformed file makes the parser throw, which fails the test that asked for it.
nlohmann::json ShippedJson() {
    std::ifstream in(kShipped);
    return nlohmann::json::parse(in);
}

// The lists are read by enumeration value, so their lengths must equal the 48 ItemIds and 26
// BallIds; a new id needs an entry in each list that belongs to its enumeration.
TEST(GameConfig, TheShippedFileLoadsWithEveryListInEnumerationOrder) {
    GameConfigSO config;
    std::string error;
    ASSERT_TRUE(config.LoadFile(kShipped, error)) << error;
    EXPECT_EQ(config.alphabetList.size(), 48u);
    EXPECT_EQ(config.alphabetUIList.size(), 48u);
    EXPECT_EQ(config.alphabetLockIconList.size(), 48u);
    EXPECT_EQ(config.alphabetUnlockIconList.size(), 48u);
    EXPECT_EQ(config.playerBallList.size(), 26u);
    EXPECT_EQ(config.playerBallUIList.size(), 26u);
    EXPECT_EQ(config.ballLockIconList.size(), 26u);
    EXPECT_EQ(config.ballUnlockIconList.size(), 26u);
    EXPECT_EQ(config.trailList.size(), 26u);
    // This list may be longer than the number of balls, since it holds BallId names and not one
    // record per ball.
    EXPECT_GE(config.stackBallList.size(), 26u);
    // These entries carry a label or number that matches their id, so a list shifted by one place
    // would show here even though its length is right.
    EXPECT_EQ(config.Alphabet(ItemId::M)->label, "M");
    EXPECT_EQ(config.PlayerBall(BallId::EightPool)->number, 8);
    EXPECT_EQ(config.StackBall(int(BallId::NinePool))->number, 9);
    // The fade starts at 0 far away and is full next to the ball.
    EXPECT_FLOAT_EQ(config.glassAlphaCurve.Evaluate(0.f), 0.f);
    EXPECT_FLOAT_EQ(config.glassAlphaCurve.Evaluate(1.f), 1.f);
    float last = 0.f;
    // Sampling in steps of 0.05 catches a curve that dips or overshoots between its keys, which
    // the two end values alone would not reveal.
    for (int i = 1; i <= 20; ++i) {
        const float v = config.glassAlphaCurve.Evaluate(float(i) / 20.f);
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.f);
        last = v;
    }
}

TEST(GameConfig, FaultsStopLoadingWithOneMessageNamingFileFieldAndExpectation) {
    struct Case {
        const char* label;
        std::function<void(nlohmann::json&)> damage;
        const char* message;  // a part of the expected message
    };
    // Each case breaks one thing in an otherwise good file, so the message has to come from that
    // fault. Erasing index 47 leaves 47 of 48 characters; swapping balls 3 and 4 puts DissolveBall
    // where Potion belongs, and the first wrong place, index 3, is the one named.
    const Case cases[] = {
        {"a character too few", [](auto& j) { j["alphabetList"].erase(47); },
         "alphabetList: expected an array of 48 characters, one per ItemId in ItemId order, found an array of 47"},
        {"a ball too many", [](auto& j) { j["trailList"].push_back(j["trailList"][0]); },
         "trailList: expected an array of 26 trails, one per BallId in BallId order, found an array of 27"},
        {"a missing list", [](auto& j) { j.erase("ballUnlockIconList"); },
         ".ballUnlockIconList: expected an array of 26 icons"},
        {"entries out of order", [](auto& j) { std::swap(j["playerBallList"][3], j["playerBallList"][4]); },
         "playerBallList[3].id: expected \"Potion\" (entries in BallId order), found \"DissolveBall\""},
        {"a bad colour", [](auto& j) { j["alphabetList"][2]["body"] = "red"; },
         "alphabetList[2].body: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"red\""},
        {"a short stack list", [](auto& j) { j["stackBallList"].erase(25); },
         "stackBallList: expected an array of BallId names"},
        {"an unknown stack ball", [](auto& j) { j["stackBallList"].push_back("SquareBall"); },
         "stackBallList[26]: expected a BallId name, found \"SquareBall\""},
        {"curve keys out of order", [](auto& j) { j["glassAlphaCurve"][1]["time"] = 0; },
         "glassAlphaCurve[1].time: expected a time after the previous key's"},
        {"a negative trail", [](auto& j) { j["trailList"][5]["width"] = -1; },
         "trailList[5].width: expected a positive number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        nlohmann::json j = ShippedJson();
        c.damage(j);
        GameConfigSO config;
        std::string error;
        EXPECT_FALSE(config.LoadText(j.dump(), "content/game_config.json", error));
        // Searching backwards from position 0 can match at the very start or not at all, so this
        // is a prefix test.
        EXPECT_EQ(error.rfind("content/game_config.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The character list must be empty even when the fault lies in another list, such as
        // trailList: a load takes over everything or nothing.
        EXPECT_TRUE(config.alphabetList.empty());  // nothing half-loaded
    }
    GameConfigSO config;
    std::string error;
    // Text cut off in the middle is reported through the error string with a fixed message, so
    // callers need not catch a parser exception.
    EXPECT_FALSE(config.LoadText("{\"alphabetList\":", "x.json", error));
    EXPECT_EQ(error, "x.json: expected a JSON object");
    EXPECT_FALSE(config.LoadFile("/nonexistent/game_config.json", error));
    EXPECT_NE(error.find("/nonexistent/game_config.json"), std::string::npos);
}

// The template is taken before riderBuilder is set and looks the slot up when it is instantiated.
// The same template first gives null and a log line, then a working object, so builders may be
// filled in late but must be there before the first use.
TEST(GameConfig, TemplatesBuildThroughSlotsFilledLater) {
    GameConfigSO config;
    std::string error;
    ASSERT_TRUE(config.LoadFile(kShipped, error)) << error;
    pf::Engine engine;
    const pf::Template<pf::GameObject> rider = config.AlphabetTemplate(ItemId::Z);
    {
        // The inner block ends this capture before the later one begins.
        pf::LogCapture log;
        EXPECT_EQ(pf::Instantiate(rider), nullptr);
        EXPECT_TRUE(log.Contains("riderBuilder is not set"));
    }
    config.riderBuilder = [](ItemId id, const CharacterLook& look) {
        return pf::GameObject::Create(std::string(ToString(id)) + ":" + look.label);
    };
    pf::GameObject* made = pf::Instantiate(rider);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Z:Z");

    pf::LogCapture log;
    // 48 is one past the last character; the lookup logs and returns null instead of reading
    // beyond the list.
    EXPECT_EQ(config.Alphabet(ItemId(48)), nullptr);
    EXPECT_TRUE(log.Contains("configuration error: alphabetList has no entry 48"));
    // A template for a bad index can still be made; the failure shows as null on instantiation.
    EXPECT_EQ(pf::Instantiate(config.StackBallTemplate(999)), nullptr);
}

TEST(AssetRecords, LookupsByEnumerationCheckTheirEntries) {
    CameraPosSO poses;
    // The second record stands in the place of CamBonusPos but has another type, so the lookup
    // refuses it instead of handing out the wrong camera position. CamTowerun has no record at
    // all; each of the two failures logs one configuration error.
    poses.cameraPositons.push_back({CameraPositionType::CamFollowPos, pf::Vec3(0, 5, -8), pf::Vec3(25, 0, 0), 1.f});
    poses.cameraPositons.push_back({CameraPositionType::CamZoomInPos, {}, {}, 1.f});  // should be CamBonusPos
    EXPECT_NE(poses.Get(CameraPositionType::CamFollowPos), nullptr);
    pf::LogCapture log;
    EXPECT_EQ(poses.Get(CameraPositionType::CamBonusPos), nullptr);
    EXPECT_EQ(poses.Get(CameraPositionType::CamTowerun), nullptr);
    EXPECT_EQ(log.Count("configuration error"), 2);

    AudioClipSO clips;
    clips.soundDatas = {"glass", "wall", "orb"};
    // Sounds carry no type of their own: the position in the list decides, so the third name
    // answers for CollectOrb. Burn has no entry and gives null.
    EXPECT_EQ(*clips.Sound(SoundType::CollectOrb), "orb");
    EXPECT_EQ(clips.Sound(SoundType::Burn), nullptr);

    // Effects and canvases are matched by the type or id stored in the record, and a lookup
    // without a match gives null, which callers must check.
    EffectListSO effects;
    effects.effectDatas.push_back({EffectType::Smoke, {}});
    EXPECT_EQ(effects.Find(EffectType::Smoke)->type, EffectType::Smoke);
    EXPECT_EQ(effects.Find(EffectType::GlassRed), nullptr);

    UIRefSO refs;
    refs.uiCanvasRefList.push_back({UICanvasID::SelectMiniGame, {}});
    EXPECT_EQ(refs.Find(UICanvasID::SelectMiniGame)->Id, UICanvasID::SelectMiniGame);
    EXPECT_EQ(refs.Find(UICanvasID::Home), nullptr);
}

}  // namespace
