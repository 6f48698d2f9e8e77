#pragma once
// The folder of the player's files: the one given, or a fresh temporary one removed at exit.
#include <string>

namespace app {

class DataFolder {
public:
    DataFolder(const std::string& path, bool temporary);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    bool Ok() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool temporary_;
};

}  // namespace app
