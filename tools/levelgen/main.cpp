// levelgen: writes main-mode level maps generated from seeds.
//
//   levelgen --out DIR [--count N] [--seed S] [--first I]
//       maps I .. I+N-1 as DIR/map_NNN.json (defaults: 30 maps from 0, the shipped seed)
//   levelgen --map I --file FILE [--seed S] [--bezier | --road] [--ending NAME]
//       one map, with its track kind or ending kind overridden
//
// Every map is validated before it is written; a map with problems is not written.
#include "runner/maps/MapGenerator.h"
#include "runner/maps/MapLoader.h"
#include "runner/maps/MapValidator.h"
#include "runner/maps/MapWriter.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: levelgen --out DIR [--count N] [--seed S] [--first I]\n"
    "       levelgen --map I --file FILE [--seed S] [--bezier | --road] [--ending Original|EnemyBall|KickBall]\n";

// Returns 2 so that main can print the error and leave in one statement. The exit status then
// separates a bad command line (2) from a map that could not be generated or written (1).
int Usage(const std::string& error) {
    std::fprintf(stderr, "levelgen: %s\n%s", error.c_str(), kUsage);
    return 2;
}

// Succeeds only when the whole text is one number of T's type. from_chars stops at the first
// character it can't use, so "12x" parses 12 but leaves end short of the text's end and fails.
// Empty text, a leading plus sign, a value too large for T, and a minus sign for the unsigned seed
// fail too.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Generates, validates and saves one map, and returns true only when the file was saved. Both
// modes of main go through here, so neither can skip validation.
bool WriteOne(const MapGenSettings& settings, const std::filesystem::path& file) {
    const MapRecord map = GenerateMap(settings);
    const std::vector<MapProblem> problems = ValidateMap(map);
    for (const MapProblem& p : problems)
        std::printf("%s: %s: %s\n", file.string().c_str(), p.field.c_str(), p.message.c_str());
    // Leaves only after the loop has printed every problem, and before SaveMapFile, so a rejected
    // map does not touch a file already at that path.
    if (!problems.empty()) return false;
    std::string error;
    if (!SaveMapFile(file, map, &error)) {
        std::printf("%s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Optionals keep "not given" apart from any real value. The mode checks after the loop depend
    // on that, and an empty bezier or ending is passed on as no override.
    std::optional<std::filesystem::path> out, file;
    std::optional<int> single;
    int count = kShippedMapCount, first = 0;
    std::uint64_t seed = kShippedMapSeed;
    std::optional<bool> bezier;
    std::optional<EndLevelType> ending;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the word after the option and moves i past it, so the loop does not read the value
        // as an option of its own. It returns false when the option is the last word.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--out") {
            if (!value(v)) return Usage("--out needs a folder");
            out = std::filesystem::path(v);
        } else if (arg == "--file") {
            if (!value(v)) return Usage("--file needs a file name");
            file = std::filesystem::path(v);
        } else if (arg == "--count") {
            if (!value(v) || !ParseNumber(v, count) || count < 1) return Usage("--count needs a number of maps (1 or more)");
        } else if (arg == "--first") {
            if (!value(v) || !ParseNumber(v, first) || first < 0) return Usage("--first needs a map index (0 or more)");
        } else if (arg == "--map") {
            int index = 0;
            if (!value(v) || !ParseNumber(v, index) || index < 0) return Usage("--map needs a map index (0 or more)");
            single = index;
        } else if (arg == "--seed") {
            if (!value(v) || !ParseNumber(v, seed)) return Usage("--seed needs a whole number");
        } else if (arg == "--bezier") {
            bezier = true;
        } else if (arg == "--road") {
            bezier = false;
        } else if (arg == "--ending") {
            // Assigns and tests in one step: a name that ParseEnum does not know leaves ending
            // empty, which ends the run with the usage text.
            if (!value(v) || !(ending = ParseEnum<EndLevelType>(v))) return Usage("--ending needs Original, EnemyBall or KickBall");
        } else {
            return Usage("unknown argument '" + std::string(arg) + "'");
        }
    }

    if (single) {
        if (!file || out) return Usage("--map writes one map: give --file and no --out");
        // The map's own seed comes from the base seed and the index, as in the folder loop below.
        // With the same --seed and no overrides, --map 7 therefore passes the same settings as
        // index 7 of a folder run.
        MapGenSettings settings{MapSeed(seed, *single), *single, bezier, ending};
        return WriteOne(settings, *file) ? 0 : 1;
    }
    if (!out || file) return Usage("give --out DIR (or --map I --file FILE)");
    if (bezier || ending) return Usage("--bezier, --road and --ending apply to a single --map");

    std::error_code ec;
    // A folder that already exists is no error, so a later run can add maps to it.
    std::filesystem::create_directories(*out, ec);
    if (ec) {
        std::printf("%s: could not be created (%s)\n", out->string().c_str(), ec.message().c_str());
        return 1;
    }
    bool ok = true;
    for (int index = first; index < first + count; ++index) {
        char name[32];
        // Pads to three digits: index 7 gives map_007.json.
        std::snprintf(name, sizeof(name), "map_%03d.json", index);
        // WriteOne stands left of && so that it still runs after an earlier failure. With the
        // operands swapped, the first bad map would stop all later ones from being written.
        ok = WriteOne({MapSeed(seed, index), index, std::nullopt, std::nullopt}, *out / name) && ok;
    }
    // Counts what the folder holds now, including maps from earlier runs, because the list rules
    // apply to the whole set. With 30 maps present, --first 30 --count 10 checks a list of 40.
    const int inFolder = int(ListMapFiles(*out).size());
    for (const MapProblem& p : ValidateMapList(inFolder))
        std::printf("%s: %s: %s\n", out->string().c_str(), p.field.c_str(), p.message.c_str());
    std::printf("levelgen: wrote %d maps to %s (%d in the folder)\n", count, out->string().c_str(), inFolder);
    return ok && ValidateMapList(inFolder).empty() ? 0 : 1;
}
