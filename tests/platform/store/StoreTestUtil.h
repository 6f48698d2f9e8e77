#pragma once
// Temporary folders and raw file helpers for the store tests (never the user's own folders).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace pf::test {

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/numroll-store-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) throw std::runtime_error("mkdtemp failed");
        path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Names in the folder that start with prefix, sorted.
    std::vector<std::string> Names(const std::string& prefix = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A JSON-looking text of about `size` bytes whose every byte depends on seed, so a torn or mixed
// copy never equals the original of another seed.
inline std::string BigJson(int seed, size_t size) {
    std::string text = "{\"seq\":" + std::to_string(seed) + ",\"levels\":[";
    unsigned x = unsigned(seed) * 2654435761u + 1u;
    while (text.size() + 16 < size) {
        x = x * 1664525u + 1013904223u;
        text += std::to_string(x >> 8) + ",";
    }
    text += "0],\"end\":" + std::to_string(seed) + "}";
    return text;
}

}  // namespace pf::test
