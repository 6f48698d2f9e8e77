// toweruncheck: validates every Towerun level of a folder (content/levels/towerun).
//
//   toweruncheck DIR
//
// Prints one line per problem (file: field: what is wrong) and a summary; exits 1 on any problem.
#include "towerun/levels/TowerunLevelFile.h"
#include "towerun/levels/TowerunLevelValidator.h"
#include "towerun/levels/TowerunRoute.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fputs("usage: toweruncheck DIR\n", argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    const TowerunLevelList list = LoadTowerunLevelList(argv[1]);
    if (!list.Ok()) {
        std::printf("%s\n", list.error.c_str());
        return 1;
    }
    if (list.levels.empty()) {
        std::printf("%s: expected Towerun levels (*.json), found none\n", argv[1]);
        return 1;
    }
    int bad = 0;
    for (size_t i = 0; i < list.levels.size(); ++i) {
        const std::vector<std::string> problems = ValidateTowerunLevel(list.levels[i]);
        for (const std::string& p : problems) std::printf("%s: %s\n", list.files[i].string().c_str(), p.c_str());
        if (!problems.empty()) ++bad;
        else
            std::printf("%s: ok (%s; best way through ends with %d balls)\n", list.files[i].filename().string().c_str(),
                        list.levels[i].teaches.c_str(), TowerunRouting::Solve(list.levels[i]).finalStack);
    }
    std::printf("%zu levels, %d with problems\n", list.levels.size(), bad);
    return bad == 0 ? 0 : 1;
}
