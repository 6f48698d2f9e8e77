/*
 * Builds the JSON text for a level map and puts it on disk. One small converter per record kind
 * makes an ordered JSON value, and Vec passes each coordinate through Exact so that floats stay
 * short. MapToJson gathers these values under the root's member names, and Layout prints that root
 * by hand. SaveMapFile has the whole text ready before it touches the disk. Members keep their
 * insertion order, so the order of the statements here is the order in the file.
 */
#include "runner/maps/MapWriter.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>

using Json = nlohmann::ordered_json;

namespace {

// The double whose shortest text is the float's shortest text: 0.1f is written "0.1".
double Exact(float value) {
    if (value == 0.0f) return 0.0;  // no "-0.0" in the files
    char buffer[32];
    // Without a format argument, to_chars picks the shortest text that reads back to the same
    // float. The size is one less than the buffer to leave room for the terminator that strtod
    // needs.
    const auto end = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value).ptr;
    *end = '\0';
    // A plain cast of 0.1f to double would be dumped as 0.10000000149011612; parsing the text
    // "0.1" gives the double that is dumped as 0.1.
    return std::strtod(buffer, nullptr);
}

Json Vec(const pf::Vec3& v) { return Json::array({Exact(v.x), Exact(v.y), Exact(v.z)}); }

Json Points(const std::vector<pf::Vec3>& points) {
    Json list = Json::array();
    for (const pf::Vec3& p : points) list.push_back(Vec(p));
    return list;
}

Json Node(const MapNode& n) { return Json{{"position", Vec(n.position)}, {"rotation", Vec(n.rotation)}}; }

Json Pose(const pf::Vec3& position, const pf::Vec3& rotation, const pf::Vec3& scale) {
    return Json{{"position", Vec(position)}, {"rotation", Vec(rotation)}, {"localScale", Vec(scale)}};
}

// Type and pose are written for all pieces, and the switch then adds the extra members that belong
// to the type. A field set on a piece of another type is dropped: a duration survives only on a
// speed piece.
Json MapObject(const MapObjectData& o) {
    Json j{{"mapObjectType", int(o.mapObjectType)}};
    // Merges the three pose members into the same object, so they sit beside mapObjectType and not
    // in a nested one.
    j.update(Pose(o.position, o.rotation, o.localScale));
    switch (o.mapObjectType) {
        case MapObjectType::speed: j["duration"] = Exact(o.duration); break;
        case MapObjectType::jump:
            j["destHeight"] = Exact(o.destHeight);
            j["jumpForce"] = Exact(o.jumpForce);
            j["jumpTime"] = Exact(o.jumpTime);
            break;
        case MapObjectType::tripath_start: j["truePath"] = o.truePath; break;
        case MapObjectType::Trap_Riu_Vang:
            j["speed"] = Exact(o.speed);
            j["amplitude"] = Exact(o.amplitude);
            break;
        case MapObjectType::Trap_Thanh_Xoay_Ngang: j["speed"] = Exact(o.speed); break;
        default: break;
    }
    return j;
}

Json EnemyBall(const EnemyBallData& b) {
    Json points = Json::array();
    for (const CubeizerPoint& p : b.cubeizerPointList)
        points.push_back(Json{{"endPoint", Vec(p.endPoint)},
                              {"controlPointStart", Vec(p.controlPointStart)},
                              {"controlPointEnd", Vec(p.controlPointEnd)}});
    return Json{{"position", Vec(b.position)}, {"initScore", b.initScore}, {"runSpeed", Exact(b.runSpeed)},
                {"cubeizerPointList", points}};
}

Json ScoreGate(const PlusMinusMultipleDivideData& g) {
    Json j = Pose(g.position, g.rotation, g.localScale);
    j["leftType"] = int(g.leftType);
    j["leftScore"] = g.leftScore;
    j["rightType"] = int(g.rightType);
    j["rightScore"] = g.rightScore;
    return j;
}

Json SubPath(const SubPathData& s) {
    return Json{{"IsHalfPath", s.IsHalfPath}, {"transform", Node(s.transform)}, {"endPoint", Node(s.endPoint)},
                {"colliderWidth", Exact(s.colliderWidth)}, {"path", Points(s.path)}};
}

Json StartPath(const StartShittyPathData& s) {
    Json j{{"isPingPong", s.isPingPong}, {"startMarker", Node(s.startMarker)}};
    // An unset end marker leaves its key out altogether; it is not written as null.
    if (s.endMarker) j["endMarker"] = Node(*s.endMarker);
    j["gravityMultipler"] = Exact(s.gravityMultipler);
    j["deadHeight"] = Exact(s.deadHeight);
    j["deadDistThreshold"] = Exact(s.deadDistThreshold);
    j["jumpPointList"] = Points(s.jumpPointList);
    j["checkPointList"] = Points(s.checkPointList);
    Json effects = Json::array();
    for (const EffectType e : s.effectList) effects.push_back(int(e));
    j["effectList"] = effects;
    return j;
}

// Top-level members one per line; arrays one entry per line.
std::string Layout(const Json& root) {
    std::string out = "{\n";
    size_t k = 0;
    for (auto it = root.begin(); it != root.end(); ++it, ++k) {
        // Going through a Json string quotes and escapes the key.
        out += "  " + Json(it.key()).dump() + ": ";
        const Json& v = it.value();
        // An empty array takes the other branch and stays on its member's line as [].
        if (v.is_array() && !v.empty()) {
            out += "[\n";
            // dump() without an indent keeps an entry on one line however deeply it nests. With
            // two entries the first gets a comma (1 < 2) and the second none (2 < 2 fails), as
            // JSON allows no trailing comma.
            for (size_t i = 0; i < v.size(); ++i) out += "    " + v[i].dump() + (i + 1 < v.size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += v.dump();
        }
        out += k + 1 < root.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

}  // namespace

std::string MapToJson(const MapRecord& map) {
    Json root;
    root["endType"] = int(map.endType);
    root["endRoadLength"] = map.endRoadLength;
    root["isBeizerPath"] = map.isBeizerPath;
    Json pieces = Json::array();
    for (const SubBeizerPath& p : map.beizerPathList) pieces.push_back(Json{{"subPath", Points(p.subPath)}});
    root["beizerPathList"] = pieces;
    Json roads = Json::array();
    for (const RoadItem& r : map.roadList) roads.push_back(Json{{"listPoint", Points(r.listPoint)}});
    root["roadList"] = roads;
    root["endStartPoint"] = Node(map.endStartPoint);
    root["endEndPoint"] = Node(map.endEndPoint);
    root["lastRoadPos"] = Node(map.lastRoadPos);
    if (map.startShittyPath) root["startShittyPath"] = StartPath(*map.startShittyPath);

    // Assigns the array even when there are no items, so these keys are present in the output in
    // any case, unlike startShittyPath above.
    auto list = [&](const char* name, const auto& items, auto write) {
        Json a = Json::array();
        for (const auto& item : items) a.push_back(write(item));
        root[name] = a;
    };
    list("mapObjectDatas", map.mapObjectDatas, MapObject);
    list("plusMinusMultipleDivideList", map.plusMinusMultipleDivideList, ScoreGate);
    list("enemyBallList", map.enemyBallList, EnemyBall);
    list("gateList", map.gateList, [](const GateData& g) { return Pose(g.position, g.rotation, g.localScale); });
    list("subPathList", map.subPathList, SubPath);
    list("endSubRoadList", map.endSubRoadList, [](const EndSubRoadData& e) {
        return Json{{"transform", Node(e.transform)}, {"fallTime", Exact(e.fallTime)}, {"fallHeight", Exact(e.fallHeight)}};
    });
    return Layout(root);
}

bool SaveMapFile(const std::filesystem::path& file, const MapRecord& map, std::string* error) {
    // Converting before the file is opened means an exception here leaves no temporary file
    // behind.
    const std::string text = MapToJson(map);
    std::filesystem::path temp = file;
    // Appends to the full name, so level.json becomes level.json.tmp in the same folder, which
    // keeps the rename within one directory.
    temp += ".tmp";
    {
        // Binary mode keeps "\n" as one byte on Windows too.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffered text, so a full disk may show up only now; the stream has
        // to be tested after this and not before. It also releases the file, which Windows needs
        // before the remove below.
        out.close();
        if (!out) {
            if (error) *error = temp.string() + ": could not be written";
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message must be built before the remove, which reuses ec and would overwrite the
        // reason the rename failed.
        if (error) *error = file.string() + ": could not be replaced (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
