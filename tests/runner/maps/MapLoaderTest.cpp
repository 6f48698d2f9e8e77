// Reading maps: every malformed shape gives one message with the file, the JSON path of the field
// and what was expected; nothing crashes, whatever the bytes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <random>

#include "runner/maps/MapLoader.h"
#include "runner/maps/MapValidator.h"
#include "runner/maps/MapWriter.h"
#include "runner/maps/PlayableMaps.h"
#include "tests/runner/maps/TestMaps.h"

namespace {

using nlohmann::json;

// Checks the map loader from the outside: text or files go in, and the tests read back the map,
// the error string or the list of problems. Most cases start from one valid showcase map turned to
// JSON, damage a single spot and compare the message. The first group feeds text straight to
// ParseMap, while later ones write into temporary folders for LoadMapFile, LoadMapList and
// LoadPlayableMaps. LoadMapList gives up at a bad file, whereas LoadPlayableMaps sets it aside
// with a message and goes on. Prefetching adds state that outlives a call, so the order of calls
// matters in that test.
json ShowcaseJson() { return json::parse(MapToJson(maptest::Showcase())); }

// Turns the showcase's start path into hopping mode with lists of these lengths (effects < 0: none).
void Hopping(json& j, int checks, int jumps, int effects) {
    json& s = j["startShittyPath"];
    s["isPingPong"] = true;
    s["checkPointList"] = json::array();
    s["jumpPointList"] = json::array();
    // The points run along z from 40 in steps of 15, so three checkpoints would sit at 40, 55 and
    // 70. Landing points use the same z values with x at 1. The list lengths are separate
    // arguments so that a case can make them disagree.
    for (int k = 0; k < checks; ++k) s["checkPointList"].push_back({0.0, 0.0, 40.0 + 15.0 * k});
    for (int k = 0; k < jumps; ++k) s["jumpPointList"].push_back({1.0, 0.0, 40.0 + 15.0 * k});
    // A negative count removes the key altogether, which differs from 0, where an empty list stays
    // in the JSON. The "hops without effects" case relies on the key being absent.
    if (effects < 0) {
        s.erase("effectList");
        return;
    }
    s["effectList"] = json::array();
    // The value shows up in an expected message: three effects are quoted there as [9,9,9], so
    // changing it means changing that case too.
    for (int k = 0; k < effects; ++k) s["effectList"].push_back(9);
}

// One row is one test: a small edit to valid JSON and the two parts of the message it must cause.
// An edit should break one thing only, because the loader reports a single fault and a second one
// could be named in its place.
struct MalformedCase {
    const char* name;
    // Takes the document by reference so that it can replace the whole root as well as a field
    // inside it, as "root as array" does.
    std::function<void(json&)> edit;
    // Compared in full, right behind the file name, so it has to be the exact path with its list
    // indexes. A fault in the document as a whole is written (root).
    const char* field;      // JSON path the message must name
    // Looked for anywhere in the message, so a row may give just the telling part, such as "found
    // -1", and leave the long list of allowed values to other rows.
    const char* expected;   // what the message must say was expected
};

// The showcase map's mapObjectDatas: 0..4 orbs, 5 Dinh, 6 orb group, 7 tripath_start, ...
const MalformedCase kMalformed[] = {
    // Missing fields.
    {"missing endType", [](json& j) { j.erase("endType"); }, "endType",
     "missing; expected one of the EndLevelType values (0 Original, 1 EnemyBall, 2 KickBall)"},
    {"missing isBeizerPath", [](json& j) { j.erase("isBeizerPath"); }, "isBeizerPath", "missing; expected true or false"},
    {"missing position", [](json& j) { j["mapObjectDatas"][3].erase("position"); }, "mapObjectDatas[3].position",
     "missing; expected an array of 3 finite numbers"},
    {"missing ending point", [](json& j) { j.erase("endEndPoint"); }, "endEndPoint",
     "missing; expected an object with position and rotation"},
    {"missing bezier pieces on a bezier map", [](json& j) { j.erase("beizerPathList"); }, "beizerPathList",
     "missing; expected an array of bezier pieces"},
    {"missing roads on a road map", [](json& j) { j["isBeizerPath"] = false; j.erase("roadList"); }, "roadList",
     "missing; expected an array of road segments"},
    {"missing truePath", [](json& j) { j["mapObjectDatas"][7].erase("truePath"); }, "mapObjectDatas[7].truePath",
     "missing; expected 1 (left lane) or 2 (right lane)"},
    {"missing enemy score", [](json& j) { j["enemyBallList"][0].erase("initScore"); }, "enemyBallList[0].initScore",
     "missing; expected a whole number"},
    {"missing gate operand", [](json& j) { j["plusMinusMultipleDivideList"][0].erase("rightScore"); },
     "plusMinusMultipleDivideList[0].rightScore", "missing; expected a whole number"},
    {"missing start marker", [](json& j) { j["startShittyPath"].erase("startMarker"); }, "startShittyPath.startMarker",
     "missing; expected an object with position and rotation"},

    // Wrong types.
    {"bool as text", [](json& j) { j["isBeizerPath"] = "yes"; }, "isBeizerPath", "expected true or false, found a string"},
    {"fraction for a whole number", [](json& j) { j["endRoadLength"] = 20.5; }, "endRoadLength",
     "expected a whole number, found 20.5"},
    {"whole number too large", [](json& j) { j["endRoadLength"] = 3000000000u; }, "endRoadLength",
     "expected a whole number within 32-bit range, found 3000000000"},
    {"point as object", [](json& j) { j["mapObjectDatas"][3]["position"] = json::object(); }, "mapObjectDatas[3].position",
     "expected an array of 3 finite numbers, found an object"},
    {"point of two numbers", [](json& j) { j["mapObjectDatas"][3]["position"] = {1.0, 2.0}; }, "mapObjectDatas[3].position",
     "expected an array of 3 finite numbers, found [1.0,2.0]"},
    {"point with text", [](json& j) { j["lastRoadPos"]["rotation"] = {0, "x", 0}; }, "lastRoadPos.rotation",
     "expected an array of 3 finite numbers, found [0,\"x\",0]"},
    {"list as object", [](json& j) { j["enemyBallList"] = json::object(); }, "enemyBallList", "expected an array, found an object"},
    {"entry as number", [](json& j) { j["gateList"][0] = 5; }, "gateList[0]", "expected an object, found 5"},
    {"root as array", [](json& j) { j = json::array(); }, "(root)", "expected a JSON object (one level map), found []"},
    {"start path as text", [](json& j) { j["startShittyPath"] = "none"; }, "startShittyPath", "expected an object, found a string"},
    {"landing point as text", [](json& j) { j["startShittyPath"]["jumpPointList"] = {"x"}; },
     "startShittyPath.jumpPointList[0]", "expected an array of 3 finite numbers, found a string"},

    // Hopping reads a checkpoint, a landing point and an effect per hop by one index.
    {"hops without effects", [](json& j) { Hopping(j, 2, 2, -1); }, "startShittyPath.effectList",
     "expected one landing effect per checkpoint (2)"},
    {"hops with a landing point short", [](json& j) { Hopping(j, 2, 1, 2); }, "startShittyPath.jumpPointList",
     "expected one landing point per checkpoint (2), found an array of 1"},
    {"hops with an effect too many", [](json& j) { Hopping(j, 2, 2, 3); }, "startShittyPath.effectList",
     "expected one landing effect per checkpoint (2), found [9,9,9]"},
    {"hopping without checkpoints", [](json& j) { Hopping(j, 0, 0, 0); }, "startShittyPath.checkPointList",
     "expected at least one checkpoint in hopping mode"},
    {"landing effect past the end", [](json& j) { Hopping(j, 1, 1, 1); j["startShittyPath"]["effectList"][0] = 99; },
     "startShittyPath.effectList[0]", "expected one of the EffectType values"},

    // Bad enumeration values.
    {"object type past the end", [](json& j) { j["mapObjectDatas"][0]["mapObjectType"] = 30; }, "mapObjectDatas[0].mapObjectType",
     "expected one of the MapObjectType values (0 Ban_le, 1 Bay_xoay, ..., 28 Trap_Thanh_Xoay_Ngang, 29 Trap_Riu_Vang), found 30"},
    {"negative object type", [](json& j) { j["mapObjectDatas"][0]["mapObjectType"] = -1; }, "mapObjectDatas[0].mapObjectType",
     "found -1"},
    {"object type as fraction", [](json& j) { j["mapObjectDatas"][0]["mapObjectType"] = 2.0; }, "mapObjectDatas[0].mapObjectType",
     "found 2.0"},
    {"ending kind 3", [](json& j) { j["endType"] = 3; }, "endType",
     "expected one of the EndLevelType values (0 Original, 1 EnemyBall, 2 KickBall), found 3"},
    {"ending kind by name", [](json& j) { j["endType"] = "Original"; }, "endType", "found a string"},
    {"gate operation 4", [](json& j) { j["plusMinusMultipleDivideList"][0]["leftType"] = 4; },
     "plusMinusMultipleDivideList[0].leftType",
     "expected one of the ScoreHandleType values (0 Plus, 1 Minus, 2 Multiple, 3 Divide), found 4"},
    {"lane 3", [](json& j) { j["mapObjectDatas"][7]["truePath"] = 3; }, "mapObjectDatas[7].truePath",
     "expected 1 (left lane) or 2 (right lane), found 3"},

    // Numbers a float cannot hold.
    {"point beyond float range", [](json& j) { j["beizerPathList"][0]["subPath"][2] = {0.0, 1e300, 5.0}; },
     "beizerPathList[0].subPath[2]", "expected an array of 3 finite numbers within float range, found [0.0,1e+300,5.0]"},
    {"scale beyond float range", [](json& j) { j["mapObjectDatas"][1]["localScale"] = {1.0, -1e39, 1.0}; },
     "mapObjectDatas[1].localScale", "within float range"},
    {"speed beyond float range", [](json& j) { j["enemyBallList"][0]["runSpeed"] = 1e40; }, "enemyBallList[0].runSpeed",
     "expected a finite number within float range, found 1e+40"},

    // Empty or broken paths.
    {"no road segments", [](json& j) { j["isBeizerPath"] = false; j["roadList"] = json::array(); }, "roadList",
     "expected at least one road segment, found []"},
    {"road without waypoints", [](json& j) { j["roadList"] = {{{"listPoint", json::array()}}}; }, "roadList[0].listPoint",
     "expected at least one waypoint, found []"},
    {"no bezier pieces", [](json& j) { j["beizerPathList"] = json::array(); }, "beizerPathList",
     "expected at least one bezier piece, found []"},
    {"empty bezier piece", [](json& j) { j["beizerPathList"][1]["subPath"] = json::array(); }, "beizerPathList[1].subPath",
     "expected points in groups of three (end waypoint, control leaving, control arriving), at least one group, found []"},
    {"bezier piece of four points", [](json& j) { j["beizerPathList"][0]["subPath"].erase(0); }, "beizerPathList[0].subPath",
     "expected points in groups of three"},
    {"enemy without a path", [](json& j) { j["enemyBallList"][0]["cubeizerPointList"] = json::array(); },
     "enemyBallList[0].cubeizerPointList", "expected at least one waypoint, found []"},
    {"sub-road without a path", [](json& j) { j["subPathList"][0]["path"] = json::array(); }, "subPathList[0].path",
     "expected points in groups of three"},
    {"enemy waypoint missing a control", [](json& j) { j["enemyBallList"][0]["cubeizerPointList"][0].erase("controlPointEnd"); },
     "enemyBallList[0].cubeizerPointList[0].controlPointEnd", "missing; expected an array of 3 finite numbers"},

    // Unknown fields: a misspelt name would otherwise be dropped without a word.
    {"misspelt field", [](json& j) { j["mapObjectDatas"][2]["postion"] = {0, 0, 0}; }, "mapObjectDatas[2].postion",
     "unknown field"},
    {"value of another kind of piece", [](json& j) { j["mapObjectDatas"][0]["duration"] = 3.5; }, "mapObjectDatas[0].duration",
     "unknown field"},
    {"misspelt top-level list", [](json& j) { j["mapObjectData"] = json::array(); }, "mapObjectData", "unknown field"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// MalformedCase. Without it a parameter would be printed as raw bytes, since the struct holds a
// std::function and has no stream operator.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

// Adds nothing of its own: it exists to give TEST_P a fixture carrying the row, so that each row
// runs and fails as a separate test.
class MalformedMap : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedMap, GivesOneMessageNamingFileFieldAndExpectation) {
    // Built anew for each row, so one row's edit cannot leak into the next.
    json j = ShowcaseJson();
    GetParam().edit(j);
    const MapLoadResult result = ParseMap(j.dump(), "map.json");
    ASSERT_FALSE(result.Ok());
    // For the row "ending kind 3" this gives "map.json: endType: ", and the rest of the message
    // must then contain the expected text ending in "found 3".
    const std::string prefix = std::string("map.json: ") + GetParam().field + ": ";
    // Calling rfind with position 0 can match only at the very start, so it yields 0 when the
    // message begins with the prefix and npos otherwise. The same idiom serves as a starts-with
    // check throughout these tests.
    EXPECT_EQ(result.error.rfind(prefix, 0), 0u) << result.error;
    EXPECT_NE(result.error.find(GetParam().expected), std::string::npos) << result.error;
    // A line break would mean that a second message or a multi-line dump had slipped in.
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    EXPECT_EQ(result.map, MapRecord{}) << "a failed load hands back no half-read map";
}

// Turns each row's name into a test name, which may hold only letters, digits and underscores:
// "ending kind 3" becomes ending_kind_3. The results must be unique, so two rows may not differ
// merely in spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedMap, testing::ValuesIn(kMalformed), [](const auto& info) {
    std::string name = info.param.name;
    // The cast below is needed because isalnum is undefined for negative values, which a plain
    // char can hold.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// A round trip: the record is written as JSON and read back, and must compare equal. A field that
// either the writer or the reader dropped would come back with its initial value and break the
// equality, provided the showcase gives it another value.
TEST(MapLoader, ReadsEveryFieldOfAValidMap) {
    const MapRecord expected = maptest::Showcase();
    const MapLoadResult result = ParseMap(MapToJson(expected), "showcase.json");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.map, expected);
    ASSERT_TRUE(result.map.startShittyPath.has_value());
    // These two look at values directly, so they hold the reader to account even if the record's
    // comparison were to miss a field.
    EXPECT_EQ(result.map.mapObjectDatas[7].truePath, 2);
    EXPECT_EQ(result.map.endType, EndLevelType::KickBall);
}

TEST(MapLoader, OptionalFieldsTakeTheirInitialValues) {
    json j = ShowcaseJson();
    // The showcase is a bezier map, which is why roadList may go as well: it is demanded only when
    // isBeizerPath is false. The bezier pieces, on the other hand, have to stay.
    for (const char* name : {"endRoadLength", "mapObjectDatas", "enemyBallList", "plusMinusMultipleDivideList", "gateList",
                             "subPathList", "endSubRoadList", "startShittyPath", "roadList"})
        j.erase(name);
    // Puts back one enemy without a runSpeed, so that the default inside a list entry can be seen
    // too. The extra braces matter: a brace list of name and value pairs becomes an object, and
    // one more pair around it makes an array holding that object.
    j["enemyBallList"] = {{{"position", {0, 0, 50}}, {"initScore", 4}, {"cubeizerPointList", {{{"endPoint", {0, 0, 48}},
                                                                                               {"controlPointStart", {0, 0, 49}},
                                                                                               {"controlPointEnd", {0, 0, 48.5}}}}}}};
    const MapLoadResult result = ParseMap(j.dump(), "map.json");
    ASSERT_TRUE(result.Ok()) << result.error;
    // The key was erased above, so 20 comes from the record's initial value and not from the
    // showcase, whose own length is 18.
    EXPECT_EQ(result.map.endRoadLength, 20);
    EXPECT_TRUE(result.map.mapObjectDatas.empty());
    EXPECT_FALSE(result.map.startShittyPath.has_value());
    EXPECT_FLOAT_EQ(result.map.enemyBallList[0].runSpeed, 1.6f);
}

TEST(MapLoader, SyntaxErrorsNameTheFileAndTheByte) {
    const std::string text = MapToJson(maptest::Showcase());
    // The first 200 bytes stop in the middle of the document, so the parser runs out of input with
    // brackets still open. This needs the written map to be longer than that.
    const MapLoadResult cut = ParseMap(text.substr(0, 200), "cut.json");
    ASSERT_FALSE(cut.Ok());
    EXPECT_EQ(cut.error.rfind("cut.json: at byte ", 0), 0u) << cut.error;
    EXPECT_NE(cut.error.find("expected valid JSON"), std::string::npos);

    // A number too large even for a double is refused by the parser itself.
    std::string huge = text;
    // The text searched for is 19 characters long, hence the count. It depends on the writer
    // putting one space after the colon and on the showcase's length being 18; if either changes,
    // find returns npos and replace throws std::out_of_range.
    huge.replace(huge.find("\"endRoadLength\": 18"), 19, "\"endRoadLength\": 1e999");
    const MapLoadResult overflow = ParseMap(huge, "huge.json");
    ASSERT_FALSE(overflow.Ok());
    // The value 1e300 in the table above still fits a double, so it parses and is refused later
    // with a field path. Here no path is expected, as there is no document to point into.
    EXPECT_EQ(overflow.error.rfind("huge.json: ", 0), 0u) << overflow.error;
    EXPECT_NE(overflow.error.find("expected valid JSON"), std::string::npos) << overflow.error;
}

TEST(MapLoader, FileProblemsNameTheFile) {
    maptest::TempDir dir;
    // The folder exists but the file does not, so the failure comes from opening it. The message
    // must carry the whole path, not just the file name.
    const MapLoadResult missing = LoadMapFile(dir.Path() / "nope.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.error.rfind((dir.Path() / "nope.json").string() + ": expected a readable map file", 0), 0u)
        << missing.error;

    // An empty file can be opened, so this failure comes from its contents. Only the leading path
    // is checked here, not the wording after it.
    maptest::WriteText(dir.Path() / "empty.json", "");
    const MapLoadResult empty = LoadMapFile(dir.Path() / "empty.json");
    ASSERT_FALSE(empty.Ok());
    EXPECT_EQ(empty.error.rfind((dir.Path() / "empty.json").string() + ": ", 0), 0u) << empty.error;
}

TEST(MapLoader, ListIsInFileNameOrderAndSkipsOtherFiles) {
    maptest::TempDir dir;
    MapRecord a = maptest::Showcase(), b = maptest::Showcase(), c = maptest::Showcase();
    // The road length serves as a label: it tells which record came back at which place in the
    // list.
    a.endRoadLength = 10;
    b.endRoadLength = 11;
    c.endRoadLength = 12;
    // Saved in the order 010, 000, 002, so a list in order of creation would fail the checks
    // below. The zero padding makes the order of names agree with the order of numbers.
    ASSERT_TRUE(SaveMapFile(dir.Path() / "map_010.json", c));
    ASSERT_TRUE(SaveMapFile(dir.Path() / "map_000.json", a));
    ASSERT_TRUE(SaveMapFile(dir.Path() / "map_002.json", b));
    maptest::WriteText(dir.Path() / "notes.txt", "not a map");
    // The name ends like a map's, so a filter that looked at the extension alone would try to read
    // this folder as a file.
    std::filesystem::create_directory(dir.Path() / "old.json");   // a folder, not a file

    const MapListResult list = LoadMapList(dir.Path());
    ASSERT_TRUE(list.Ok()) << list.error;
    // An ASSERT rather than an EXPECT, because the lines below index up to 2. The lists files and
    // maps run in parallel: entry k of one belongs to entry k of the other.
    ASSERT_EQ(list.maps.size(), 3u);
    EXPECT_EQ(list.files[0].filename(), "map_000.json");
    EXPECT_EQ(list.files[1].filename(), "map_002.json");
    EXPECT_EQ(list.files[2].filename(), "map_010.json");
    EXPECT_EQ(list.maps[0].endRoadLength, 10);
    EXPECT_EQ(list.maps[1].endRoadLength, 11);
    EXPECT_EQ(list.maps[2].endRoadLength, 12);
}

TEST(MapLoader, ListStopsAtTheFirstBadFileWithItsMessage) {
    maptest::TempDir dir;
    ASSERT_TRUE(SaveMapFile(dir.Path() / "map_000.json", maptest::Showcase()));
    // Valid JSON, but with a value out of range and the other required fields absent. The message
    // expected below therefore also fixes that endType is reported ahead of those missing fields.
    maptest::WriteText(dir.Path() / "map_001.json", R"({"endType": 7})");
    const MapListResult list = LoadMapList(dir.Path());
    ASSERT_FALSE(list.Ok());
    // The first file was good, yet its map is not handed over either: a failed list is empty
    // rather than partly filled.
    EXPECT_TRUE(list.maps.empty());
    EXPECT_EQ(list.error.rfind((dir.Path() / "map_001.json").string() + ": endType: expected one of the EndLevelType", 0), 0u)
        << list.error;

    // An existing folder without maps and a folder that does not exist are told apart by their
    // messages.
    maptest::TempDir none;
    EXPECT_NE(LoadMapList(none.Path()).error.find("expected at least one map file"), std::string::npos);
    EXPECT_NE(LoadMapList(none.Path() / "missing").error.find("expected a folder of map files"), std::string::npos);
}

// Random damage to a valid file: every result is a map or one message about the file, and the
// validator copes with whatever parses.
TEST(MapLoader, SurvivesDamagedFiles) {
    const std::string text = MapToJson(maptest::Showcase());
    // Pieces that change the structure, plus awkward values: 1e38 fits a float, 1e309 is beyond
    // even a double, "[[[[" opens levels that are not closed, and the last one is a string holding
    // an escaped NUL.
    const std::string tokens[] = {"[", "]", "{", "}", ",", ":", "\"", "-", "1e38", "1e309", "0", "null", "true", "[[[[", "\"\\u0000\""};
    // The seed is fixed and the generator's sequence is laid down by the standard, so a failing
    // round comes back on the next run.
    std::mt19937 rng(1234);
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        const int edits = 1 + int(rng() % 4);
        // One to four edits are made. The test for emptiness protects the modulo below, since a
        // cut at position 0 or a long erase can leave nothing and a remainder by zero is
        // undefined.
        for (int e = 0; e < edits && !damaged.empty(); ++e) {
            const size_t at = rng() % damaged.size();
            switch (rng() % 4) {
                // Any of the 256 byte values may land here, including control characters and bytes
                // that are not valid UTF-8.
                case 0: damaged[at] = char(rng() % 256); break;
                // Removes 1 to 20 bytes; erase stops at the end of the string by itself when fewer
                // are left.
                case 1: damaged.erase(at, 1 + rng() % 20); break;
                case 2: damaged.insert(at, tokens[rng() % std::size(tokens)]); break;
                case 3: damaged.resize(at); break;
            }
        }
        const MapLoadResult result = ParseMap(damaged, "fuzz.json");
        if (result.Ok()) {
            ++parsed;
            (void)ValidateMap(result.map);
        } else {
            // ASSERT ends the test at the first wrong message instead of repeating it over the
            // remaining rounds.
            ASSERT_EQ(result.error.rfind("fuzz.json: ", 0), 0u) << result.error;
            ASSERT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        }
    }
    // Keeps the test honest: if no round parsed, the validator would not have been called at all.
    EXPECT_GT(parsed, 0) << "some damage (in numbers) still parses, and the validator must take it";
}

TEST(MapLoader, DeepNestingIsAnErrorNotACrash) {
    // The brackets balance, so this is well-formed JSON and the complaint must be about the root
    // being an array, not about syntax. A reader that called itself once per level would need
    // 100000 nested calls.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const MapLoadResult result = ParseMap(deep, "deep.json");
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.error.rfind("deep.json: (root): expected a JSON object", 0), 0u) << result.error;
}

}  // namespace

namespace {

// What the game plays: the good maps, and one message for each one left out.
TEST(PlayableMaps, LeavesOutABadMapWithOneMessageAndKeepsTheOthers) {
    maptest::TempDir dir;
    ASSERT_TRUE(SaveMapFile(dir.Path() / "map_000.json", maptest::Showcase()));
    json wrongField = ShowcaseJson();
    // This fault is found while reading: the entry at index 0 is an orb, which has no duration.
    wrongField["mapObjectDatas"][0]["duration"] = 3.5;
    maptest::WriteText(dir.Path() / "map_001.json", wrongField.dump());
    json offRoad = ShowcaseJson();
    // This one reads well and fails only the later check of the map: a side position of 25 is far
    // outside the 2.85 limit named in the message below. Between them the two files cover both
    // ways of being left out.
    offRoad["enemyBallList"][0]["position"][0] = 25.0;
    maptest::WriteText(dir.Path() / "map_002.json", offRoad.dump());
    ASSERT_TRUE(SaveMapFile(dir.Path() / "map_003.json", maptest::Showcase()));

    const PlayableMaps list = LoadPlayableMaps(dir.Path());
    // Problems alone do not make the result a failure, as long as some map is left to play.
    ASSERT_TRUE(list.Ok()) << list.error;
    ASSERT_EQ(list.maps.size(), 2u);
    // The file list holds kept maps only, so it closes up over the gaps: index 1 is the fourth
    // file, not the second.
    EXPECT_EQ(list.files[1].filename(), "map_003.json");
    ASSERT_EQ(list.problems.size(), 2u);
    EXPECT_EQ(list.problems[0].rfind((dir.Path() / "map_001.json").string() + ": mapObjectDatas[0].duration: unknown field", 0), 0u)
        << list.problems[0];
    EXPECT_EQ(list.problems[1].rfind((dir.Path() / "map_002.json").string() + ": enemyBallList[0].position: the enemy ball is", 0), 0u)
        << list.problems[1];
    EXPECT_NE(list.problems[1].find("must lie within 2.85 (the steering range)"), std::string::npos) << list.problems[1];
    for (const std::string& p : list.problems) EXPECT_EQ(p.find('\n'), std::string::npos);
}

// The files are read and checked on several threads: what comes back keeps the files' order.
TEST(PlayableMaps, ManyFilesComeBackInTheirOrder) {
    maptest::TempDir dir;
    std::vector<std::string> kept, left;
    // Numbers 1, 4, 7 and 10 are spoilt, so 9 maps are kept and 4 left out. Mixing them means both
    // result lists have to be put in order, each with gaps in its numbering.
    for (int i = 0; i < 13; ++i) {
        char name[32];
        // Three digits keep the name order equal to the loop order, so the two expected lists need
        // no sorting.
        std::snprintf(name, sizeof name, "map_%03d.json", i);
        json map = ShowcaseJson();
        if (i % 3 == 1) map["enemyBallList"][0]["position"][0] = 25.0 + i;   // off the road
        else map["enemyBallList"][0]["initScore"] = 100 + i;                  // tells the maps apart
        maptest::WriteText(dir.Path() / name, map.dump());
        (i % 3 == 1 ? left : kept).push_back(name);
    }
    const PlayableMaps list = LoadPlayableMaps(dir.Path());
    ASSERT_TRUE(list.Ok()) << list.error;
    ASSERT_EQ(list.maps.size(), kept.size());
    ASSERT_EQ(list.problems.size(), left.size());
    for (size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(list.files[k].filename(), kept[k]);
        // Compared with the same file read on its own. As each kept map has its own enemy score,
        // two maps swapped between threads would show.
        EXPECT_EQ(list.maps[k], LoadMapFile(dir.Path() / kept[k]).map) << kept[k];
    }
    for (size_t k = 0; k < left.size(); ++k)
        EXPECT_EQ(list.problems[k].rfind((dir.Path() / left[k]).string() + ": enemyBallList[0].position: ", 0), 0u)
            << list.problems[k];
}

// A prefetch is taken once, by a load of the same folder; any other load reads for itself.
TEST(PlayableMaps, APrefetchServesOneLoadOfItsFolder) {
    maptest::TempDir a, b;
    ASSERT_TRUE(SaveMapFile(a.Path() / "map_000.json", maptest::Showcase()));
    json offRoad = ShowcaseJson();
    offRoad["enemyBallList"][0]["position"][0] = 25.0;
    maptest::WriteText(a.Path() / "map_001.json", offRoad.dump());
    ASSERT_TRUE(SaveMapFile(b.Path() / "map_000.json", maptest::Showcase()));
    ASSERT_TRUE(SaveMapFile(b.Path() / "map_001.json", maptest::Showcase()));

    // The prefetch is for b while the next load asks for a. The folders differ in what they yield,
    // two good maps against one good and one bad, so handing over the wrong result would show in
    // the counts.
    PrefetchPlayableMaps(b.Path());
    const PlayableMaps fromA = LoadPlayableMaps(a.Path());   // not b's prefetch
    EXPECT_EQ(fromA.maps.size(), 1u);
    EXPECT_EQ(fromA.problems.size(), 1u);
    const PlayableMaps fromB = LoadPlayableMaps(b.Path());   // b's prefetch
    EXPECT_EQ(fromB.maps.size(), 2u);
    EXPECT_TRUE(fromB.problems.empty());

    PrefetchPlayableMaps(a.Path());
    const PlayableMaps prefetched = LoadPlayableMaps(a.Path());
    // A load served by a prefetch must match, in maps, files and problems, what the same folder
    // gave when read directly above.
    EXPECT_EQ(prefetched.maps, fromA.maps);
    EXPECT_EQ(prefetched.files, fromA.files);
    EXPECT_EQ(prefetched.problems, fromA.problems);
    // Deleting the bad file makes the folder differ from what was prefetched, so a result used
    // twice would still report its problem.
    std::filesystem::remove(a.Path() / "map_001.json");
    const PlayableMaps again = LoadPlayableMaps(a.Path());   // read afresh: the prefetch is used up
    EXPECT_EQ(again.maps.size(), 1u);
    EXPECT_TRUE(again.problems.empty());
}

TEST(PlayableMaps, NoPlayableMapIsAnError) {
    maptest::TempDir dir;
    // An unclosed brace fails to parse, which leaves one problem and no maps. That is an error for
    // the whole list, and its text counts the files tried.
    maptest::WriteText(dir.Path() / "map_000.json", "{");
    const PlayableMaps list = LoadPlayableMaps(dir.Path());
    EXPECT_FALSE(list.Ok());
    EXPECT_EQ(list.problems.size(), 1u);
    EXPECT_NE(list.error.find("none of 1 fit to play"), std::string::npos) << list.error;
    EXPECT_NE(LoadPlayableMaps(dir.Path() / "missing").error.find("expected a folder of map files"), std::string::npos);
}

}  // namespace
