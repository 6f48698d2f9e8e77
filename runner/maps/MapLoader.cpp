/*
 * Turns JSON text into a MapRecord and rejects input that departs from the expected shape. Reader
 * converts single values and keeps the first error with its JSON path. Fields wraps one object,
 * fetches members by name and remembers the names asked for, so leftovers can be refused. The Read
 * functions nest along the structure of the map and hand false upward as soon as one fails.
 * ParseMap drives them for one text, LoadMapFile adds file access and a size limit, and
 * LoadMapList loads a folder in file name order, all or nothing.
 */
#include "runner/maps/MapLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

using nlohmann::json;

namespace {

// Content files are small; anything this large is not a map.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

// Renders the offending value for the "found ..." part of a message. Short values are shown as
// they are and bulky ones only by kind, so that a wrong object or long string does not flood the
// error line.
std::string Describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case json::value_t::string: return "a string";
        case json::value_t::array: {
            // An array is printed in full only when it has at most 4 primitive elements and at
            // most 80 characters of text. [1,2] appears as written, while five numbers become "an
            // array of 5".
            if (v.size() <= 4 && std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_primitive(); })) {
                const std::string text = v.dump();
                if (text.size() <= 80) return text;
            }
            return "an array of " + std::to_string(v.size());
        }
        case json::value_t::object: return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return v.dump();
        default: return "a value of another kind";
    }
}

// Lists the allowed values of an enum as "number name" pairs, shortened when there are more than
// 6.
template <class E>
std::string EnumExpectation(std::string_view typeName) {
    const auto entries = EnumEntries<E>();
    std::string text = "one of the " + std::string(typeName) + " values (";
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += ", ";
        // With 8 entries, i jumps from 2 to 6, so the text shows entries 0 and 1, then "...", then
        // entries 6 and 7. The separator was already added for this round, which is why the dots
        // bring their own trailing comma.
        if (entries.size() > 6 && i == 2) {
            i = entries.size() - 2;
            text += "..., ";
        }
        text += std::to_string(int(entries[i].value)) + " " + std::string(entries[i].name);
    }
    return text + ")";
}

// Walks the JSON tree with the JSON path of the current place; stops at the first problem.
class Reader {
public:
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Always returns false, so a caller can record the error and leave in one return statement. A
    // later failure does not overwrite the first. An empty path stands for the root object, and a
    // null found leaves out the "found" part, as needed when a list is absent.
    bool Fail(const std::string& path, const std::string& expected, const json* found) {
        if (failed()) return false;
        error_ = (path.empty() ? std::string("(root)") : path) + ": expected " + expected;
        if (found) error_ += ", found " + Describe(*found);
        return false;
    }
    bool Unknown(const std::string& path) {
        if (failed()) return false;
        error_ = path + ": unknown field; expected only the fields of this entry";
        return false;
    }
    bool Missing(const std::string& path, const std::string& expected) {
        if (failed()) return false;
        error_ = path + ": missing; expected " + expected;
        return false;
    }

    bool Float(const json& v, const std::string& path, float& out) {
        if (!v.is_number()) return Fail(path, "a number", &v);
        const double d = v.get<double>();
        // The range is checked on the double, before narrowing. A value such as 1e39 is a finite
        // double but exceeds the largest float, and converting it would be undefined behaviour.
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
            return Fail(path, "a finite number within float range", &v);
        out = float(d);
        return true;
    }
    // Accepts only numbers the parser stored as integers, so 3.0 is refused although its value is
    // whole. On failure out keeps its old value.
    bool Int(const json& v, const std::string& path, int& out) {
        const char* expected = "a whole number within 32-bit range";
        // The parser stores non-negative integers as unsigned and negative ones as signed. The
        // unsigned case is compared in its own type, because a value above the signed 64-bit range
        // would turn negative if it were read as int64.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<int>::max())) return Fail(path, expected, &v);
            out = int(u);
            return true;
        }
        if (!v.is_number_integer()) return Fail(path, "a whole number", &v);
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return Fail(path, expected, &v);
        out = int(i);
        return true;
    }
    bool Bool(const json& v, const std::string& path, bool& out) {
        if (!v.is_boolean()) return Fail(path, "true or false", &v);
        out = v.get<bool>();
        return true;
    }
    // Elements are written to out as they are checked, so a failure at the third one leaves the
    // first two changed. Errors name the path of the whole array, not of the element.
    bool Vec3(const json& v, const std::string& path, pf::Vec3& out) {
        const char* expected = "an array of 3 finite numbers";
        if (!v.is_array() || v.size() != 3) return Fail(path, expected, &v);
        for (int i = 0; i < 3; ++i) {
            const json& c = v[size_t(i)];
            if (!c.is_number()) return Fail(path, expected, &v);
            const double d = c.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
                return Fail(path, std::string(expected) + " within float range", &v);
            out[i] = float(d);
        }
        return true;
    }
    template <class E>
    bool Enum(const json& v, const std::string& path, std::string_view typeName, E& out) {
        const bool whole = v.is_number_integer();
        const std::int64_t raw = whole && !v.is_number_unsigned() ? v.get<std::int64_t>()
                                 : whole && v.get<std::uint64_t>() <= 0x7fffffffu ? std::int64_t(v.get<std::uint64_t>())
                                                                                  : -1;
        // The 32-bit range is tested before the cast to int32. Otherwise -4294967295 would wrap to
        // 1 and could pass for a defined value.
        if (!whole || raw < std::numeric_limits<std::int32_t>::min() || raw > std::numeric_limits<std::int32_t>::max() ||
            !IsDefined<E>(std::int32_t(raw)))
            return Fail(path, EnumExpectation<E>(typeName), &v);
        out = E(std::int32_t(raw));
        return true;
    }

private:
    // Serves as both message and failure flag: empty means that nothing has failed so far.
    std::string error_;
};

// The members of one JSON object: fetch by name, then reject any name not asked for.
class Fields {
public:
    // Reader and object are held by reference and must outlive this instance. The path is this
    // object's own place in the tree, empty for the root.
    Fields(Reader& reader, const json& object, std::string path)
        : reader_(reader), object_(object), path_(std::move(path)) {}

    // Joins with a dot, except at the root: "subPathList[2]" and "transform" give
    // "subPathList[2].transform", while a root member is just its name.
    std::string PathOf(std::string_view name) const {
        return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
    }
    // Records the name even when the member is absent, since asking for it is what makes it legal
    // for NoOthers. The returned pointer refers into the parsed tree.
    const json* Find(std::string_view name) {
        known_.emplace_back(name);
        const auto it = object_.find(std::string(name));
        return it == object_.end() ? nullptr : &*it;
    }
    const json* Require(std::string_view name, const std::string& expected) {
        const json* v = Find(name);
        if (!v) reader_.Missing(PathOf(name), expected);
        return v;
    }

    // An absent optional member counts as success and leaves out untouched, so the default already
    // in the record stays. An absent required one returns false, with the error recorded by
    // Require. The other typed getters work the same way, but Vec3 and Enum are required unless
    // told otherwise, while the number and bool getters are optional.
    bool Float(std::string_view name, float& out, bool required = false) {
        const json* v = required ? Require(name, "a number") : Find(name);
        return v ? reader_.Float(*v, PathOf(name), out) : !required;
    }
    bool Int(std::string_view name, int& out, bool required = false) {
        const json* v = required ? Require(name, "a whole number") : Find(name);
        return v ? reader_.Int(*v, PathOf(name), out) : !required;
    }
    bool Bool(std::string_view name, bool& out, bool required = false) {
        const json* v = required ? Require(name, "true or false") : Find(name);
        return v ? reader_.Bool(*v, PathOf(name), out) : !required;
    }
    bool Vec3(std::string_view name, pf::Vec3& out, bool required = true) {
        const json* v = required ? Require(name, "an array of 3 finite numbers") : Find(name);
        return v ? reader_.Vec3(*v, PathOf(name), out) : !required;
    }
    template <class E>
    bool Enum(std::string_view name, std::string_view typeName, E& out, bool required = true) {
        const json* v = required ? Require(name, EnumExpectation<E>(typeName)) : Find(name);
        return v ? reader_.Enum(*v, PathOf(name), typeName, out) : !required;
    }
    // An array member; absent means empty unless required.
    const json* Array(std::string_view name, const std::string& expected, bool required) {
        const json* v = required ? Require(name, expected) : Find(name);
        if (v && !v->is_array()) {
            reader_.Fail(PathOf(name), expected, v);
            return nullptr;
        }
        return v;
    }

    // Call after every member was asked for.
    bool NoOthers() {
        // Returning early matters here: after a failure some members may not have been asked for
        // yet, and they would look unknown.
        if (reader_.failed()) return false;
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            if (std::find(known_.begin(), known_.end(), it.key()) == known_.end()) {
                return reader_.Unknown(PathOf(it.key()));
            }
        }
        return true;
    }

private:
    Reader& reader_;
    const json& object_;
    std::string path_;
    // Names passed to Find so far, whether or not the object has them.
    std::vector<std::string> known_;
};

std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Takes the result of Fields::Array directly. Null is success when the optional list was absent
// and failure when the reader already holds an error.
bool ReadPoints(Reader& r, const json* array, const std::string& path, std::vector<pf::Vec3>& out) {
    if (!array) return !r.failed();
    out.reserve(array->size());
    for (size_t i = 0; i < array->size(); ++i) {
        pf::Vec3 p;
        if (!r.Vec3((*array)[i], Index(path, i), p)) return false;
        out.push_back(p);
    }
    return true;
}

// A bezier-layout list: at least one segment, three points per segment.
bool CheckBezierLayout(Reader& r, const std::vector<pf::Vec3>& points, const std::string& path, const json* found) {
    // Six points make two segments, while four or five are refused. Zero is divisible by three, so
    // emptiness needs its own test.
    if (points.empty() || points.size() % 3 != 0)
        return r.Fail(path, "points in groups of three (end waypoint, control leaving, control arriving), at least one group", found);
    return true;
}

bool ReadNode(Reader& r, const json& v, const std::string& path, MapNode& out) {
    if (!v.is_object()) return r.Fail(path, "an object with position and rotation", &v);
    Fields f(r, v, path);
    return f.Vec3("position", out.position) && f.Vec3("rotation", out.rotation) && f.NoOthers();
}

// A null from Require means that the missing field is already reported, so returning false is
// enough.
bool ReadNodeField(Reader& r, Fields& parent, std::string_view name, MapNode& out) {
    const json* v = parent.Require(name, "an object with position and rotation");
    return v && ReadNode(r, *v, parent.PathOf(name), out);
}

// The type is read first because it decides which further members are legal. Each case asks only
// for its own, so destHeight on a speed object is never asked for and ends up refused by NoOthers.
bool ReadMapObject(Reader& r, const json& v, const std::string& path, MapObjectData& out) {
    if (!v.is_object()) return r.Fail(path, "an object", &v);
    Fields f(r, v, path);
    if (!f.Enum("mapObjectType", "MapObjectType", out.mapObjectType) || !f.Vec3("position", out.position) ||
        !f.Vec3("rotation", out.rotation) || !f.Vec3("localScale", out.localScale))
        return false;
    switch (out.mapObjectType) {
        case MapObjectType::speed:
            if (!f.Float("duration", out.duration)) return false;
            break;
        case MapObjectType::jump:
            if (!f.Float("destHeight", out.destHeight) || !f.Float("jumpForce", out.jumpForce) ||
                !f.Float("jumpTime", out.jumpTime))
                return false;
            break;
        case MapObjectType::tripath_start: {
            // Read by hand instead of through Fields::Int so that the message can name the two
            // lanes. The integer test comes first and guards the get calls after it. This member
            // is required, while the extra numbers of the other types are optional.
            const json* t = f.Require("truePath", "1 (left lane) or 2 (right lane)");
            if (!t) return false;
            if (!t->is_number_integer() || (t->get<std::int64_t>() != 1 && t->get<std::int64_t>() != 2))
                return r.Fail(f.PathOf("truePath"), "1 (left lane) or 2 (right lane)", t);
            out.truePath = int(t->get<std::int64_t>());
            break;
        }
        case MapObjectType::Trap_Riu_Vang:
            if (!f.Float("speed", out.speed) || !f.Float("amplitude", out.amplitude)) return false;
            break;
        case MapObjectType::Trap_Thanh_Xoay_Ngang:
            if (!f.Float("speed", out.speed)) return false;
            break;
        // Types without extra members accept just the four common fields.
        default: break;
    }
    return f.NoOthers();
}

bool ReadEnemyBall(Reader& r, const json& v, const std::string& path, EnemyBallData& out) {
    if (!v.is_object()) return r.Fail(path, "an object", &v);
    Fields f(r, v, path);
    if (!f.Vec3("position", out.position) || !f.Int("initScore", out.initScore, true) ||
        !f.Float("runSpeed", out.runSpeed))
        return false;
    const std::string listPath = f.PathOf("cubeizerPointList");
    const json* list = f.Array("cubeizerPointList", "an array of waypoints (endPoint, controlPointStart, controlPointEnd)", true);
    if (!list) return false;
    // Array guarantees only that the list exists and is an array, so an enemy ball without
    // waypoints has to be refused here.
    if (list->empty()) return r.Fail(listPath, "at least one waypoint", list);
    for (size_t i = 0; i < list->size(); ++i) {
        const json& w = (*list)[i];
        const std::string wPath = Index(listPath, i);
        if (!w.is_object()) return r.Fail(wPath, "an object with endPoint, controlPointStart and controlPointEnd", &w);
        // Each waypoint gets its own Fields, because the names asked for are tracked per object.
        // An unknown member is thus reported at a path such as
        // "enemyBallList[0].cubeizerPointList[1].name".
        Fields wf(r, w, wPath);
        CubeizerPoint p;
        if (!wf.Vec3("endPoint", p.endPoint) || !wf.Vec3("controlPointStart", p.controlPointStart) ||
            !wf.Vec3("controlPointEnd", p.controlPointEnd) || !wf.NoOthers())
            return false;
        out.cubeizerPointList.push_back(p);
    }
    return f.NoOthers();
}

bool ReadScoreGate(Reader& r, const json& v, const std::string& path, PlusMinusMultipleDivideData& out) {
    if (!v.is_object()) return r.Fail(path, "an object", &v);
    Fields f(r, v, path);
    return f.Vec3("position", out.position) && f.Vec3("rotation", out.rotation) &&
           f.Vec3("localScale", out.localScale) && f.Enum("leftType", "ScoreHandleType", out.leftType) &&
           f.Int("leftScore", out.leftScore, true) && f.Enum("rightType", "ScoreHandleType", out.rightType) &&
           f.Int("rightScore", out.rightScore, true) && f.NoOthers();
}

bool ReadGate(Reader& r, const json& v, const std::string& path, GateData& out) {
    if (!v.is_object()) return r.Fail(path, "an object", &v);
    Fields f(r, v, path);
    return f.Vec3("position", out.position) && f.Vec3("rotation", out.rotation) &&
           f.Vec3("localScale", out.localScale) && f.NoOthers();
}

bool ReadSubPath(Reader& r, const json& v, const std::string& path, SubPathData& out) {
    if (!v.is_object()) return r.Fail(path, "an object", &v);
    Fields f(r, v, path);
    if (!f.Bool("IsHalfPath", out.IsHalfPath, true) || !ReadNodeField(r, f, "transform", out.transform) ||
        !ReadNodeField(r, f, "endPoint", out.endPoint) || !f.Float("colliderWidth", out.colliderWidth))
        return false;
    const char* expected = "an array of points in groups of three";
    const json* points = f.Array("path", expected, true);
    if (!points || !ReadPoints(r, points, f.PathOf("path"), out.path)) return false;
    // The layout is checked after the points are read, since the check needs their count. The JSON
    // array is passed along only so the message can show what was found.
    return CheckBezierLayout(r, out.path, f.PathOf("path"), points) && f.NoOthers();
}

bool ReadEndSubRoad(Reader& r, const json& v, const std::string& path, EndSubRoadData& out) {
    if (!v.is_object()) return r.Fail(path, "an object", &v);
    Fields f(r, v, path);
    return ReadNodeField(r, f, "transform", out.transform) && f.Float("fallTime", out.fallTime) &&
           f.Float("fallHeight", out.fallHeight, true) && f.NoOthers();
}

bool ReadStartPath(Reader& r, const json& v, const std::string& path, StartShittyPathData& out) {
    if (!v.is_object()) return r.Fail(path, "an object", &v);
    Fields f(r, v, path);
    if (!f.Bool("isPingPong", out.isPingPong, true) || !ReadNodeField(r, f, "startMarker", out.startMarker))
        return false;
    // An absent endMarker leaves the optional empty. If it is present it must be a complete node,
    // and an explicit null is refused, unlike for startShittyPath in ReadMap.
    if (const json* end = f.Find("endMarker")) {
        out.endMarker.emplace();
        if (!ReadNode(r, *end, f.PathOf("endMarker"), *out.endMarker)) return false;
    }
    if (!f.Float("gravityMultipler", out.gravityMultipler) || !f.Float("deadHeight", out.deadHeight) ||
        !f.Float("deadDistThreshold", out.deadDistThreshold))
        return false;
    const json* jumps = f.Array("jumpPointList", "an array of points", false);
    if (!ReadPoints(r, jumps, f.PathOf("jumpPointList"), out.jumpPointList)) return false;
    const json* checks = f.Array("checkPointList", "an array of points", false);
    if (!ReadPoints(r, checks, f.PathOf("checkPointList"), out.checkPointList)) return false;
    const json* effects = f.Array("effectList", "an array of EffectType values", false);
    // ReadPoints makes this check for the two point lists. The effects are read by hand, so a
    // wrongly typed effectList must be told apart from an absent one here.
    if (r.failed()) return false;
    if (effects) {
        for (size_t i = 0; i < effects->size(); ++i) {
            EffectType e = EffectType::None;
            if (!r.Enum((*effects)[i], Index(f.PathOf("effectList"), i), "EffectType", e)) return false;
            out.effectList.push_back(e);
        }
    }
    if (!f.NoOthers()) return false;
    // Every hop reads its checkpoint, its landing point and its effect by the same index.
    if (out.isPingPong) {
        const size_t hops = out.checkPointList.size();
        // Zero is ruled out first, because three empty lists would otherwise agree in length and
        // pass. With 3 checkpoints, exactly 3 landing points and 3 effects are needed. Outside
        // hopping mode the lengths are not compared. The JSON pointers may be null here, which
        // Fail accepts.
        if (hops == 0) return r.Fail(f.PathOf("checkPointList"), "at least one checkpoint in hopping mode", checks);
        if (out.jumpPointList.size() != hops)
            return r.Fail(f.PathOf("jumpPointList"), "one landing point per checkpoint (" + std::to_string(hops) + ")", jumps);
        if (out.effectList.size() != hops)
            return r.Fail(f.PathOf("effectList"), "one landing effect per checkpoint (" + std::to_string(hops) + ")", effects);
    }
    return true;
}

// Reads an optional array of records, keeping the file's order. The elements are
// default-constructed by resize and then filled in place, so members absent from the JSON keep the
// defaults of T. After a failure the remaining elements are still unfilled, and ParseMap drops the
// whole map.
template <class T, class ReadOne>
bool ReadList(Reader& r, Fields& f, std::string_view name, std::vector<T>& out, ReadOne readOne) {
    const json* list = f.Array(name, "an array", false);
    if (!list) return !r.failed();
    const std::string path = f.PathOf(name);
    out.resize(list->size());
    for (size_t i = 0; i < list->size(); ++i)
        if (!readOne(r, (*list)[i], Index(path, i), out[i])) return false;
    return true;
}

// Needs map.isBeizerPath to be set already, since it decides which of the two lists is required
// and must not be empty. The other list may be absent or empty, but any entries it has are checked
// just as strictly and stored.
bool ReadTrack(Reader& r, Fields& f, MapRecord& map) {
    // Bezier pieces.
    const json* pieces = f.Array("beizerPathList", "an array of bezier pieces", map.isBeizerPath);
    // Without this test, a beizerPathList of the wrong type would be taken for an absent one and
    // reading would go on.
    if (r.failed()) return false;
    const std::string piecesPath = f.PathOf("beizerPathList");
    if (pieces) {
        if (map.isBeizerPath && pieces->empty()) return r.Fail(piecesPath, "at least one bezier piece", pieces);
        for (size_t i = 0; i < pieces->size(); ++i) {
            const json& piece = (*pieces)[i];
            const std::string piecePath = Index(piecesPath, i);
            if (!piece.is_object()) return r.Fail(piecePath, "an object with subPath", &piece);
            Fields pieceFields(r, piece, piecePath);
            const json* points = pieceFields.Array("subPath", "an array of points in groups of three", true);
            SubBeizerPath sub;
            if (!points || !ReadPoints(r, points, pieceFields.PathOf("subPath"), sub.subPath)) return false;
            if (!CheckBezierLayout(r, sub.subPath, pieceFields.PathOf("subPath"), points) || !pieceFields.NoOthers()) return false;
            map.beizerPathList.push_back(std::move(sub));
        }
    }
    // Road segments.
    const json* roads = f.Array("roadList", "an array of road segments", !map.isBeizerPath);
    if (r.failed()) return false;
    const std::string roadsPath = f.PathOf("roadList");
    if (roads) {
        if (!map.isBeizerPath && roads->empty()) return r.Fail(roadsPath, "at least one road segment", roads);
        for (size_t i = 0; i < roads->size(); ++i) {
            const json& road = (*roads)[i];
            const std::string roadPath = Index(roadsPath, i);
            if (!road.is_object()) return r.Fail(roadPath, "an object with listPoint", &road);
            // Waypoints of a road segment need not come in groups of three; one is enough.
            Fields rf(r, road, roadPath);
            const json* points = rf.Array("listPoint", "an array of waypoints", true);
            RoadItem item;
            if (!points || !ReadPoints(r, points, rf.PathOf("listPoint"), item.listPoint)) return false;
            if (item.listPoint.empty()) return r.Fail(rf.PathOf("listPoint"), "at least one waypoint", points);
            if (!rf.NoOthers()) return false;
            map.roadList.push_back(std::move(item));
        }
    }
    return true;
}

bool ReadMap(Reader& r, const json& root, MapRecord& map) {
    if (!root.is_object()) return r.Fail("", "a JSON object (one level map)", &root);
    Fields f(r, root, "");
    // The order within this condition matters: isBeizerPath must be read before ReadTrack uses it.
    // ReadTrack gets the same Fields, so that the track lists count as asked for.
    if (!f.Enum("endType", "EndLevelType", map.endType) || !f.Int("endRoadLength", map.endRoadLength) ||
        !f.Bool("isBeizerPath", map.isBeizerPath, true) || !ReadTrack(r, f, map))
        return false;
    if (!ReadList(r, f, "mapObjectDatas", map.mapObjectDatas, ReadMapObject)) return false;
    if (!ReadNodeField(r, f, "endStartPoint", map.endStartPoint) ||
        !ReadNodeField(r, f, "endEndPoint", map.endEndPoint) || !ReadNodeField(r, f, "lastRoadPos", map.lastRoadPos))
        return false;
    if (!ReadList(r, f, "enemyBallList", map.enemyBallList, ReadEnemyBall) ||
        !ReadList(r, f, "plusMinusMultipleDivideList", map.plusMinusMultipleDivideList, ReadScoreGate) ||
        !ReadList(r, f, "gateList", map.gateList, ReadGate) ||
        !ReadList(r, f, "subPathList", map.subPathList, ReadSubPath) ||
        !ReadList(r, f, "endSubRoadList", map.endSubRoadList, ReadEndSubRoad))
        return false;
    // Null is treated like an absent member, and the optional then stays empty.
    if (const json* start = f.Find("startShittyPath"); start && !start->is_null()) {
        map.startShittyPath.emplace();
        if (!ReadStartPath(r, *start, "startShittyPath", *map.startShittyPath)) return false;
    }
    // Has to stay last: a root member fetched after this call would already have been refused as
    // unknown.
    return f.NoOthers();
}

}  // namespace

// The source appears only in messages, as their prefix. Exceptions from the JSON parser are turned
// into result.error and do not reach the caller.
MapLoadResult ParseMap(std::string_view text, std::string_view source) {
    MapLoadResult result;
    const std::string prefix = std::string(source) + ": ";
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // The library begins its messages with a bracketed id such as
        // "[json.exception.parse_error.101] ". The part through "] " is cut, and a message without
        // it is kept whole.
        if (const size_t cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
        result.error = prefix + "at byte " + std::to_string(e.byte) + ": expected valid JSON (" + what + ")";
        return result;
    } catch (const std::exception& e) {
        result.error = prefix + "expected valid JSON (" + e.what() + ")";
        return result;
    }
    Reader reader;
    if (!ReadMap(reader, root, result.map)) {
        // Reading fills the map step by step, so a failure leaves it half built. It is reset to
        // keep partial data from reaching the caller.
        result.map = MapRecord{};
        result.error = prefix + reader.error();
    }
    return result;
}

// Checks the size before reading, so an oversized file is never loaded into memory. A file of
// exactly 8 MiB is still accepted.
MapLoadResult LoadMapFile(const std::filesystem::path& file) {
    MapLoadResult result;
    const std::string name = file.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        result.error = name + ": expected a readable map file (" + ec.message() + ")";
        return result;
    }
    if (size > kMaxFileBytes) {
        result.error = name + ": expected a map file of at most " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return result;
    }
    // Binary mode keeps line endings unconverted, so the byte position in a parse error matches
    // the file on disk.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened has its fail state set without end of file and is reported
    // here. An empty file gets past this point and fails in ParseMap as invalid JSON.
    if (!in && !in.eof()) {
        result.error = name + ": expected a readable map file";
        return result;
    }
    return ParseMap(text.str(), name);
}

// Looks only at the folder itself, not at subfolders. The error pointer may be null, and it is
// written only on failure, so the caller should pass in an empty string to test afterwards. Files
// found before a failure are still returned.
std::vector<std::filesystem::path> ListMapFiles(const std::filesystem::path& folder, std::string* error) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The extension is compared exactly, so ".JSON" does not match. A folder whose name ends
        // in .json is left out.
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec && error) *error = folder.string() + ": expected a folder of map files (" + ec.message() + ")";
    // Directory iteration has no defined order, so sorting makes the list repeatable. Names
    // compare as text, not as numbers: "map_10.json" comes before "map_2.json", so numbered files
    // need leading zeros to keep their numeric order.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

// On success maps[i] comes from files[i]. A folder that cannot be read leaves both lists empty,
// and a folder without map files is an error too.
MapListResult LoadMapList(const std::filesystem::path& folder) {
    MapListResult result;
    std::string error;
    result.files = ListMapFiles(folder, &error);
    if (!error.empty()) {
        result.files.clear();
        result.error = error;
        return result;
    }
    if (result.files.empty()) {
        result.error = folder.string() + ": expected at least one map file (*.json)";
        return result;
    }
    for (const auto& file : result.files) {
        MapLoadResult one = LoadMapFile(file);
        if (!one.Ok()) {
            // One bad map fails the whole list: the maps loaded so far are dropped and the error
            // of that file is passed on. The file list stays filled, so after a failure its length
            // does not match that of maps.
            result.maps.clear();
            result.error = one.error;
            return result;
        }
        result.maps.push_back(std::move(one.map));
    }
    return result;
}
