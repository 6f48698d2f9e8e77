/*
 * Turns a GameData into JSON text and back. VisitFields hands each field to a visitor: Writer
 * appends it to its text, while Reader looks it up by name in the parsed object and overwrites the
 * field only when the stored value fits. Read starts from a new-game record, so whatever Reader
 * leaves alone already has a usable value. Writing follows the order of the list; reading does not
 * depend on it.
 */
#include "data/GameDataJson.h"

#include "data/Catalogue.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

using Json = nlohmann::json;

namespace {

// Every field with its stored name, in stored order; the writer and the reader share this list so
// they can never disagree on a name or the order.
template <class Record, class Visitor>
void VisitFields(Record& d, Visitor&& v) {
    v("dataKey", d.dataKey);
    v("playerScore", d.playerScore);
    v("incomeMoneyValue", d.incomeMoneyValue);
    v("shieldLevel", d.shieldLevel);
    v("boostLevel", d.boostLevel);
    v("money", d.money);
    v("isSoundOn", d.isSoundOn);
    v("isMusicOn", d.isMusicOn);
    v("isVibrateOn", d.isVibrateOn);
    v("isKillCatTutorial", d.isKillCatTutorial);
    v("itemState", d.itemState);
    v("ballState", d.ballState);
    v("curAplhabet", d.curAplhabet);
    v("curBall", d.curBall);
    // The game itself stores "none left" in these two, a value outside their enumerations.
    v("unlockTarget", d.unlockTarget, Catalogue::kNoBall);
    // The third argument picks the marker overload of the visitor. Without it Reader would turn
    // the marker down as undefined and leave the new-game target in place.
    v("unlockCharacterTarget", d.unlockCharacterTarget, Catalogue::kNoCharacter);
    v("ballUnlockLevelGap", d.ballUnlockLevelGap);
    v("customUnlockCharacterList", d.customUnlockCharacterList);
    v("level", d.level);
    v("baseUnlockLevel", d.baseUnlockLevel);
    v("isBallUnlockable", d.isBallUnlockable);
    v("endStageReach", d.endStageReach);
    v("rowIncreament", d.rowIncreament);
    v("curLevelPrefabs", d.curLevelPrefabs);
    v("curBackgroundColor", d.curBackgroundColor);
    v("lastChangeBackgroundLevel", d.lastChangeBackgroundLevel);
    v("bestDist", d.bestDist);
    v("bestDist2", d.bestDist2);
    v("levelCheckpointStart", d.levelCheckpointStart);
    v("levelCheckPointEnd", d.levelCheckPointEnd);
    v("levelCheckPointStart_1", d.levelCheckPointStart_1);
    v("levelCheckPointEnd_1", d.levelCheckPointEnd_1);
    v("levelCheckPointStart_2", d.levelCheckPointStart_2);
    v("levelCheckPointEnd_2", d.levelCheckPointEnd_2);
    v("itemDictVer", d.itemDictVer);
    v("curRandomItem", d.curRandomItem);
    v("curRandomItemLevel", d.curRandomItemLevel);
    v("notifyBall", d.notifyBall);
    v("isReviewed", d.isReviewed);
    v("playProgressUnlockBall", d.playProgressUnlockBall);
    v("towerun_LevelIndex", d.towerun_LevelIndex);
    v("ticket", d.ticket);
    v("snowbrawl_LevelIndex", d.snowbrawl_LevelIndex);
    v("snowbrawl_IsTutorial", d.snowbrawl_IsTutorial);
}

// --- writing -----------------------------------------------------------------------------------

class Writer {
public:
    std::string text;

    // The marker matters only for reading; an enumeration is written as its integer whether or not
    // that value is defined.
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, const E& value, E /*marker*/) { (*this)(name, value); }
    void operator()(const char* name, const auto& value) {
        // The first member opens the object and later ones start with a comma, giving
        // {"dataKey":10320232,"playerScore":1 and so on. Names go in unescaped, so they must hold
        // no quotes or backslashes.
        text += first_ ? "{\"" : ",\"";
        first_ = false;
        text += name;
        text += "\":";
        Put(value);
    }
    void Finish() { text += first_ ? "{}" : "}"; }

private:
    void Put(int v) { AppendNumber(v); }
    void Put(bool v) { text += v ? "true" : "false"; }
    void Put(float v) {
        // JSON has no NaN or infinity; to_chars would print nan or inf and the whole text would no
        // longer parse.
        if (!std::isfinite(v)) {
            pf::Log::Warning("saved record: a float is not finite; stored as 0");
            v = 0.f;
        }
        AppendNumber(v);
    }
    template <class E>
        requires std::is_enum_v<E>
    void Put(E v) { AppendNumber(std::int32_t(v)); }
    template <class T>
    void Put(const std::vector<T>& list) {
        text += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) text += ',';
            Put(list[i]);
        }
        text += ']';
    }
    template <class K, class V>
    void Put(const SerializableDictionary<K, V>& dict) {
        // The lists as they would be refilled from the map: one entry per pair, insertion order.
        text += "{\"KeyList\":[";
        // Taken from the entries, not from KeyList and ValueList, so a const record can be written
        // without calling FillLists first.
        const auto& entries = dict.Entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i) text += ',';
            Put(entries[i].first);
        }
        text += "],\"ValueList\":[";
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i) text += ',';
            Put(entries[i].second);
        }
        text += "]}";
    }
    template <class N>
    void AppendNumber(N v) {
        // Room enough for a 32-bit integer (11 characters at most) or a shortest-form float.
        // to_chars ignores the locale, so the decimal point stays a point, and it writes no
        // terminator, hence the end taken from result.ptr.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
        text.append(buffer, result.ptr);
    }

    bool first_ = true;
};

// --- reading -----------------------------------------------------------------------------------

std::optional<std::int32_t> AsInt(const Json& j) {
    if (j.is_number_integer()) {
        // The library keeps parsed non-negative integers as unsigned 64-bit values. They are
        // compared as such, because a number beyond the signed 64-bit range would wrap if read as
        // signed; 3000000000 is refused here rather than cut to 32 bits.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u <= std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::int32_t(u);
            return std::nullopt;
        }
        const auto s = j.get<std::int64_t>();
        if (s >= std::numeric_limits<std::int32_t>::min() && s <= std::numeric_limits<std::int32_t>::max())
            return std::int32_t(s);
        return std::nullopt;
    }
    if (j.is_number_float()) {  // 5.0 is still a whole number
        const double d = j.get<double>();
        // The range is tested before the cast, since converting an out-of-range double to an
        // integer is undefined. A double holds both limits exactly: 5.5 and 2147483648.0 are
        // refused, 2147483647.0 passes.
        if (std::isfinite(d) && d == std::trunc(d) && d >= double(std::numeric_limits<std::int32_t>::min()) &&
            d <= double(std::numeric_limits<std::int32_t>::max()))
            return std::int32_t(d);
    }
    return std::nullopt;
}

template <class E>
std::optional<E> AsEnum(const Json& j) {
    const auto raw = AsInt(j);
    if (!raw || !IsDefined<E>(*raw)) return std::nullopt;
    return E(*raw);
}

void WrongKind(const char* name, const char* expected) {
    pf::Log::Warning(std::string("saved record: \"") + name + "\" is not " + expected +
                     "; keeping the new-game value");
}

class Reader {
public:
    explicit Reader(const Json& object) : object_(object) {}

    template <class T>
    void operator()(const char* name, T& field) {
        const auto it = object_.find(name);
        if (it == object_.end()) return;
        Take(name, *it, field);
    }
    // A field that may also hold one marker value outside its enumeration.
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, E& field, E marker) {
        const auto it = object_.find(name);
        if (it == object_.end()) return;
        // The marker is tried first because it lies outside the enumeration and Take would refuse
        // it.
        if (const auto raw = AsInt(*it); raw && *raw == std::int32_t(marker)) field = marker;
        else Take(name, *it, field);
    }

private:
    void Take(const char* name, const Json& j, int& field) {
        if (const auto v = AsInt(j)) field = *v;
        else WrongKind(name, "a 32-bit integer");
    }
    void Take(const char* name, const Json& j, bool& field) {
        if (j.is_boolean()) field = j.get<bool>();
        else WrongKind(name, "true or false");
    }
    void Take(const char* name, const Json& j, float& field) {
        // A value that is not a number becomes NaN, so the single isfinite test below refuses it
        // too.
        const float v = j.is_number() ? float(j.get<double>()) : std::numeric_limits<float>::quiet_NaN();
        if (std::isfinite(v)) field = v;
        else WrongKind(name, "a finite number");
    }
    template <class E>
        requires std::is_enum_v<E>
    void Take(const char* name, const Json& j, E& field) {
        if (const auto v = AsEnum<E>(j)) field = *v;
        else WrongKind(name, "a value of its enumeration");
    }
    template <class T>
    void Take(const char* name, const Json& j, std::vector<T>& field) {
        if (!j.is_array()) return WrongKind(name, "an array");
        // Collected aside so that one bad element refuses the whole list: [1, 2, "x"] leaves the
        // field as it was instead of holding 1 and 2.
        std::vector<T> list;
        list.reserve(j.size());
        for (const Json& element : j) {
            const auto v = Element<T>(element);
            if (!v) return WrongKind(name, "an array of valid values");
            list.push_back(*v);
        }
        field = std::move(list);
    }
    template <class K, class V>
    void Take(const char* name, const Json& j, SerializableDictionary<K, V>& field) {
        if (!j.is_object()) return WrongKind(name, "an object with KeyList and ValueList");
        SerializableDictionary<K, V> dict;
        // The lists are read as raw integers and checked only after pairing. Dropping an undefined
        // key while reading KeyList would shift the later keys onto the wrong values.
        if (!RawList(j, "KeyList", dict.KeyList) || !RawList(j, "ValueList", dict.ValueList))
            return WrongKind(name, "an object with KeyList and ValueList arrays of integers");
        dict.RebuildFromLists();
        // Pairs naming no value of their enumeration cannot be used by any screen.
        std::vector<K> invalid;
        // Keys are gathered first because Remove erases from the very vector this loop walks.
        for (const auto& [key, value] : dict.Entries())
            if (!Valid(key) || !Valid(value)) invalid.push_back(key);
        for (const K& key : invalid) dict.Remove(key);
        if (!invalid.empty())
            pf::Log::Warning(std::string("saved record: \"") + name + "\" dropped " + std::to_string(invalid.size()) +
                             " pair(s) outside the catalogue");
        // Replaces the new-game pairs as a whole: a key missing from the stored lists is missing
        // afterwards, and an object with neither list gives an empty dictionary.
        field = std::move(dict);
    }

    template <class T>
    static std::optional<T> Element(const Json& j) {
        if constexpr (std::is_enum_v<T>) return AsEnum<T>(j);
        else return AsInt(j);
    }
    // An absent list reads as empty (its partner's extra entries are then the incomplete pairs).
    template <class T>
    static bool RawList(const Json& dict, const char* member, std::vector<T>& out) {
        const auto it = dict.find(member);
        if (it == dict.end()) return true;
        if (!it->is_array()) return false;
        out.reserve(it->size());
        for (const Json& element : *it) {
            const auto raw = AsInt(element);
            if (!raw) return false;
            out.push_back(T(*raw));
        }
        return true;
    }
    template <class T>
    static bool Valid(T value) {
        // Only enumerations have a set of defined values; a plain integer such as a level gap
        // passes as it is.
        if constexpr (std::is_enum_v<T>) return IsDefined<T>(std::int32_t(value));
        else return true;
    }

    // A reference, so the parsed document must outlive the Reader; Read keeps it in a local for
    // the whole visit.
    const Json& object_;
};

}  // namespace

std::string GameDataJson::Write(const GameData& data) {
    Writer writer;
    writer.text.reserve(1024);
    VisitFields(data, writer);
    writer.Finish();
    // text is a member, so a plain return would copy it.
    return std::move(writer.text);
}

std::optional<GameData> GameDataJson::Read(std::string_view text) {
    // With exceptions off, bad syntax yields a discarded value instead of a throw.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    // An absent dataKey is accepted and leaves the current stamp from NewGame. A 32-bit integer
    // passes even when it differs from kDataKey; the two are not compared here.
    if (const auto stamp = root.find("dataKey"); stamp != root.end() && !AsInt(*stamp)) return std::nullopt;
    GameData data = GameData::NewGame();
    VisitFields(data, Reader(root));
    return data;
}
