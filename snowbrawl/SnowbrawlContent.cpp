/*
 * Turns the arena's JSON text into a filled SnowbrawlContent, or into one message about the first
 * wrong field. LoadFile reads the file and hands its text to LoadText, which walks the sections in
 * order through a Reader. The Reader keeps the first problem, and later reads then return zeros or
 * empty values, so LoadText needs no check after each call. The values gather in a local object
 * that replaces the current one at the end, if no problem was recorded.
 */
#include "snowbrawl/SnowbrawlContent.h"

#include "base/FloatRange.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// The type test comes first because get<double> throws on a text or an object. Without the leading
// :: the name would find this function again, the double would convert to json and the call would
// recurse without end.
bool FitsFloat(const nlohmann::json& v) { return v.is_number() && ::FitsFloat(v.get<double>()); }

using nlohmann::json;

// Readers that name the failing field ("camera.home.fov: expected a number").
class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}
    bool Failed() const { return !error_.empty(); }

    // Returns a reference into the parsed document, or to a static empty object on failure, so the
    // result can be passed on to further reads.
    const json& Object(const json& parent, const char* key, const std::string& path) {
        static const json kEmpty = json::object();
        if (Failed()) return kEmpty;
        const auto it = parent.find(key);
        if (it == parent.end() || !it->is_object()) {
            Fail(path, key, "expected an object");
            return kEmpty;
        }
        return *it;
    }
    // The default min also marks "no lower bound given" and picks the shorter message, though a
    // value below -1e9 is still refused.
    float Number(const json& parent, const char* key, const std::string& path, float min = -1e9f) {
        if (Failed()) return 0.f;
        const auto it = parent.find(key);
        if (it == parent.end() || !FitsFloat(*it) || it->get<double>() < min) {
            Fail(path, key, min > -1e9f ? "expected a number of at least " + Short(min) : "expected a number");
            return 0.f;
        }
        return float(it->get<double>());
    }
    std::string Text(const json& parent, const char* key, const std::string& path) {
        if (Failed()) return {};
        const auto it = parent.find(key);
        if (it == parent.end() || !it->is_string()) {
            Fail(path, key, "expected a text");
            return {};
        }
        return it->get<std::string>();
    }
    // An array of `n` numbers.
    std::vector<float> Numbers(const json& value, size_t n, const std::string& where) {
        // The result has n entries on failure too, because V2, V3 and Colour index it without a
        // check.
        if (Failed()) return std::vector<float>(n, 0.f);
        if (!value.is_array() || value.size() != n) {
            error_ = where + ": expected " + std::to_string(n) + " numbers";
            return std::vector<float>(n, 0.f);
        }
        std::vector<float> out;
        for (const json& v : value) {
            if (!FitsFloat(v)) {
                error_ = where + ": expected " + std::to_string(n) + " numbers";
                return std::vector<float>(n, 0.f);
            }
            out.push_back(float(v.get<double>()));
        }
        return out;
    }
    // Leaves the type check to the caller. In V2, V3 and Colour this runs before the body of
    // Numbers, which then sees the failure and does not overwrite "missing".
    const json& Member(const json& parent, const char* key, const std::string& path) {
        static const json kNull;
        const auto it = parent.find(key);
        if (it == parent.end()) {
            if (!Failed()) Fail(path, key, "missing");
            return kNull;
        }
        return *it;
    }
    pf::Vec2 V2(const json& parent, const char* key, const std::string& path) {
        const auto v = Numbers(Member(parent, key, path), 2, Join(path, key));
        return {v[0], v[1]};
    }
    pf::Vec3 V3(const json& parent, const char* key, const std::string& path) {
        const auto v = Numbers(Member(parent, key, path), 3, Join(path, key));
        return {v[0], v[1], v[2]};
    }
    pf::Vec4 Colour(const json& parent, const char* key, const std::string& path) {
        const auto v = Numbers(Member(parent, key, path), 4, Join(path, key));
        return {v[0], v[1], v[2], v[3]};
    }
    std::vector<pf::Vec2> V2List(const json& parent, const char* key, const std::string& path) {
        std::vector<pf::Vec2> out;
        const json& list = Member(parent, key, path);
        if (Failed()) return out;
        if (!list.is_array()) {
            Fail(path, key, "expected an array of [x, z] pairs");
            return out;
        }
        // A bad third point reads "spawnPoints[2]: expected 2 numbers". An empty array gives an
        // empty list, so a caller that needs points checks for that itself.
        for (size_t i = 0; i < list.size() && !Failed(); ++i) {
            const auto v = Numbers(list[i], 2, Join(path, key) + "[" + std::to_string(i) + "]");
            out.emplace_back(v[0], v[1]);
        }
        return out;
    }
    // Overwrites whatever is there, so callers test Failed() first to keep the first message.
    void Fail(const std::string& path, const char* key, const std::string& what) { error_ = Join(path, key) + ": " + what; }

private:
    static std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
    // Stream formatting drops trailing zeros: 0.1f prints as "0.1", where std::to_string would
    // give "0.100000".
    static std::string Short(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    std::string& error_;
};

// The follow pose takes "offset" and must have "damping"; the home pose takes "pos" and leaves
// damping at 0. A home field of view of 0.5 fails with "camera.home.fov: expected a number of at
// least 1".
SnowbrawlCameraPose ReadPose(Reader& r, const json& parent, const char* key, bool follow) {
    const std::string path = std::string("camera.") + key;
    const json& o = r.Object(parent, key, "camera");
    SnowbrawlCameraPose pose;
    pose.position = r.V3(o, follow ? "offset" : "pos", path);
    pose.euler = r.V3(o, "rot", path);
    pose.fieldOfView = r.Number(o, "fov", path, 1.f);
    if (follow) pose.damping = r.Number(o, "damping", path, 0.f);
    return pose;
}

}  // namespace

bool SnowbrawlContent::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, error);
}

bool SnowbrawlContent::LoadText(std::string_view text, const std::string& fileName, std::string& error) {
    // The false turns exceptions off, so broken JSON comes back as a discarded value. The section
    // references below point into root, so it must outlive them.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = fileName + ": expected a JSON object";
        return false;
    }
    // A fresh string, not the caller's error: leftover text there would count as a failure and
    // stop the reads.
    std::string problem;
    Reader r(problem);
    // The header's defaults do not stand in for missing keys: apart from the home camera's
    // damping, a field left out is an error. A new object also keeps the lists from growing on a
    // second load.
    SnowbrawlContent c;

    const json& ground = r.Object(root, "ground", "");
    c.groundWidth = r.Number(ground, "width", "ground", 1.f);
    c.groundHeight = r.Number(ground, "height", "ground", 1.f);
    c.snowDistance = r.Number(ground, "snowDistance", "ground", 0.1f);
    c.wallHeight = r.Number(ground, "wallHeight", "ground", 0.f);
    c.wallThickness = r.Number(ground, "wallThickness", "ground", 0.01f);
    c.names = r.Text(root, "names", "");
    if (!r.Failed() && c.names.find_first_not_of(' ') == std::string::npos) r.Fail("", "names", "expected at least one name");
    c.playerStart = r.V2(root, "playerStart", "");
    c.spawnPoints = r.V2List(root, "spawnPoints", "");
    if (!r.Failed() && (c.spawnPoints.empty() || c.spawnPoints.size() > size_t(kMaxBots)))
        r.Fail("", "spawnPoints", "expected 1 to " + std::to_string(kMaxBots) + " points (one per bot)");
    const json& colors = r.Member(root, "botColors", "");
    // Colours pair with spawn points by index, so three points need three colours.
    if (!r.Failed() && (!colors.is_array() || colors.size() != c.spawnPoints.size()))
        r.Fail("", "botColors", "expected one colour per spawn point");
    for (size_t i = 0; !r.Failed() && i < colors.size(); ++i) {
        const auto v = r.Numbers(colors[i], 4, "botColors[" + std::to_string(i) + "]");
        c.botColors.emplace_back(v[0], v[1], v[2], v[3]);
    }

    const json& ch = r.Object(root, "character", "");
    c.moveSpeed = r.Number(ch, "moveSpeed", "character", 0.1f);
    c.rotSpeed = r.Number(ch, "rotSpeed", "character", 0.1f);
    c.knockbackDuration = r.Number(ch, "knockbackDuration", "character", 0.01f);
    c.snowballSpeed = r.Number(ch, "snowballSpeed", "character", 0.1f);

    const json& idle = r.Object(root, "botIdle", "");
    c.idleDurationMin = r.Number(idle, "durationMin", "botIdle", 0.f);
    // The minimum just read is the lower bound: 0.5 followed by 0.25 fails with
    // "botIdle.durationMax: expected a number of at least 0.5".
    c.idleDurationMax = r.Number(idle, "durationMax", "botIdle", c.idleDurationMin);
    const json& attack = r.Object(root, "botAttack", "");
    c.attackDurationMin = r.Number(attack, "durationMin", "botAttack", 0.f);
    c.attackDurationMax = r.Number(attack, "durationMax", "botAttack", c.attackDurationMin);
    const json& patrol = r.Object(root, "botPatrol", "");
    c.forwardDis = r.Number(patrol, "forwardDis", "botPatrol", 0.f);
    c.halfBoxSize = r.V3(patrol, "halfBoxSize", "botPatrol");
    const json& defense = r.Object(root, "botDefense", "");
    c.defenseSuccessPercent = r.Number(defense, "defenseSuccessPercent", "botDefense", 0.f);
    // A fraction despite its name: 0.2 passes, 20 is refused. Number checks just the lower end.
    if (!r.Failed() && c.defenseSuccessPercent > 1.f) r.Fail("botDefense", "defenseSuccessPercent", "expected 0 to 1");
    c.defenseRadius = r.Number(defense, "radius", "botDefense", 0.01f);

    const json& camera = r.Object(root, "camera", "");
    c.homeCamera = ReadPose(r, camera, "home", false);
    c.followCamera = ReadPose(r, camera, "follow", true);
    // The match starts when the blend ends, so a blend of at least one frame is needed.
    c.blendSeconds = r.Number(camera, "blendSeconds", "camera", 0.05f);
    c.noiseFrequency = r.Number(camera, "noiseFrequency", "camera", 0.f);

    const json& look = r.Object(root, "look", "");
    c.groundColor = r.Colour(look, "ground", "look");
    c.groundEdgeColor = r.Colour(look, "groundEdge", "look");
    c.wallColor = r.Colour(look, "wall", "look");
    c.pileColor = r.Colour(look, "pile", "look");
    c.pileShadowColor = r.Colour(look, "pileShadow", "look");
    c.snowballColor = r.Colour(look, "snowball", "look");
    c.shieldColor = r.Colour(look, "shield", "look");
    c.indicatorColor = r.Colour(look, "indicator", "look");
    c.skyTop = r.V3(look, "skyTop", "look");
    c.skyHorizon = r.V3(look, "skyHorizon", "look");
    c.trees = r.V2List(look, "trees", "look");

    // error stays untouched on success, so the return value tells the outcome.
    if (r.Failed()) {
        error = fileName + ": " + problem;
        return false;
    }
    *this = std::move(c);
    return true;
}
