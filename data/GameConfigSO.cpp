/*
 * Turns the JSON configuration text into curves, icons, looks, poses and trails, and hands them
 * out by id. The parsers receive a JSON value together with its path and throw a ContentError at
 * the first fault, so the message can name the exact field. LoadText parses into a separate object
 * and moves the results into this one only after everything has parsed, so a rejected file leaves
 * the earlier content in place. Lookups give null and log an error for a bad index; the template
 * accessors repeat these lookups at each copy and pass the result to a builder slot.
 */
#include "data/GameConfigSO.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

using Json = nlohmann::json;

namespace {

// One problem with the file: where it is and what was expected there.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Describes the offending value for the end of an error message. Arrays and objects are
// summarised, so a list of the wrong length reads "an array of 25" instead of being printed whole;
// numbers, booleans and null appear as their JSON text.
std::string Found(const Json& j) {
    if (j.is_string()) return "\"" + j.get<std::string>() + "\"";
    if (j.is_array()) return "an array of " + std::to_string(j.size());
    if (j.is_object()) return "an object";
    return j.dump();
}

// A null found means the member is absent. A trail width of 0, for example, gives
// "trailList[3].width: expected a positive number, found 0". The value is turned into text before
// the throw, so the exception keeps no pointer into the JSON document.
[[noreturn]] void Fail(const std::string& path, const std::string& expected, const Json* found) {
    throw ContentError(path + ": expected " + expected + (found ? ", found " + Found(*found) : ", found nothing"));
}

// The result refers into object, so it may be used only while the parsed document is alive.
const Json& Member(const Json& object, const std::string& path, const char* name, const std::string& expected) {
    const auto it = object.find(name);
    if (it == object.end()) Fail(path + "." + name, expected, nullptr);
    return *it;
}

float Number(const Json& j, const std::string& path) {
    if (!j.is_number()) Fail(path, "a number", &j);
    const double d = j.get<double>();
    // Finiteness is tested after narrowing to float: 1e39 is a finite double but becomes infinity
    // as a float, so it is refused here.
    if (!std::isfinite(float(d))) Fail(path, "a finite number", &j);
    return float(d);
}

// The fallback covers an absent member only. A member that is present but holds null or a string
// still fails in Number.
float OptionalNumber(const Json& object, const std::string& path, const char* name, float fallback) {
    const auto it = object.find(name);
    return it == object.end() ? fallback : Number(*it, path + "." + name);
}

std::string Text(const Json& j, const std::string& path) {
    if (!j.is_string()) Fail(path, "a string", &j);
    return j.get<std::string>();
}

// Returns -1 for a character that is no hex digit, since 0 is itself a valid result; ColorOf tests
// the sign.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
Color ColorOf(const Json& j, const std::string& path) {
    const char* expected = "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (!j.is_string()) Fail(path, expected, &j);
    const std::string s = j.get<std::string>();
    // With the length limited to 7 or 9, the loop below finds complete digit pairs and fills three
    // or four channels.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(path, expected, &j);
    float channel[4] = {1.f, 1.f, 1.f, 1.f};
    // Here i steps over digit pairs and i / 2 is the channel. "#FF8000" reads FF as 1, 80 as 128 /
    // 255 or about 0.502, and 00 as 0; the loop then ends at i = 6, and alpha keeps its initial 1.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) Fail(path, expected, &j);
        channel[i / 2] = float(hi * 16 + lo) / 255.f;
    }
    return Color(channel[0], channel[1], channel[2], channel[3]);
}

pf::Vec3 Vector(const Json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 3) Fail(path, "an array of 3 numbers", &j);
    return pf::Vec3(Number(j[0], path + "[0]"), Number(j[1], path + "[1]"), Number(j[2], path + "[2]"));
}

// --- entries -----------------------------------------------------------------------------------

pf::AnimationCurve CurveOf(const Json& j, const std::string& path) {
    if (!j.is_array() || j.empty()) Fail(path, "an array of at least one key {time, value, inTangent, outTangent}", &j);
    pf::AnimationCurve curve;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (!j[i].is_object()) Fail(at, "a key {time, value, inTangent, outTangent}", &j[i]);
        pf::Keyframe key;
        key.time = Number(Member(j[i], at, "time", "a number"), at + ".time");
        key.value = Number(Member(j[i], at, "value", "a number"), at + ".value");
        key.inTangent = OptionalNumber(j[i], at, "inTangent", 0.f);
        key.outTangent = OptionalNumber(j[i], at, "outTangent", 0.f);
        // Key times must rise strictly: keys at 0, 0.5 and 0.5 are refused at the third. The first
        // key has nothing to be compared with, so it may start at any finite time.
        if (!curve.Empty() && key.time <= curve.EndTime())
            Fail(at + ".time", "a time after the previous key's", &j[i]["time"]);
        curve.AddKey(key);
    }
    return curve;
}

IconLook IconOf(const Json& j, const std::string& path) {
    // The button icons come straight from the root without passing through ListBy, so the object
    // check has to be made here. Only glyph may be left out.
    if (!j.is_object()) Fail(path, "an icon {glyph, color, background}", &j);
    IconLook icon;
    if (const auto g = j.find("glyph"); g != j.end()) icon.glyph = Text(*g, path + ".glyph");
    icon.color = ColorOf(Member(j, path, "color", "a colour"), path + ".color");
    icon.background = ColorOf(Member(j, path, "background", "a colour"), path + ".background");
    return icon;
}

// ListBy has already checked that j is an object. A missing prop leaves the default of
// CharacterLook, while the other three members are required.
CharacterLook CharacterOf(const Json& j, const std::string& path) {
    CharacterLook look;
    look.label = Text(Member(j, path, "label", "a string"), path + ".label");
    look.body = ColorOf(Member(j, path, "body", "a colour"), path + ".body");
    look.accent = ColorOf(Member(j, path, "accent", "a colour"), path + ".accent");
    if (const auto p = j.find("prop"); p != j.end()) look.prop = Text(*p, path + ".prop");
    return look;
}

BallLook BallOf(const Json& j, const std::string& path) {
    BallLook look;
    look.pattern = Text(Member(j, path, "pattern", "a texture recipe name"), path + ".pattern");
    // Text accepts an empty string, so that case is refused separately. Indexing the const object
    // is valid here because Member has already found the key; a const lookup of an absent key is
    // not allowed.
    if (look.pattern.empty()) Fail(path + ".pattern", "a texture recipe name", &j["pattern"]);
    look.base = ColorOf(Member(j, path, "base", "a colour"), path + ".base");
    look.accent = ColorOf(Member(j, path, "accent", "a colour"), path + ".accent");
    if (const auto n = j.find("number"); n != j.end()) {
        // The type is tested before the value is read, so 7.0 and "7" are both refused. The range
        // is compared in 64 bits: 0 and 99 pass, 100 fails, and a huge number is rejected before
        // the narrower read below could cut it down.
        if (!n->is_number_integer() || n->get<std::int64_t>() < 0 || n->get<std::int64_t>() > 99)
            Fail(path + ".number", "a whole number from 0 to 99", &*n);
        look.number = n->get<int>();
    }
    return look;
}

DisplayPose PoseOf(const Json& j, const std::string& path) {
    DisplayPose pose;
    pose.scale = OptionalNumber(j, path, "scale", 1.f);
    // An absent scale has become 1 and passes, so j["scale"] is reached only when the member
    // exists.
    if (pose.scale <= 0.f) Fail(path + ".scale", "a positive number", &j["scale"]);
    if (const auto e = j.find("euler"); e != j.end()) pose.euler = Vector(*e, path + ".euler");
    if (const auto o = j.find("offset"); o != j.end()) pose.offset = Vector(*o, path + ".offset");
    return pose;
}

TrailLook TrailOf(const Json& j, const std::string& path) {
    TrailLook trail;
    trail.color = ColorOf(Member(j, path, "color", "a colour"), path + ".color");
    trail.width = Number(Member(j, path, "width", "a number"), path + ".width");
    trail.time = Number(Member(j, path, "time", "a number"), path + ".time");
    // Both numbers are read before either is checked for sign, so a missing time is reported ahead
    // of a negative width.
    if (trail.width <= 0.f) Fail(path + ".width", "a positive number", &j["width"]);
    if (trail.time <= 0.f) Fail(path + ".time", "a positive number", &j["time"]);
    return trail;
}

// A list with one entry per value of E, in E's order; each entry names its value in "id".
template <class E, class Parse>
auto ListBy(const Json& root, const char* name, const char* what, Parse parse) {
    // The name is used only in messages, such as "an array of 26 trails, one per BallId in BallId
    // order". The function is used with these two enumerations; another one would need its own
    // name here.
    const std::string enumName = std::is_same_v<E, ItemId> ? "ItemId" : "BallId";
    const int count = EnumCount<E>();
    const std::string expected =
        "an array of " + std::to_string(count) + " " + what + ", one per " + enumName + " in " + enumName + " order";
    const Json& list = Member(root, "", name, expected);
    if (!list.is_array() || int(list.size()) != count) Fail(name, expected, &list);
    // The element type is taken from what the parser returns. The expression inside decltype is
    // not evaluated, so no entry is parsed at this point.
    std::vector<decltype(parse(list[0], std::string()))> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
        const Json& entry = list[size_t(i)];
        if (!entry.is_object()) Fail(at, std::string("an object (one of the ") + what + ")", &entry);
        const std::string id(ToString(EnumAt<E>(i)));
        // The id must match the entry's position, so swapped entries fail here instead of giving
        // one ball the look of another. Together with the exact count, this also rules out
        // duplicates and gaps.
        const Json& named = Member(entry, at, "id", "\"" + id + "\"");
        if (!named.is_string() || named.get<std::string>() != id)
            Fail(at + ".id", "\"" + id + "\" (entries in " + enumName + " order)", &named);
        out.push_back(parse(entry, at));
    }
    return out;
}

std::vector<BallId> StackBalls(const Json& root) {
    const char* expected = "an array of BallId names, the first 26 being every BallId in order";
    const Json& list = Member(root, "", "stackBallList", expected);
    if (!list.is_array() || int(list.size()) < EnumCount<BallId>()) Fail("stackBallList", expected, &list);
    std::vector<BallId> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "stackBallList[" + std::to_string(i) + "]";
        // A value that is not a string and a string that names no ball both end up empty, and so
        // share the failure below.
        const auto id = list[i].is_string() ? ParseEnum<BallId>(list[i].get<std::string>()) : std::nullopt;
        if (!id) Fail(at, "a BallId name", &list[i]);
        // Position 3 must hold the ball whose value is 3, and so on through position 25. From
        // position 26 on any valid name is accepted, repeats included, so the list may be longer
        // than the enumeration.
        if (int(i) < EnumCount<BallId>() && *id != BallId(int(i)))
            Fail(at, "\"" + std::string(ToString(BallId(int(i)))) + "\" (the first 26 in BallId order)", &list[i]);
        out.push_back(*id);
    }
    return out;
}

// The pointer refers into the vector, so it must not be kept across a reload, which replaces the
// list. An index equal to the size is already outside: Catalogue::kNoBall, value 26, gives null
// and a logged error on a list of 26 balls.
template <class T>
const T* Entry(const std::vector<T>& list, int index, const char* name) {
    if (index >= 0 && size_t(index) < list.size()) return &list[size_t(index)];
    pf::Log::Error(std::string("configuration error: ") + name + " has no entry " + std::to_string(index));
    return nullptr;
}

// True when the builder slot is filled; a template used before its builder exists is a set-up fault.
template <class Builder>
bool Filled(const Builder& builder, const char* slot) {
    if (builder) return true;
    pf::Log::Error(std::string("configuration error: ") + slot + " is not set");
    return false;
}

}  // namespace

bool GameConfigSO::LoadFile(const std::string& path, std::string& error) {
    // Binary mode passes the bytes on without line-ending translation. The path then also serves
    // as the file name in LoadText's messages.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read (expected the game configuration file)";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, error);
}

bool GameConfigSO::LoadText(std::string_view text, const std::string& fileName, std::string& error) {
    // The last argument turns parse exceptions off, so malformed JSON comes back as a discarded
    // value and is reported by the check below, outside the try block.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = fileName + ": expected a JSON object";
        return false;
    }
    try {
        // Parsing fills this local object, so an exception part-way leaves the live lists
        // untouched. A new content field needs a line in both blocks: one that parses it here and
        // one that moves it across below.
        GameConfigSO loaded;
        loaded.glassAlphaCurve = CurveOf(Member(root, "", "glassAlphaCurve", "a curve"), "glassAlphaCurve");
        const auto icon = [&](const char* name) { return IconOf(Member(root, "", name, "an icon"), name); };
        loaded.buttonLockBackground = icon("buttonLockBackground");
        loaded.buttonUnlockBackground = icon("buttonUnlockBackground");
        loaded.buttonAlphaLockBG = icon("buttonAlphaLockBG");
        loaded.buttonBallHarLockBG = icon("buttonBallHarLockBG");
        loaded.buttonBallLockBG = icon("buttonBallLockBG");
        loaded.buttonBallUnlockBG = icon("buttonBallUnlockBG");
        loaded.buttonBallEquipedBG = icon("buttonBallEquipedBG");
        loaded.alphabetList = ListBy<ItemId>(root, "alphabetList", "characters", CharacterOf);
        loaded.alphabetUIList = ListBy<ItemId>(root, "alphabetUIList", "display poses", PoseOf);
        loaded.playerBallList = ListBy<BallId>(root, "playerBallList", "balls", BallOf);
        loaded.stackBallList = StackBalls(root);
        loaded.playerBallUIList = ListBy<BallId>(root, "playerBallUIList", "display poses", PoseOf);
        loaded.alphabetLockIconList = ListBy<ItemId>(root, "alphabetLockIconList", "icons", IconOf);
        loaded.alphabetUnlockIconList = ListBy<ItemId>(root, "alphabetUnlockIconList", "icons", IconOf);
        loaded.ballLockIconList = ListBy<BallId>(root, "ballLockIconList", "icons", IconOf);
        loaded.ballUnlockIconList = ListBy<BallId>(root, "ballUnlockIconList", "icons", IconOf);
        loaded.trailList = ListBy<BallId>(root, "trailList", "trails", TrailOf);

        // Reached only once all fields have parsed. The fields are moved one at a time because
        // assigning the whole object would also replace the builder and template slots with the
        // empty ones of loaded.
        glassAlphaCurve = std::move(loaded.glassAlphaCurve);
        buttonLockBackground = loaded.buttonLockBackground;
        buttonUnlockBackground = loaded.buttonUnlockBackground;
        buttonAlphaLockBG = loaded.buttonAlphaLockBG;
        buttonBallHarLockBG = loaded.buttonBallHarLockBG;
        buttonBallLockBG = loaded.buttonBallLockBG;
        buttonBallUnlockBG = loaded.buttonBallUnlockBG;
        buttonBallEquipedBG = loaded.buttonBallEquipedBG;
        alphabetList = std::move(loaded.alphabetList);
        alphabetUIList = std::move(loaded.alphabetUIList);
        playerBallList = std::move(loaded.playerBallList);
        stackBallList = std::move(loaded.stackBallList);
        playerBallUIList = std::move(loaded.playerBallUIList);
        alphabetLockIconList = std::move(loaded.alphabetLockIconList);
        alphabetUnlockIconList = std::move(loaded.alphabetUnlockIconList);
        ballLockIconList = std::move(loaded.ballLockIconList);
        ballUnlockIconList = std::move(loaded.ballUnlockIconList);
        trailList = std::move(loaded.trailList);
    } catch (const ContentError& e) {
        error = fileName + ": " + e.what();
        return false;
    } catch (const Json::exception& e) {  // a value of a kind the checks above let through
        error = fileName + ": " + e.what();
        return false;
    }
    return true;
}

// The enumeration value serves directly as the list position, which works because ListBy accepts
// entries only in that order. Until a load has succeeded the lists filled from the file are empty,
// and these lookups give null.
const CharacterLook* GameConfigSO::Alphabet(ItemId id) const { return Entry(alphabetList, int(id), "alphabetList"); }
const DisplayPose* GameConfigSO::AlphabetUI(ItemId id) const { return Entry(alphabetUIList, int(id), "alphabetUIList"); }
const BallLook* GameConfigSO::PlayerBall(BallId id) const { return Entry(playerBallList, int(id), "playerBallList"); }
const DisplayPose* GameConfigSO::PlayerBallUI(BallId id) const {
    return Entry(playerBallUIList, int(id), "playerBallUIList");
}
const IconLook* GameConfigSO::AlphabetIcon(ItemId id, bool unlocked) const {
    return unlocked ? Entry(alphabetUnlockIconList, int(id), "alphabetUnlockIconList")
                    : Entry(alphabetLockIconList, int(id), "alphabetLockIconList");
}
const IconLook* GameConfigSO::BallIcon(BallId id, bool unlocked) const {
    return unlocked ? Entry(ballUnlockIconList, int(id), "ballUnlockIconList")
                    : Entry(ballLockIconList, int(id), "ballLockIconList");
}
const TrailLook* GameConfigSO::Trail(BallId id) const { return Entry(trailList, int(id), "trailList"); }

// Works in two steps: the index selects a BallId, and that id selects the look. A bad index is
// logged against stackBallList and ends there, without a second lookup.
const BallLook* GameConfigSO::StackBall(int index) const {
    const BallId* id = Entry(stackBallList, index, "stackBallList");
    return id ? PlayerBall(*id) : nullptr;
}

const IconLook& GameConfigSO::BallButtonBackground(BallState state) const {
    switch (state) {
    case BallState::HardLock: return buttonBallHarLockBG;
    case BallState::Lock: return buttonBallLockBG;
    case BallState::Unlock: return buttonBallUnlockBG;
    case BallState::Equiped: return buttonBallEquipedBG;
    }
    // Reached only by a value outside the four named states, for example one cast from an integer.
    // The function returns a reference and cannot answer null, so it falls back to the hard-locked
    // background.
    return buttonBallHarLockBG;
}

// The templates look their entry and builder up when a copy is made, so they work for slots
// filled later and after a reload; they refer to this record, which lives for the whole program.
pf::Template<pf::GameObject> GameConfigSO::AlphabetTemplate(ItemId id) const {
    return [this, id]() -> pf::GameObject* {
        const CharacterLook* look = Alphabet(id);
        // The look is tested first, so a bad id logs one error and the slot is not examined.
        // Filled must come before the call, because calling an empty std::function throws
        // std::bad_function_call.
        return look && Filled(riderBuilder, "riderBuilder") ? riderBuilder(id, *look) : nullptr;
    };
}

pf::Template<pf::GameObject> GameConfigSO::AlphabetUITemplate(ItemId id) const {
    return [this, id]() -> pf::GameObject* {
        const CharacterLook* look = Alphabet(id);
        const DisplayPose* pose = AlphabetUI(id);
        // Both lookups have already run by now, so an id outside both lists logs an error for each
        // of them.
        return look && pose && Filled(riderDisplayBuilder, "riderDisplayBuilder")
                   ? riderDisplayBuilder(id, *look, *pose) : nullptr;
    };
}

pf::Template<pf::GameObject> GameConfigSO::PlayerBallTemplate(BallId id) const {
    return [this, id]() -> pf::GameObject* {
        const BallLook* look = PlayerBall(id);
        return look && Filled(ballBuilder, "ballBuilder") ? ballBuilder(id, *look) : nullptr;
    };
}

pf::Template<pf::GameObject> GameConfigSO::StackBallTemplate(int index) const {
    return [this, index]() -> pf::GameObject* {
        // The id is looked up here instead of through StackBall because the builder needs it along
        // with the look. If position 30 holds the ball of value 4, ballBuilder receives 4, not 30.
        const BallId* id = Entry(stackBallList, index, "stackBallList");
        const BallLook* look = id ? PlayerBall(*id) : nullptr;
        return look && Filled(ballBuilder, "ballBuilder") ? ballBuilder(*id, *look) : nullptr;
    };
}

pf::Template<pf::GameObject> GameConfigSO::PlayerBallUITemplate(BallId id) const {
    return [this, id]() -> pf::GameObject* {
        const BallLook* look = PlayerBall(id);
        const DisplayPose* pose = PlayerBallUI(id);
        return look && pose && Filled(ballDisplayBuilder, "ballDisplayBuilder")
                   ? ballDisplayBuilder(id, *look, *pose) : nullptr;
    };
}

pf::Template<pf::GameObject> GameConfigSO::TrailTemplate(BallId id) const {
    return [this, id]() -> pf::GameObject* {
        const TrailLook* trail = Trail(id);
        // The builder receives a reference into trailList. A builder that needs the look after it
        // returns must copy it, since a reload replaces the list.
        return trail && Filled(trailBuilder, "trailBuilder") ? trailBuilder(id, *trail) : nullptr;
    };
}
