/*
 * Turns Towerun levels into JSON text and back. Loading a folder lists its files, reads each one
 * under a size limit and parses the text. The parser passes one Reader through every section, and
 * the Reader keeps the first problem met; later sections are skipped once it holds one. A failed
 * parse returns an empty level with a message, and one bad file empties the whole list. Writing
 * leaves out what a piece type does not use.
 */
#include "towerun/levels/TowerunLevelFile.h"

#include "base/FloatRange.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 4u << 20;  // a level is a few kilobytes

// The number test comes first because reading a double from another JSON type throws.
bool FitsFloat(const json& v) { return v.is_number() && ::FitsFloat(v.get<double>()); }

// Walks one level's JSON, keeping the first problem with the path where it was found.
class Reader {
public:
    // Empty means no problem so far; the parser tests this between sections.
    std::string error;

    // Records the first problem and ignores later ones, which often just follow from it. Returns
    // false in every case so that a reader can fail in one statement. A wallHeight of 99 in the
    // fourth piece gives "pieces[3].wallHeight: expected a whole number from 0 to 50, found 99".
    bool Fail(const std::string& path, const std::string& expected, const json* found = nullptr) {
        if (!error.empty()) return false;
        error = (path.empty() ? std::string("(root)") : path) + ": expected " + expected;
        if (found) error += ", found " + Short(*found);
        return false;
    }

    // Null means the field is absent, which is an error only when it is required. The path is a
    // prefix that already ends in a dot, or is empty at the root. A field present with a JSON null
    // is still returned, and then fails the caller's type test.
    const json* Field(const json& object, const std::string& path, const char* key, const char* expected, bool required) {
        const auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(path + key, expected);
            return nullptr;
        }
        return &*it;
    }

    bool Number(const json& object, const std::string& path, const char* key, float& out, bool required = false) {
        const json* v = Field(object, path, key, "a number", required);
        // An absent optional field leaves the default in place and counts as success; an absent
        // required one has just set the error, so this gives false.
        if (!v) return error.empty();
        if (!FitsFloat(*v)) return Fail(path + key, "a finite number", v);
        out = float(v->get<double>());
        return true;
    }

    bool Int(const json& object, const std::string& path, const char* key, int& out, int min, int max) {
        const json* v = Field(object, path, key, "a whole number", false);
        if (!v) return true;
        const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        // A value written as 2.0 is a floating number to the JSON library and is refused here.
        if (!v->is_number_integer()) return Fail(path + key, range, v);
        // Compared in the wide type before narrowing; 4294967297 cast straight to a 32-bit int
        // would pass as 1.
        const long long n = v->get<long long>();
        if (n < min || n > max) return Fail(path + key, range, v);
        out = int(n);
        return true;
    }

    bool Bool(const json& object, const std::string& path, const char* key, bool& out) {
        const json* v = Field(object, path, key, "true or false", false);
        if (!v) return true;
        if (!v->is_boolean()) return Fail(path + key, "true or false", v);
        out = v->get<bool>();
        return true;
    }

    // Writes the components as it goes, so after a failure the output may be partly filled and
    // must be discarded, as the callers here do.
    bool Vec(const json& v, const std::string& path, pf::Vec3& out) {
        if (!v.is_array() || v.size() != 3) return Fail(path, "an array of three numbers [x, y, z]", &v);
        for (int i = 0; i < 3; ++i) {
            if (!FitsFloat(v[size_t(i)]))
                return Fail(path, "an array of three finite numbers [x, y, z]", &v);
            out[i] = float(v[size_t(i)].get<double>());
        }
        return true;
    }

    bool VecField(const json& object, const std::string& path, const char* key, pf::Vec3& out, bool required) {
        const json* v = Field(object, path, key, "an array of three numbers [x, y, z]", required);
        if (!v) return error.empty();
        return Vec(*v, path + key, out);
    }

private:
    static std::string Short(const json& v) {
        std::string text = v.dump();
        // Cuts long values to 57 characters plus three dots, 60 in all, to keep the message on a
        // readable line.
        return text.size() <= 60 ? text : text.substr(0, 57) + "...";
    }
};

// Reads the type first, then the fields. Fields are checked whatever the type is, so a ball with a
// wallHeight of 99 is refused too. Absent optional fields keep the defaults of TowerunPieceData,
// and the output is meant to be used only when this returns true.
bool ReadPiece(Reader& r, const json& p, const std::string& at, TowerunPieceData& out) {
    if (!p.is_object()) return r.Fail(at, "an object", &p);
    const json* type = r.Field(p, at + ".", "type", "a piece type name", true);
    if (!type) return false;
    // A type that is not a string ends up in the same message as an unknown name.
    const auto parsed = type->is_string() ? ParsePieceType(type->get<std::string>()) : std::nullopt;
    if (!parsed)
        return r.Fail(at + ".type",
                      "one of StackBall, WallTowerun, WallSpin, EndHighRoad, LavarPool, TheDeep, JumpPadTowerun, "
                      "IceBox, MoneyOnRoad, SpinCircle",
                      type);
    out.type = *parsed;
    const std::string f = at + ".";
    if (!r.VecField(p, f, "position", out.position, true) || !r.VecField(p, f, "rotation", out.rotation, false)) return false;
    if (const json* w = r.Field(p, f, "wallType", "a WallType name", false)) {
        const auto wt = w->is_string() ? ParseWallType(w->get<std::string>()) : std::nullopt;
        if (!wt) return r.Fail(f + "wallType", "one of OneLeft, OneMiddle, OneRight, TwoLeft, TwoRight, Three", w);
        out.wallType = *wt;
    }
    // The chain stops at the first field that fails. The ranges bound each number alone; how
    // pieces fit together is not judged here.
    return r.Bool(p, f, "isHighRoad", out.isHighRoad) && r.Int(p, f, "wallHeight", out.wallHeight, 0, 50) &&
           r.Int(p, f, "ballLost", out.ballLost, 0, 50) && r.Int(p, f, "fallHeight", out.fallHeight, 0, 50) &&
           r.Number(p, f, "meltDuration", out.meltDuration) && r.Number(p, f, "fallDuration", out.fallDuration) &&
           r.Number(p, f, "length", out.length) && r.Number(p, f, "width", out.width) &&
           r.Int(p, f, "height", out.height, 0, 20) && r.Number(p, f, "spinDuration", out.spinDuration) &&
           r.Number(p, f, "radius", out.radius);
}

json VecJson(const pf::Vec3& v) {
    // Short decimals keep the files readable and diff-friendly.
    auto round = [](float x) { return std::round(double(x) * 1000.0) / 1000.0; };
    return json::array({round(v.x), round(v.y), round(v.z)});
}

}  // namespace

TowerunLevelLoad ParseTowerunLevel(std::string_view text, std::string_view source) {
    TowerunLevelLoad result;
    const std::string prefix = std::string(source) + ": ";
    // The last argument turns exceptions off: bad text gives a discarded value, tested next, where
    // the default would throw.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        result.error = prefix + "expected a JSON object, found text that is not valid JSON";
        return result;
    }
    Reader r;
    TowerunLevelRecord& level = result.level;
    if (!root.is_object()) r.Fail("", "an object", &root);
    if (r.error.empty()) {
        if (const json* t = r.Field(root, "", "teaches", "a text", false)) {
            if (!t->is_string()) r.Fail("teaches", "a text", t);
            else level.teaches = t->get<std::string>();
        }
    }
    if (r.error.empty()) {
        const json* road = r.Field(root, "", "road", "an array of at least two waypoints", true);
        // Two waypoints are the least that make a stretch of road.
        if (road && (!road->is_array() || road->size() < 2)) r.Fail("road", "an array of at least two waypoints", road);
        if (road && r.error.empty())
            for (size_t i = 0; i < road->size() && r.error.empty(); ++i) {
                pf::Vec3 p;
                if (r.Vec((*road)[i], "road[" + std::to_string(i) + "]", p)) level.road.push_back(p);
            }
    }
    if (r.error.empty()) r.VecField(root, "", "lastRoadPos", level.lastRoadPos, true);
    if (r.error.empty())
        if (const json* highs = r.Field(root, "", "highRoads", "an array", false)) {
            if (!highs->is_array()) r.Fail("highRoads", "an array", highs);
            // Fail does not leave the function, so the loop tests for an array again; indexing a
            // string or an object by number would go wrong.
            for (size_t i = 0; highs->is_array() && i < highs->size() && r.error.empty(); ++i) {
                const json& h = (*highs)[i];
                const std::string at = "highRoads[" + std::to_string(i) + "]";
                if (!h.is_object()) {
                    r.Fail(at, "an object", &h);
                    break;
                }
                HighRoadData data;
                // Both ends are required, while an absent height keeps the default of
                // HighRoadData. Only an entry read in full is added.
                if (r.Number(h, at + ".", "from", data.from, true) && r.Number(h, at + ".", "to", data.to, true) &&
                    r.Int(h, at + ".", "height", data.height, 1, 20))
                    level.highRoads.push_back(data);
            }
        }
    if (r.error.empty()) {
        const json* pieces = r.Field(root, "", "pieces", "an array of pieces", true);
        if (pieces && !pieces->is_array()) r.Fail("pieces", "an array of pieces", pieces);
        // Stops at the first bad piece, so the message names the earliest one in the file.
        for (size_t i = 0; pieces && pieces->is_array() && i < pieces->size() && r.error.empty(); ++i) {
            TowerunPieceData piece;
            if (ReadPiece(r, (*pieces)[i], "pieces[" + std::to_string(i) + "]", piece)) level.pieces.push_back(piece);
        }
    }
    // Drops whatever was read before the problem, so a caller never gets half a level.
    if (!r.error.empty()) {
        result.error = prefix + r.error;
        result.level = {};
    }
    return result;
}

TowerunLevelLoad LoadTowerunLevelFile(const std::filesystem::path& file) {
    TowerunLevelLoad result;
    std::error_code ec;
    // With an error code this call does not throw; a missing file comes back through ec.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        result.error = file.string() + ": cannot be read (" + ec.message() + ")";
        return result;
    }
    // Tested before reading, so an oversized file is never pulled into memory. Exactly 4194304
    // bytes still passes.
    if (size > kMaxFileBytes) {
        result.error = file.string() + ": expected a level of at most " + std::to_string(kMaxFileBytes) + " bytes";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Looks at the file stream, not the text stream. An empty file gets past this and is refused
    // by the parser as invalid JSON.
    if (!in) {
        result.error = file.string() + ": cannot be read";
        return result;
    }
    return ParseTowerunLevel(text.str(), file.string());
}

// The counterpart of ParseTowerunLevel. Each piece gets its type and position, a rotation only if
// it differs from the default, and the fields its type has a case for below; on reading, the rest
// fall back to the defaults.
std::string WriteTowerunLevel(const TowerunLevelRecord& level) {
    json root = json::object();
    root["teaches"] = level.teaches;
    json road = json::array();
    for (const pf::Vec3& p : level.road) road.push_back(VecJson(p));
    root["road"] = road;
    root["lastRoadPos"] = VecJson(level.lastRoadPos);
    json highs = json::array();
    for (const HighRoadData& h : level.highRoads) highs.push_back({{"from", h.from}, {"to", h.to}, {"height", h.height}});
    root["highRoads"] = highs;
    // Starts as an array so that a level without pieces is written as [], which the parser
    // accepts; an untouched json value would be written as null and refused.
    json pieces = json::array();
    const TowerunPieceData defaults;
    for (const TowerunPieceData& p : level.pieces) {
        json j = {{"type", std::string(ToString(p.type))}, {"position", VecJson(p.position)}};
        if (p.rotation != defaults.rotation) j["rotation"] = VecJson(p.rotation);
        switch (p.type) {
        case TowerunPieceType::WallTowerun:
            j["wallType"] = std::string(ToString(p.wallType));
            j["wallHeight"] = p.wallHeight;
            j["ballLost"] = p.ballLost;
            // Written only when set, which relies on an absent isHighRoad reading back as the
            // default.
            if (p.isHighRoad) j["isHighRoad"] = true;
            break;
        case TowerunPieceType::EndHighRoad: j["fallHeight"] = p.fallHeight; break;
        case TowerunPieceType::LavarPool:
            j["meltDuration"] = p.meltDuration;
            j["length"] = p.length;
            j["width"] = p.width;
            break;
        case TowerunPieceType::TheDeep:
            j["fallDuration"] = p.fallDuration;
            j["length"] = p.length;
            j["width"] = p.width;
            break;
        case TowerunPieceType::JumpPadTowerun: j["height"] = p.height; break;
        case TowerunPieceType::SpinCircle:
            j["spinDuration"] = p.spinDuration;
            j["radius"] = p.radius;
            break;
        default: break;
        }
        pieces.push_back(j);
    }
    root["pieces"] = pieces;
    return root.dump(1) + "\n";
}

TowerunLevelList LoadTowerunLevelList(const std::filesystem::path& folder) {
    TowerunLevelList list;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        list.error = folder.string() + ": expected a folder of Towerun levels";
        return list;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, and a level's index is its place in this list. The order is
    // by text, so level10.json comes before level2.json unless the numbers are padded with zeros.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        TowerunLevelLoad one = LoadTowerunLevelFile(file);
        if (!one.Ok()) {
            // Clears the levels already loaded and also the error, so the message has to be set
            // after it.
            list = {};
            list.error = one.error;
            return list;
        }
        // Levels and files are added together so that one index serves both.
        list.levels.push_back(std::move(one.level));
        list.files.push_back(file);
    }
    return list;
}
