// recordcheck: opens the saved progress of a data folder the way the game does and prints it.
//
//   recordcheck DATA_DIR    prints "level=<n> towerun=<n> snowbrawl=<n> money=<n>", or "new"
//                           when nothing is stored yet
//
// Exit status: 0 when the store opens and the record parses (or there is none yet); 1 when the
// store was unusable (the game would move it aside), the record does not parse, is of another
// format, or unreadable text was set aside; 2 on bad arguments. The crash test runs it after every
// kill.
#include "data/GameData.h"
#include "data/GameDataJson.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFile = "settings.db";  // the game's store in its data folder

int Fail(const std::string& why) {
    std::printf("broken: %s\n", why.c_str());
    return 1;
}

bool AnythingMovedAside(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(std::string(kStoreFile) + ".corrupt-", 0) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).rfind('-', 0) == 0) {
        std::fprintf(stderr, "usage: recordcheck DATA_DIR\n");
        return 2;
    }
    const fs::path folder = argv[1];
    if (!fs::is_directory(folder)) return Fail("no folder " + folder.string());
    if (AnythingMovedAside(folder)) return Fail("a store was moved aside before this check");
    if (!fs::exists(folder / kStoreFile)) {
        std::puts("new");
        return 0;
    }
    pf::Log::SetEcho(false);
    const auto store = pf::Store::Open((folder / kStoreFile).string());
    if (!store->IsOpen()) return Fail("the store does not open");
    if (AnythingMovedAside(folder)) return Fail("the store was unusable and was moved aside");
    if (store->HasKey("DataUnreadable")) return Fail("an unreadable record was set aside");
    const std::string text = store->GetString("Data");
    if (text.empty()) {
        std::puts("new");
        return 0;
    }
    const auto record = GameDataJson::Read(text);
    if (!record) return Fail("the record does not parse");
    if (record->dataKey != GameData::kDataKey) return Fail("the record has another format stamp");
    std::printf("level=%d towerun=%d snowbrawl=%d money=%d\n", record->level, record->towerun_LevelIndex,
                record->snowbrawl_LevelIndex, record->money);
    return 0;
}
