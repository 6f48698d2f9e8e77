// Fuzzes the Snowbrawl arena loader: any bytes give the arena or one message naming the file, never
// a crash; a failed read leaves the arena it was given as it was; and an arena that reads keeps
// within what the match relies on (one bot colour per spawn point, no more bots than score rows).
#include "FuzzInput.h"
#include "snowbrawl/SnowbrawlContent.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kTarget = "fuzz_snowbrawl_arena";
    static const std::string valid = fuzz::SourceFile("content/snowbrawl/arena.json");
    const std::string text = fuzz::Shape(data, size, valid);
    SnowbrawlContent arena;
    std::string error;
    if (!arena.LoadText(text, "arena.json", error)) {
        fuzz::CheckMessage(kTarget, error, "arena.json");
        if (arena.names != SnowbrawlContent{}.names || !arena.spawnPoints.empty())
            fuzz::Broken(kTarget, "a failed read changed the arena");
        return 0;
    }
    if (!error.empty()) fuzz::Broken(kTarget, "a read that worked left a message");
    if (arena.spawnPoints.empty() || arena.spawnPoints.size() > size_t(SnowbrawlContent::kMaxBots))
        fuzz::Broken(kTarget, "spawn points outside what the match screen holds");
    if (arena.botColors.size() != arena.spawnPoints.size()) fuzz::Broken(kTarget, "a bot without its colour");
    if (!std::isfinite(arena.groundWidth) || !std::isfinite(arena.groundHeight) || arena.snowDistance <= 0.f)
        fuzz::Broken(kTarget, "a ground the snow grid cannot be laid on");
    return 0;
}
