// Fuzzes the game's tuning and look record (game_config.json): any bytes give the record or one
// message naming the file, never a crash; a record that reads has every list the length the
// lookups index it by, and its glass fade curve evaluates anywhere to a number.
#include "FuzzInput.h"
#include "data/GameConfigSO.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kTarget = "fuzz_game_config";
    static const std::string valid = fuzz::SourceFile("content/game_config.json");
    const std::string text = fuzz::Shape(data, size, valid);
    GameConfigSO config;
    std::string error;
    if (!config.LoadText(text, "game_config.json", error)) {
        fuzz::CheckMessage(kTarget, error, "game_config.json");
        if (!config.alphabetList.empty() || !config.playerBallList.empty())
            fuzz::Broken(kTarget, "a failed read changed the record");
        return 0;
    }
    const size_t items = size_t(EnumCount<ItemId>()), balls = size_t(EnumCount<BallId>());
    if (config.alphabetList.size() != items || config.alphabetUIList.size() != items ||
        config.alphabetLockIconList.size() != items || config.alphabetUnlockIconList.size() != items)
        fuzz::Broken(kTarget, "a list by ItemId of another length");
    if (config.playerBallList.size() != balls || config.playerBallUIList.size() != balls ||
        config.ballLockIconList.size() != balls || config.ballUnlockIconList.size() != balls ||
        config.trailList.size() != balls || config.stackBallList.size() < balls)
        fuzz::Broken(kTarget, "a list by BallId of another length");
    for (const float at : {-1.f, 0.f, 0.25f, 0.5f, 1.f, 2.f})
        if (std::isnan(config.glassAlphaCurve.Evaluate(at))) fuzz::Broken(kTarget, "the fade curve gives NaN");
    return 0;
}
