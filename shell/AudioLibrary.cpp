/*
 * Loading runs in two stages: the clip table is parsed and checked in full, then each recipe it
 * names is read, parsed and rendered. Both stages fill local objects, which replace the members
 * only after the last check has passed. Lookups afterwards go by recipe name to the finished clips
 * and never touch the disk. Problems inside the table travel as exceptions up to LoadDir, which
 * turns them into an error text and a false result.
 */
#include "shell/AudioLibrary.h"

#include "platform/audio/Synth.h"
#include "platform/audio/SynthRecipe.h"
#include "platform/core/PrintableName.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

// A type of its own lets LoadDir tell a well-formed table with wrong content from text that is not
// JSON, and word the two errors differently.
struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the bytes unchanged. An empty file still counts as read, so it is the JSON or recipe
// parser that has to reject it.
bool ReadText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// Recipe names become file names: keep them to plain lower-case words.
bool IsRecipeName(const std::string& name) {
    // The loop below would let an empty name through, and it would lead to a file called just
    // ".json".
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// One list of the table: entry i must be the enumeration's value i.
template <class E>
std::vector<std::string> ReadList(const Json& table, const char* list) {
    const std::string at = std::string(list);
    const auto it = table.find(list);
    if (it == table.end() || !it->is_array()) throw TableError(at + ": expected a list of {type, recipe}");
    const auto entries = EnumEntries<E>();
    // Checked before the loop, which indexes the array by the enumeration's positions and relies
    // on both having the same length.
    if (it->size() != entries.size())
        throw TableError(at + ": expected " + std::to_string(entries.size()) + " entries, one per " +
                         "value in order, found " + std::to_string(it->size()));
    std::vector<std::string> names;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Json& e = (*it)[i];
        const std::string where = at + "[" + std::to_string(i) + "]";
        if (!e.is_object()) throw TableError(where + ": expected an object {type, recipe}");
        // A misspelt key such as "recipes" is reported under its own name here, before the checks
        // below would call the recipe missing.
        for (auto f = e.begin(); f != e.end(); ++f)
            if (f.key() != "type" && f.key() != "recipe") throw TableError(where + "." + PrintableName(f.key()) + ": unknown field");
        const auto type = e.find("type");
        const std::string expected(entries[i].name);
        // Callers pick a recipe by position alone, so the type name is there to catch a shifted
        // list: with entries 2 and 3 swapped, loading stops at [2] instead of playing the wrong
        // sounds.
        if (type == e.end() || !type->is_string() || type->get<std::string>() != expected)
            throw TableError(where + ".type: expected \"" + expected + "\", found " +
                             (type == e.end() ? std::string("nothing") : type->dump()));
        const auto recipe = e.find("recipe");
        if (recipe == e.end() || !recipe->is_string() || !IsRecipeName(recipe->get<std::string>()))
            throw TableError(where + ".recipe: expected a recipe name of a-z, 0-9 and _, found " +
                             (recipe == e.end() ? std::string("nothing") : recipe->dump()));
        names.push_back(recipe->get<std::string>());
    }
    return names;
}

}  // namespace

bool AudioLibrary::LoadDir(const std::string& dir, std::string& error) {
    const std::filesystem::path folder(dir);
    const std::filesystem::path tablePath = folder / kTableFile;
    std::string text;
    if (!ReadText(tablePath, text)) {
        error = tablePath.string() + ": cannot read the clip table";
        return false;
    }
    AudioClipSO table;
    try {
        const Json doc = Json::parse(text);
        if (!doc.is_object()) throw TableError("expected an object {soundDatas, musicDatas}");
        for (auto f = doc.begin(); f != doc.end(); ++f)
            if (f.key() != "soundDatas" && f.key() != "musicDatas") throw TableError(PrintableName(f.key()) + ": unknown field");
        table.soundDatas = ReadList<SoundType>(doc, "soundDatas");
        table.musicDatas = ReadList<MusicType>(doc, "musicDatas");
    } catch (const Json::exception& e) {
        error = tablePath.string() + ": not valid JSON: " + e.what();
        return false;
    } catch (const TableError& e) {
        error = tablePath.string() + ": " + e.what();
        return false;
    }

    std::unordered_map<std::string, pf::AudioClipPtr> clips;
    // Returns false with `error` already filled, so the loops below only have to stop.
    auto render = [&](const std::string& name) {
        if (clips.count(name)) return true;  // two kinds may share a recipe
        const std::filesystem::path path = folder / (name + ".json");
        std::string recipeText;
        if (!ReadText(path, recipeText)) {
            error = path.string() + ": cannot read the recipe named in " + kTableFile;
            return false;
        }
        pf::SynthRecipe recipe;
        std::string problem;
        if (!pf::ParseSynthRecipe(recipeText, recipe, problem)) {
            error = path.string() + ": " + problem;
            return false;
        }
        // A recipe may leave its name out and take the file's; one that states a different name is
        // refused, as a copied file with its old name left inside would be.
        if (recipe.name.empty()) recipe.name = name;
        if (recipe.name != name) {
            error = path.string() + ": name: expected \"" + name + "\" (the file's name), found \"" +
                    PrintableName(recipe.name) + "\"";
            return false;
        }
        pf::AudioClipPtr clip = pf::Synth::Make(recipe);
        if (!clip || clip->Empty()) {
            error = path.string() + ": renders no sound";
            return false;
        }
        clips.emplace(name, std::move(clip));
        return true;
    };
    for (const std::string& name : table.soundDatas)
        if (!render(name)) return false;
    for (const std::string& name : table.musicDatas)
        if (!render(name)) return false;

    // Nothing after this point can report a failure, so the record and the clips change together
    // and every name in the record has its clip. A second successful load replaces the earlier set
    // entirely.
    record = std::move(table);
    clips_ = std::move(clips);
    return true;
}

pf::AudioClipPtr AudioLibrary::Clip(std::string_view recipe) const {
    // The map is keyed by std::string and its find takes that type, hence the temporary copy of
    // the view.
    const auto it = clips_.find(std::string(recipe));
    return it == clips_.end() ? nullptr : it->second;
}
