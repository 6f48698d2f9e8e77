// Fuzzes the Towerun level loader and the validator behind it. Whatever the bytes, reading gives a
// level or one message naming the field, never a crash; the validator (with the way through each
// level) copes with every level that reads; and a level that was read writes out and reads back
// to a level that writes the same. (Writing keeps only the fields a piece's type uses, so a level
// read with extra fields on a piece is not equal to what it writes, only equivalent.)
#include "FuzzInput.h"
#include "towerun/levels/TowerunLevelFile.h"
#include "towerun/levels/TowerunLevelValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kTarget = "fuzz_towerun_level";
    static const std::string valid = fuzz::SourceFile("content/levels/towerun/towerun_003.json");
    const std::string text = fuzz::Shape(data, size, valid);
    const TowerunLevelLoad read = ParseTowerunLevel(text, "level.json");
    if (!read.Ok()) {
        fuzz::CheckMessage(kTarget, read.error, "level.json");
        return 0;
    }
    for (const std::string& problem : ValidateTowerunLevel(read.level))
        if (problem.empty()) fuzz::Broken(kTarget, "an empty problem");
    const std::string written = WriteTowerunLevel(read.level);
    const TowerunLevelLoad again = ParseTowerunLevel(written, "written.json");
    if (!again.Ok()) fuzz::Broken(kTarget, "a written level does not read back");
    if (again.level.pieces.size() != read.level.pieces.size()) fuzz::Broken(kTarget, "a written level lost pieces");
    if (WriteTowerunLevel(again.level) != written) fuzz::Broken(kTarget, "writing is not stable");
    return 0;
}
