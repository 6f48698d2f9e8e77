// Fuzzes the level map loader and the validator behind it. Whatever the bytes, reading gives a map
// or one message naming the field, never a crash; the validator copes with every map that reads;
// and a map that was read writes out and reads back to the same map.
//
// The first byte picks the input's shape: the raw bytes as the file's text, or the bytes spliced
// into a shipped-like map (sub-roads, a start path, every list filled) so the fuzzer starts deep
// inside the format.
#include "runner/maps/MapGenerator.h"
#include "runner/maps/MapLoader.h"
#include "runner/maps/MapValidator.h"
#include "runner/maps/MapWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_map: %s\n", what);
    std::abort();
}

// A hopping map with a side road, and a physics one with a raised road: between them every list.
const std::string& Valid(bool second) {
    static const std::string hopping = MapToJson(GenerateMap({MapSeed(kShippedMapSeed, 13), 13, {}, {}}));
    static const std::string physics = MapToJson(GenerateMap({MapSeed(kShippedMapSeed, 19), 19, {}, {}}));
    return second ? physics : hopping;
}

std::string Shape(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((mode & 1) == 0) return bytes;
    const std::string& valid = Valid(mode & 2);
    if (bytes.size() < 3) return valid;
    // Splice: replace a stretch of the valid map, both chosen by the next bytes.
    const size_t at = (size_t(uint8_t(bytes[0])) << 8 | uint8_t(bytes[1])) * 4 % (valid.size() + 1);
    const size_t cut = size_t(uint8_t(bytes[2])) % 24;
    std::string text = valid;
    text.replace(at, std::min(cut, text.size() - at), bytes.substr(3));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = Shape(data, size);
    const MapLoadResult read = ParseMap(text, "map.json");
    if (!read.Ok()) {
        if (read.error.find('\n') != std::string::npos) Broken("a message spans more than one line");
        if (!(read.map == MapRecord{})) Broken("a failed read handed back part of a map");
        return 0;
    }
    for (const MapProblem& p : ValidateMap(read.map))
        if (p.field.empty() || p.message.empty()) Broken("a problem without its field or message");
    const std::string written = MapToJson(read.map);
    const MapLoadResult again = ParseMap(written, "written.json");
    if (!again.Ok()) Broken("a written map does not read back");
    if (!(again.map == read.map)) Broken("a written map reads back different");
    if (MapToJson(again.map) != written) Broken("writing is not stable");
    return 0;
}
