// Fuzzes the settings store's open over whatever bytes the file holds (a damaged disk, a cut copy,
// a replay's starting record). Whatever they are, the store opens usable; a file it cannot use is
// moved aside with exactly the bytes it had; a file it could read keeps its values through a save
// and a reopen; and what is saved on top of it is there when it opens again.
//
// The first byte picks the input's shape: the raw bytes as the file, or the bytes spliced into a
// valid store holding a value of each type, so the fuzzer starts inside the format.
#include "FuzzInput.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr const char* kTarget = "fuzz_store";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) fuzz::Broken(kTarget, "cannot write the file it opens");
}

// What one open sees of the keys the valid store holds.
struct Seen {
    std::string text;
    int32_t whole = 0;
    float number = 0.f;
    bool hasText = false, hasWhole = false, hasNumber = false;

    static Seen Of(const pf::Store& s) {
        return {s.GetString("Data"), s.GetInt("Level"), s.GetFloat("Volume"),
                s.HasKey("Data"),    s.HasKey("Level"), s.HasKey("Volume")};
    }
    bool operator==(const Seen&) const = default;
};

struct Place {
    // tmpfs where there is one: every run writes and syncs a file.
    fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                   ("numroll-fuzz-store-" + std::to_string(::getpid()));
    fs::path file = dir / "settings.db";
    std::string valid;

    Place() {
        pf::Log::SetEcho(false);
        Clear();
        {
            auto store = pf::Store::Open(file.string());
            store->SetString("Data", R"({"dataKey":"v1","level":7})");
            store->SetInt("Level", 7);
            store->SetFloat("Volume", 0.5f);
        }
        valid = ReadFile(file);
        if (valid.empty()) fuzz::Broken(kTarget, "the valid store came out empty");
    }
    ~Place() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Clear() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
    }
    // The files beside the store that it moved a damaged one to.
    std::optional<fs::path> Aside() const {
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) return entry.path();
        }
        return std::nullopt;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Place place;
    const std::string bytes = fuzz::Shape(data, size, place.valid);
    place.Clear();
    WriteFile(place.file, bytes);

    Seen first;
    {
        auto store = pf::Store::Open(place.file.string());
        if (!store->IsOpen()) fuzz::Broken(kTarget, "a store in a writable folder did not open");
        first = Seen::Of(*store);
        if (const auto aside = place.Aside()) {
            if (ReadFile(*aside) != bytes) fuzz::Broken(kTarget, "a file moved aside lost its bytes");
            if (first.hasText || first.hasWhole || first.hasNumber)
                fuzz::Broken(kTarget, "a file moved aside still gave values");
        }
        store->SetString("Added", "after");
        if (!store->Save()) fuzz::Broken(kTarget, "a save into an open store failed");
    }
    auto store = pf::Store::Open(place.file.string());
    if (!store->IsOpen()) fuzz::Broken(kTarget, "a store this code wrote did not open again");
    if (!(Seen::Of(*store) == first)) fuzz::Broken(kTarget, "values changed through a save and a reopen");
    if (store->GetString("Added") != "after") fuzz::Broken(kTarget, "a saved value was lost");
    return 0;
}
