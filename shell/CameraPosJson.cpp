/*
 * Turns the JSON text of the pose table into a CameraPosSO and refuses whatever departs from the
 * expected shape. LoadCameraPosSO reads the file and passes its text to ParseCameraPosSO, which
 * checks the top level and then has PoseAt read the entries in order. The helpers report a bad
 * value by throwing PoseError with the path of the field, and the parser turns that into the error
 * text and a false result. Poses gather in a local table, moved to the caller after the last one
 * has passed.
 */
#include "shell/CameraPosJson.h"

#include "base/FloatRange.h"
#include "platform/core/PrintableName.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

struct PoseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A null `found` stands for a missing field and prints as "nothing"; otherwise the offending value
// is quoted as JSON.
[[noreturn]] void Fail(const std::string& where, const std::string& expected, const Json* found) {
    throw PoseError(where + ": expected " + expected + ", found " + (found ? found->dump() : std::string("nothing")));
}

float Number(const Json& j, const std::string& where) {
    // The type is tested first because get<double>() throws the library's own exception on a
    // string, which would then be reported as invalid JSON. The range is tested on the double,
    // before narrowing to float.
    if (!j.is_number() || !FitsFloat(j.get<double>())) Fail(where, "a finite number", &j);
    return j.get<float>();
}

pf::Vec3 Vector(const Json& entry, const std::string& at, const char* name) {
    const std::string where = at + "." + name;
    const auto it = entry.find(name);
    if (it == entry.end()) Fail(where, "an array of 3 numbers", nullptr);
    if (!it->is_array() || it->size() != 3) Fail(where, "an array of 3 numbers", &*it);
    return {Number((*it)[0], where + "[0]"), Number((*it)[1], where + "[1]"), Number((*it)[2], where + "[2]")};
}

CameraPos PoseAt(const Json& entry, size_t i) {
    const std::string at = "cameraPositons[" + std::to_string(i) + "]";
    if (!entry.is_object()) Fail(at, "an object {camPosType, pos, rot, timeSwitch}", &entry);
    // Unknown keys are refused so that a misspelt timeSwitch, which is optional, is reported
    // instead of silently leaving the default time.
    for (auto f = entry.begin(); f != entry.end(); ++f)
        if (f.key() != "camPosType" && f.key() != "pos" && f.key() != "rot" && f.key() != "timeSwitch")
            throw PoseError(at + "." + PrintableName(f.key()) + ": unknown field");
    CameraPos pose;
    // The position in the list decides the pose; camPosType is only compared with the name for
    // that index, so swapped entries fail.
    pose.camPosType = EnumAt<CameraPositionType>(int(i));
    const std::string expected(ToString(pose.camPosType));
    const auto type = entry.find("camPosType");
    if (type == entry.end() || !type->is_string() || type->get<std::string>() != expected)
        Fail(at + ".camPosType", "\"" + expected + "\" (entry i is pose i)", type == entry.end() ? nullptr : &*type);
    pose.pos = Vector(entry, at, "pos");
    pose.rot = Vector(entry, at, "rot");
    if (const auto t = entry.find("timeSwitch"); t != entry.end()) {
        pose.timeSwitch = Number(*t, at + ".timeSwitch");
        if (pose.timeSwitch < 0.f) Fail(at + ".timeSwitch", "a number of seconds, 0 or more", &*t);
    }
    return pose;
}

}  // namespace

bool ParseCameraPosSO(std::string_view text, const std::string& fileName, CameraPosSO& out, std::string& error) {
    CameraPosSO table;
    try {
        const Json doc = Json::parse(text.begin(), text.end());
        if (!doc.is_object()) Fail("top level", "an object {cameraPositons}", &doc);
        for (auto f = doc.begin(); f != doc.end(); ++f)
            if (f.key() != "cameraPositons") throw PoseError(PrintableName(f.key()) + ": unknown field");
        const auto list = doc.find("cameraPositons");
        const size_t count = size_t(EnumCount<CameraPositionType>());
        if (list == doc.end() || !list->is_array())
            Fail("cameraPositons", "a list of poses", list == doc.end() ? nullptr : &*list);
        // Checked before the loop, so each index below count is both a valid list element and a
        // valid pose number.
        if (list->size() != count)
            throw PoseError("cameraPositons: expected " + std::to_string(count) + " poses, one per CameraPositionType " +
                            "in order, found " + std::to_string(list->size()));
        for (size_t i = 0; i < count; ++i) table.cameraPositons.push_back(PoseAt((*list)[i], i));
    } catch (const Json::exception& e) {
        error = fileName + ": not valid JSON: " + e.what();
        return false;
    } catch (const PoseError& e) {
        error = fileName + ": " + e.what();
        return false;
    }
    out = std::move(table);
    return true;
}

bool LoadCameraPosSO(const std::string& path, CameraPosSO& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the camera pose table";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return ParseCameraPosSO(text, path, out, error);
}
