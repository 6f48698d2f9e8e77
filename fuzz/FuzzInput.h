#pragma once
// What the content fuzz targets share: the shipped file they start from, and the input's shape.
// The first byte picks the shape: the raw bytes as the file's text, or the bytes spliced into the
// shipped file (a stretch of it replaced, where and how long chosen by the next bytes) so the
// fuzzer starts deep inside the format instead of at its first brace.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

[[noreturn]] inline void Broken(const char* target, const char* what) {
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

// A file of the source tree (NUMROLL_SOURCE_DIR is set by the build), read once.
inline std::string SourceFile(const char* relative) {
    std::ifstream in(std::string(NUMROLL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) Broken("fuzz", "a shipped file to start from is missing");
    return text;
}

inline std::string Shape(const uint8_t* data, size_t size, const std::string& valid) {
    if (size == 0) return {};
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((mode & 1) == 0) return bytes;
    if (bytes.size() < 3) return valid;
    const size_t at = (size_t(uint8_t(bytes[0])) << 8 | uint8_t(bytes[1])) % (valid.size() + 1);
    const size_t cut = size_t(uint8_t(bytes[2])) % 32;
    std::string text = valid;
    text.replace(at, std::min(cut, text.size() - at), bytes.substr(3));
    return text;
}

// A message is one line that names the file it came from.
inline void CheckMessage(const char* target, const std::string& error, const std::string& file) {
    if (error.empty()) Broken(target, "a failed read without a message");
    if (error.find('\n') != std::string::npos) Broken(target, "a message spans more than one line");
    if (error.find(file) == std::string::npos) Broken(target, "a message does not name the file");
}

}  // namespace fuzz
