/*
 * Reads the look of the road and the background themes from JSON and copies one theme into the
 * renderer. LoadFile reads the bytes and hands them to LoadText, which walks the parsed tree
 * through small field readers. A reader that meets a wrong value throws a LookError naming the
 * path of the field, and LoadText turns it into the error text. The result is built in a local
 * object and moved into place at the end, so a failed load keeps the previous look. ApplyTheme is
 * a separate step that works on a theme already loaded.
 */
#include "runner/TrackLook.h"

#include "base/FloatRange.h"

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

using Json = nlohmann::json;

namespace {

// The type test must come first: get<double> on a string or an object throws a JSON exception,
// which LoadText does not catch.
bool FitsFloat(const nlohmann::json& v) { return v.is_number() && ::FitsFloat(v.get<double>()); }

// A type of its own lets LoadText catch bad fields and nothing else; other exceptions, such as
// running out of memory, pass through to the caller.
struct LookError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& path, const std::string& expected, const Json* found) {
    throw LookError(path + ": expected " + expected + (found ? ", found " + found->dump() : ", found nothing"));
}

// The returned reference points into the parsed tree, so it must not outlive it. The path is empty
// at the root, where a missing field is reported as "road" and not ".road".
const Json& Member(const Json& object, const std::string& path, const char* name, const char* expected) {
    if (!object.is_object()) Fail(path, "an object", &object);
    const auto it = object.find(name);
    if (it == object.end()) Fail(path.empty() ? std::string(name) : path + "." + name, expected, nullptr);
    return *it;
}

// Both limits are allowed values. The comparison is made after narrowing to float, so a depth of
// 0.05 in the file equals the limit 0.05f; compared as a double it would fall just below it.
float Number(const Json& object, const std::string& path, const char* name, float min, float max) {
    const Json& j = Member(object, path, name, "a number");
    if (!FitsFloat(j)) Fail(path + "." + name, "a number", &j);
    const float v = float(j.get<double>());
    if (v < min || v > max)
        Fail(path + "." + name, "a number from " + std::to_string(min) + " to " + std::to_string(max), &j);
    return v;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ColorField(const Json& object, const std::string& path, const char* name) {
    const char* expected = "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    const Json& j = Member(object, path, name, expected);
    // A value that is not a string becomes an empty one and fails the length test below, so one
    // message covers both mistakes.
    const std::string s = j.is_string() ? j.get<std::string>() : std::string();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(path + "." + name, expected, &j);
    // Alpha keeps this 1 when the text has six digits.
    float channel[4] = {1.f, 1.f, 1.f, 1.f};
    // Steps over digit pairs at 1, 3, 5 and perhaps 7, which i / 2 maps to channels 0 to 3. In
    // "#FF8000" the pair "80" gives 8 * 16 + 0 = 128, so green is 128 / 255, about 0.5.
    for (size_t i = 1; i + 1 < s.size(); i += 2) {
        const int hi = Hex(s[i]), lo = Hex(s[i + 1]);
        if (hi < 0 || lo < 0) Fail(path + "." + name, expected, &j);
        channel[i / 2] = float(hi * 16 + lo) / 255.f;
    }
    return Color(channel[0], channel[1], channel[2], channel[3]);
}

// Eight digits are accepted here too, but the alpha is dropped.
pf::Vec3 Rgb(const Json& object, const std::string& path, const char* name) { return pf::Vec3(ColorField(object, path, name)); }

pf::Vec3 Euler(const Json& object, const std::string& path, const char* name) {
    const Json& j = Member(object, path, name, "an array of 3 numbers");
    if (!j.is_array() || j.size() != 3) Fail(path + "." + name, "an array of 3 numbers", &j);
    pf::Vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!FitsFloat(j[size_t(i)])) Fail(path + "." + name + "[" + std::to_string(i) + "]", "a number", &j[size_t(i)]);
        v[i] = float(j[size_t(i)].get<double>());
    }
    return v;
}

RoadLook RoadOf(const Json& j, const std::string& path) {
    RoadLook r;
    r.surface = ColorField(j, path, "surface");
    r.raised = ColorField(j, path, "raised");
    r.rail = ColorField(j, path, "rail");
    r.centreLine = ColorField(j, path, "centreLine");
    r.side = ColorField(j, path, "side");
    // The ball steers ±2.85 and is up to 1.1 wide: a narrower road would show it rolling off.
    r.halfWidth = Number(j, path, "halfWidth", 4.f, 20.f);
    r.railWidth = Number(j, path, "railWidth", 0.f, 2.f);
    r.railHeight = Number(j, path, "railHeight", 0.f, 2.f);
    r.depth = Number(j, path, "depth", 0.05f, 10.f);
    r.subRoadHalfWidth = Number(j, path, "subRoadHalfWidth", 1.f, 20.f);
    return r;
}

BackgroundTheme ThemeOf(const Json& j, const std::string& path) {
    BackgroundTheme t;
    const Json& id = Member(j, path, "id", "a BackgroundColor name");
    const auto parsed = id.is_string() ? ParseEnum<BackgroundColor>(id.get<std::string>()) : std::nullopt;
    if (!parsed) Fail(path + ".id", "a BackgroundColor name (Bright, Dark, Gray, Purple, Orange)", &id);
    t.id = *parsed;
    t.skyTop = Rgb(j, path, "skyTop");
    t.skyHorizon = Rgb(j, path, "skyHorizon");
    t.skyBottom = Rgb(j, path, "skyBottom");
    t.fogColor = Rgb(j, path, "fog");
    t.fogStart = Number(j, path, "fogStart", 0.f, 10000.f);
    t.fogEnd = Number(j, path, "fogEnd", 0.f, 10000.f);
    // Equal distances are refused as well, so fogEnd - fogStart stays above zero. Reading
    // j["fogEnd"] from a const object needs the key to exist, which the Number call above has
    // proved.
    if (t.fogEnd <= t.fogStart) Fail(path + ".fogEnd", "a number greater than fogStart", &j["fogEnd"]);
    t.ambient = Rgb(j, path, "ambient");
    t.lightColor = Rgb(j, path, "light");
    t.lightIntensity = Number(j, path, "lightIntensity", 0.f, 10.f);
    t.lightEuler = Euler(j, path, "lightEuler");
    return t;
}

}  // namespace

bool TrackLook::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read (expected the track look file)";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, error);
}

bool TrackLook::LoadText(std::string_view text, const std::string& fileName, std::string& error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested on
    // the next line.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = fileName + ": expected a JSON object";
        return false;
    }
    try {
        TrackLook loaded;
        loaded.road = RoadOf(Member(root, "", "road", "an object"), "road");
        const Json& list = Member(root, "", "themes", "an array of themes");
        const int count = EnumCount<BackgroundColor>();
        if (!list.is_array() || int(list.size()) != count)
            Fail("themes", "an array of " + std::to_string(count) + " themes, one per BackgroundColor", &list);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string path = "themes[" + std::to_string(i) + "]";
            BackgroundTheme theme = ThemeOf(list[i], path);
            // With the exact count checked above, matching each position to its enum value also
            // rules out duplicate and absent themes.
            if (theme.id != EnumAt<BackgroundColor>(int(i)))
                Fail(path + ".id", "\"" + std::string(ToString(EnumAt<BackgroundColor>(int(i)))) + "\" (themes in BackgroundColor order)",
                     &list[i]["id"]);
            loaded.themes.push_back(theme);
        }
        *this = std::move(loaded);
        return true;
    } catch (const LookError& e) {
        error = fileName + ": " + e.what();
        return false;
    }
}

const BackgroundTheme& TrackLook::Theme(BackgroundColor id) const {
    // Static because a reference to it is returned; it serves callers that ask before a load has
    // succeeded.
    static const BackgroundTheme fallback;
    for (const BackgroundTheme& t : themes)
        if (t.id == id) return t;
    return themes.empty() ? fallback : themes.front();
}

void ApplyTheme(const BackgroundTheme& theme) {
    pf::RenderSettings& s = pf::RenderSettings::Current();
    s.skyTop = theme.skyTop;
    s.skyHorizon = theme.skyHorizon;
    s.skyBottom = theme.skyBottom;
    s.fog = true;
    s.fogColor = theme.fogColor;
    s.fogStart = theme.fogStart;
    s.fogEnd = theme.fogEnd;
    s.ambient = theme.ambient;
    if (pf::Light* light = pf::Light::Main()) {
        light->color = theme.lightColor;
        light->intensity = theme.lightIntensity;
        light->Owner()->GetTransform()->SetEuler(theme.lightEuler);
    }
}
