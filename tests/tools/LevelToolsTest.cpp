// The level tools as a developer runs them: exit codes, one line per problem, the same output
// for the same seed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Runs levelgen and levelcheck as separate processes and judges them by exit code, printed text
// and written files. Execute turns a command into a ToolRun, and Scratch gives a test a folder
// that goes away with it. Several tests let levelgen write maps, then hand the same folder or file
// to levelcheck, so the generator's exit code is asserted first.
struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun Execute(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    // Without a pipe the status stays -1, which differs from the codes 0, 1 and 2 that the tests
    // expect.
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), got);
    const int raw = pclose(pipe);
    // The wait status has to be unpacked to get the exit code; a process killed by a signal is
    // reported as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string Tool(const char* name) { return std::string(NUMROLL_BINARY_DIR) + "/" + name; }

// Reads bytes unchanged, so two files compare exactly. A file that cannot be opened reads as an
// empty string, so a comparison of two missing files would succeed.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder with a random name that exists as long as the object does. Two draws from the random
// device make a clash between parallel runs unlikely.
class Scratch {
public:
    Scratch() {
        std::random_device device;
        path_ = fs::temp_directory_path() / ("numroll-tools-" + std::to_string(device()) + std::to_string(device()));
        fs::create_directories(path_);
    }
    ~Scratch() {
        // The error_code form of remove_all reports failure without throwing a filesystem error,
        // which matters because an exception leaving a destructor ends the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Counts line ends, so a last line without one is not counted.
size_t CountLines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

TEST(Levelcheck, PassesTheShippedMaps) {
    const ToolRun run = Execute(Tool("levelcheck") + " " + NUMROLL_SOURCE_DIR + "/content/levels/main");
    EXPECT_EQ(run.status, 0) << run.output;
    // The number of maps is part of the expected text, so adding or removing a main map means
    // changing it here.
    EXPECT_NE(run.output.find("levelcheck: 30 maps, 0 problems"), std::string::npos) << run.output;
}

TEST(Levelcheck, PrintsOneLinePerProblemAndFails) {
    Scratch dir;
    // Twelve maps are enough for levelgen to exit with 0; with eleven it exits with 1, as the next
    // test shows.
    ASSERT_EQ(Execute(Tool("levelgen") + " --out " + dir.Path().string() + " --count 12").status, 0);
    // Break two maps: one unreadable, one with a piece off the road.
    std::ofstream(dir.Path() / "map_003.json") << "{\"endType\": 9}";
    // The map is read and parsed in full before the stream below truncates the same file.
    nlohmann::json map = nlohmann::json::parse(Read(dir.Path() / "map_005.json"));
    map["mapObjectDatas"][0]["position"][0] = 40.0;
    std::ofstream(dir.Path() / "map_005.json", std::ios::trunc) << map.dump();

    const ToolRun run = Execute(Tool("levelcheck") + " " + dir.Path().string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find((dir.Path() / "map_003.json").string() + ": endType: expected one of the EndLevelType values"),
              std::string::npos)
        << run.output;
    // The message names the file and then the piece by its index, which is 0 because the first
    // piece was moved.
    EXPECT_NE(run.output.find((dir.Path() / "map_005.json").string() + ": mapObjectDatas[0]: "), std::string::npos) << run.output;
    // The total still counts the two broken maps.
    EXPECT_NE(run.output.find("levelcheck: 12 maps, "), std::string::npos) << run.output;
}

TEST(Levelcheck, RefusesAListTooShortForTheRandomMapChoice) {
    Scratch dir;
    ASSERT_EQ(Execute(Tool("levelgen") + " --out " + dir.Path().string() + " --count 11").status, 1)
        << "levelgen itself warns about a list this short";
    const ToolRun run = Execute(Tool("levelcheck") + " " + dir.Path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(dir.Path().string() + ": (list): only 11 maps"), std::string::npos) << run.output;
    // Maps are numbered from 0, so a list of eleven ends at map 10.
    EXPECT_NE(run.output.find("after map 10 the random next-map choice has no candidate"), std::string::npos) << run.output;
}

TEST(Levelgen, SameSeedSameFilesOtherSeedOtherFiles) {
    Scratch a, b, c;
    // Three maps are too few for a level list (exit 1), but they are written.
    ASSERT_EQ(Execute(Tool("levelgen") + " --out " + a.Path().string() + " --count 3 --seed 5").status, 1);
    ASSERT_EQ(Execute(Tool("levelgen") + " --out " + b.Path().string() + " --count 3 --seed 5").status, 1);
    ASSERT_EQ(Execute(Tool("levelgen") + " --out " + c.Path().string() + " --count 3 --seed 6").status, 1);
    for (const char* name : {"map_000.json", "map_001.json", "map_002.json"}) {
        EXPECT_EQ(Read(a.Path() / name), Read(b.Path() / name)) << name;
        EXPECT_NE(Read(a.Path() / name), Read(c.Path() / name)) << name;
        // Two missing files would both read as empty and pass the equality check, so the content
        // is checked too.
        EXPECT_FALSE(Read(a.Path() / name).empty()) << name;
    }
}

TEST(Levelgen, WritesOneMapWithOverrides) {
    Scratch dir;
    const fs::path file = dir.Path() / "one.json";
    // With --map and --file a single map is written to the named file. The overrides show up in
    // its JSON: --ending KickBall as endType 2 and --road as isBeizerPath false.
    const ToolRun run = Execute(Tool("levelgen") + " --map 4 --road --ending KickBall --file " + file.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string text = Read(file);
    EXPECT_NE(text.find("\"endType\": 2"), std::string::npos);
    EXPECT_NE(text.find("\"isBeizerPath\": false"), std::string::npos);
    // A single file passes on its own; the minimum length that fails a folder of eleven maps is
    // not applied to it.
    EXPECT_EQ(Execute(Tool("levelcheck") + " " + file.string()).status, 0);
}

TEST(LevelTools, BadArgumentsPrintUsageAndExitTwo) {
    // The cases are a missing value, a value that is no number, an unknown ending, no arguments at
    // all and an unknown option for each tool.
    for (const std::string& args : {std::string("levelgen --count"), std::string("levelgen --out x --count zero"),
                                    std::string("levelgen --ending Sideways --map 1 --file x"), std::string("levelgen"),
                                    std::string("levelgen --frobnicate"), std::string("levelcheck --frobnicate")}) {
        const ToolRun run = Execute(std::string(NUMROLL_BINARY_DIR) + "/" + args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << args << "\n" << run.output;
        // The error and the usage text together stay within four lines.
        EXPECT_LE(CountLines(run.output), 4u) << args << "\n" << run.output;
    }
}

}  // namespace
