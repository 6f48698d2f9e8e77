// Fuzzes the sound table (content/audio/audio_clips.json) through the audio library's load.
// Whatever the bytes, loading gives the table or one message naming the file, never a crash, and a
// failed load leaves the library as it was; a table that loads names a rendered clip for every
// sound and music kind, in order.
//
// The recipes beside the table are one short note each (the recipe reader has a target of its
// own), so a table that reads gets all the way through the load at once.
#include "FuzzInput.h"
#include "data/AssetRecords.h"
#include "platform/core/Log.h"
#include "shell/AudioLibrary.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) fuzz::Broken("fuzz_audio_clips", "cannot write the folder it loads from");
}

struct Folder {
    fs::path dir = fs::temp_directory_path() / ("numroll-fuzz-audio-" + std::to_string(::getpid()));
    std::string valid = fuzz::SourceFile("content/audio/audio_clips.json");

    Folder() {
        pf::Log::SetEcho(false);
        fs::create_directories(dir);
        const nlohmann::json table = nlohmann::json::parse(valid);
        for (const char* list : {"soundDatas", "musicDatas"})
            for (const auto& entry : table[list]) {
                const std::string name = entry["recipe"];
                Write(dir / (name + ".json"), R"({"notes": [{"duration": 0.002, "pitch": 440, "envelope": {"release": 0.001}}]})");
            }
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kTarget = "fuzz_audio_clips";
    static Folder folder;
    Write(folder.dir / AudioLibrary::kTableFile, fuzz::Shape(data, size, folder.valid));

    AudioLibrary library;
    library.record.soundDatas = {"kept"};
    std::string error;
    if (!library.LoadDir(folder.dir.string(), error)) {
        if (error.empty()) fuzz::Broken(kTarget, "a failed load without a message");
        if (error.find('\n') != std::string::npos) fuzz::Broken(kTarget, "a message spans more than one line");
        if (error.find(folder.dir.string()) != 0) fuzz::Broken(kTarget, "a message does not name the file");
        if (library.record.soundDatas != std::vector<std::string>{"kept"} || library.ClipCount() != 0)
            fuzz::Broken(kTarget, "a failed load changed the library");
        return 0;
    }
    if (library.record.soundDatas.size() != EnumEntries<SoundType>().size() ||
        library.record.musicDatas.size() != EnumEntries<MusicType>().size())
        fuzz::Broken(kTarget, "a table without one recipe per kind");
    for (const auto* list : {&library.record.soundDatas, &library.record.musicDatas})
        for (const std::string& name : *list)
            if (!library.Clip(name)) fuzz::Broken(kTarget, "a named recipe without its clip");
    return 0;
}
