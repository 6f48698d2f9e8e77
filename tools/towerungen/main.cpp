// towerungen: writes Towerun levels generated from seeds.
//
//   towerungen --out DIR [--count N] [--seed S]
//       levels 0 .. N-1 as DIR/towerun_NNN.json (defaults: 12 levels, the shipped seed)
//
// Every level is validated before it is written; a level with problems is not written.
#include "towerun/levels/TowerunLevelFile.h"
#include "towerun/levels/TowerunLevelGenerator.h"
#include "towerun/levels/TowerunLevelValidator.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

// These defaults apply when --count or --seed is left out, so a run with only --out asks for the
// same indices and seed each time.
constexpr int kShippedCount = 12;
constexpr std::uint64_t kShippedSeed = 6007;
constexpr const char* kUsage = "usage: towerungen --out DIR [--count N] [--seed S]\n";

int Usage(const std::string& error) {
    std::fprintf(stderr, "towerungen: %s\n%s", error.c_str(), kUsage);
    return 2;
}

// Accepts the text only if from_chars used all of it: "12" passes, while "12x", empty text and
// out-of-range values fail.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> out;
    int count = kShippedCount;
    std::uint64_t seed = kShippedSeed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Worked out before any branch moves i. The branches test it first, so argv[++i] is read
        // only when a value is there.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--out") {
            if (!hasValue) return Usage("--out needs a folder");
            out = std::filesystem::path(argv[++i]);
        } else if (arg == "--count") {
            // The upper limit keeps the last index at 998, so every file name has exactly three
            // digits and sorting by name gives level order.
            if (!hasValue || !ParseNumber(std::string_view(argv[++i]), count) || count < 1 || count > 999)
                return Usage("--count needs a number of levels (1 to 999)");
        } else if (arg == "--seed") {
            if (!hasValue || !ParseNumber(std::string_view(argv[++i]), seed)) return Usage("--seed needs a whole number");
        } else {
            return Usage("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (!out) return Usage("--out is required");
    std::error_code ec;
    std::filesystem::create_directories(*out, ec);
    if (ec) return Usage("cannot create " + out->string() + ": " + ec.message());

    int failed = 0;
    // A failed level is counted and the loop goes on, so one run reports the problems of all
    // levels.
    for (int index = 0; index < count; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "towerun_%03d.json", index);
        const std::filesystem::path file = *out / name;
        // The generator gets the base seed and the index separately, so the index is what tells
        // the levels of one run apart.
        const TowerunLevelRecord level = GenerateTowerunLevel(index, seed);
        const std::vector<std::string> problems = ValidateTowerunLevel(level);
        for (const std::string& p : problems) std::printf("%s: %s\n", file.string().c_str(), p.c_str());
        // Skips the write before the stream is opened. Opening truncates, so a level file from an
        // earlier run stays whole when its replacement has problems.
        if (!problems.empty()) {
            ++failed;
            continue;
        }
        // Binary mode writes line ends unchanged on every platform, and trunc replaces an older
        // file instead of leaving its tail behind.
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << WriteTowerunLevel(level);
        if (!stream) {
            std::printf("%s: cannot be written\n", file.string().c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
