/*
 * Settles on the folder a run keeps its data in; the path stays empty when that fails, and Ok()
 * reports just that.
 */
#include "app/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

DataFolder::DataFolder(const std::string& path, bool temporary) : temporary_(temporary) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (temporary) {
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string.
        std::string pattern = (fs::temp_directory_path(ec) / "numroll-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
        else std::fprintf(stderr, "numroll: cannot create a temporary data folder\n");
        return;
    }
    fs::create_directories(path, ec);
    // This test decides, so a folder that already exists is accepted too.
    if (!fs::is_directory(path, ec)) {
        std::fprintf(stderr, "numroll: data folder '%s' cannot be created\n", path.c_str());
        return;
    }
    path_ = path;
}

DataFolder::~DataFolder() {
    if (temporary_ && !path_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}

}  // namespace app
