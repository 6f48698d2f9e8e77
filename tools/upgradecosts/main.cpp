// upgradecosts: the game's upgrade prices by level, as CSV, for the balancing report.
//
//   upgradecosts LEVELS    prints "level,start score,income,shield,booster" and then one row for
//                          each upgrade level 0 .. LEVELS-1
//
// Exit status: 0, or 2 on bad arguments.
#include "data/CalculateUpgradeCost.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

constexpr int kMaxLevels = 1'000'000;

}  // namespace

int main(int argc, char** argv) {
    int levels = 0;
    const std::string arg = argc == 2 ? argv[1] : "";
    const auto parsed = std::from_chars(arg.data(), arg.data() + arg.size(), levels);
    if (argc != 2 || parsed.ec != std::errc() || parsed.ptr != arg.data() + arg.size() || levels < 1 ||
        levels > kMaxLevels) {
        std::fprintf(stderr, "usage: upgradecosts LEVELS   (1 to %d)\n", kMaxLevels);
        return 2;
    }
    using U = CalculateUpgradeCost::Upgrade;
    std::printf("level,start score,income,shield,booster\n");
    for (int level = 0; level < levels; ++level)
        std::printf("%d,%d,%d,%d,%d\n", level, CalculateUpgradeCost::Cost(U::InitScore, level),
                    CalculateUpgradeCost::Cost(U::Income, level), CalculateUpgradeCost::Cost(U::Shield, level),
                    CalculateUpgradeCost::Cost(U::Booster, level));
    return 0;
}
