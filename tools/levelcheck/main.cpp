// levelcheck: validates main-mode level maps and prints one line per problem.
//
//   levelcheck [DIR]        every map of DIR (default content/levels/main) and the list rules
//   levelcheck FILE...      the given map files only
//
// Exit status: 0 when every map passes, 1 on any problem, 2 on bad arguments.
#include "runner/maps/MapLoader.h"
#include "runner/maps/MapValidator.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::puts("usage: levelcheck [DIR | FILE...]   (default: content/levels/main)");
            return 0;
        }
        if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "levelcheck: unknown argument '%s'\nusage: levelcheck [DIR | FILE...]\n", arg.c_str());
            return 2;
        }
        args.emplace_back(arg);
    }
    if (args.empty()) args.emplace_back("content/levels/main");

    int problems = 0;
    auto report = [&](const std::string& where, const MapProblem& p) {
        std::printf("%s: %s: %s\n", where.c_str(), p.field.c_str(), p.message.c_str());
        ++problems;
    };

    std::vector<std::filesystem::path> files;
    const bool folder = args.size() == 1 && std::filesystem::is_directory(args[0]);
    if (folder) {
        std::string error;
        files = ListMapFiles(args[0], &error);
        if (!error.empty()) {
            std::printf("%s\n", error.c_str());
            return 1;
        }
    } else {
        files = args;
    }

    for (const auto& file : files) {
        const MapLoadResult loaded = LoadMapFile(file);
        if (!loaded.Ok()) {
            std::printf("%s\n", loaded.error.c_str());
            ++problems;
            continue;
        }
        for (const MapProblem& p : ValidateMap(loaded.map)) report(file.string(), p);
    }
    if (folder)
        for (const MapProblem& p : ValidateMapList(int(files.size()))) report(args[0].string(), p);

    std::printf("levelcheck: %zu maps, %d problem%s\n", files.size(), problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
}
