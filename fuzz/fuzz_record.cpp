// Fuzzes the saved-record parser and the data manager's load on top of it. Whatever the store
// holds, loading must give either the stored record or a new game, never a crash; and a record
// that was read must write out and read back to the same record.
//
// The first byte picks the input's shape: the raw bytes as the stored text, or the bytes spliced
// into a valid record so the fuzzer starts deep inside the format.
#include "data/DataManager.h"
#include "data/GameDataJson.h"
#include "data/Prefs.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_record: %s\n", what);
    std::abort();
}

struct World {
    pf::Engine engine;
    std::unique_ptr<Prefs> prefs;
    DataManager* manager = nullptr;
    std::string valid = GameDataJson::Write(GameData::NewGame());

    World() {
        pf::Log::SetEcho(false);
        const std::string file =
            (std::filesystem::temp_directory_path() / ("numroll-fuzz-record-" + std::to_string(::getpid()) + ".db")).string();
        prefs = std::make_unique<Prefs>(pf::Store::Open(file));
        std::filesystem::remove(file);  // values stay in memory; nothing here is saved
        manager = pf::GameObject::Create("DataManager")->AddComponent<DataManager>();
    }
};

World& TheWorld() {
    static World world;
    return world;
}

std::string Shape(const uint8_t* data, size_t size, const std::string& valid) {
    if (size == 0) return {};
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((mode & 1) == 0) return bytes;
    // Splice: replace a stretch of the valid record, both chosen by the next bytes.
    if (bytes.size() < 2) return valid;
    const size_t at = (size_t(uint8_t(bytes[0])) << 2 | (mode >> 6)) % (valid.size() + 1);
    const size_t cut = size_t(uint8_t(bytes[1])) % 16;
    std::string text = valid;
    text.replace(at, std::min(cut, text.size() - at), bytes.substr(2));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    const std::string text = Shape(data, size, world.valid);

    const std::optional<GameData> read = GameDataJson::Read(text);
    if (read) {
        const std::string written = GameDataJson::Write(*read);
        const std::optional<GameData> again = GameDataJson::Read(written);
        if (!again) Broken("a written record does not read back");
        if (!(*again == *read)) Broken("a written record reads back different");
        if (GameDataJson::Write(*again) != written) Broken("writing is not stable");
    }

    world.prefs->Store().SetString("Data", text);
    world.manager->LoadData();
    const GameData& loaded = world.manager->gameData;
    if (!read || read->dataKey != GameData::kDataKey) {
        if (!(loaded == GameData::NewGame())) Broken("an unusable record did not start a new game");
    } else {
        GameData migrated = *read;
        migrated.UpdateItemDict();
        if (!(loaded == migrated)) Broken("a usable record was not the one loaded");
        if (loaded.itemDictVer != GameData::kItemDictVer) Broken("a loaded record was not migrated");
    }
    return 0;
}
