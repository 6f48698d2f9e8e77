#pragma once
// An append-only file of JSON lines in the data folder, bounded in size: when a line would take
// the file past its limit, the file becomes "<name>.1" (the older ".1" becomes ".2", and so on up
// to the kept count) and a new one starts. A file that cannot be written (folder gone, disk full,
// read-only) drops the line and logs once; the game goes on.
#include <cstdint>
#include <string>

namespace pf {

class EventFile {
public:
    EventFile() = default;
    EventFile(std::string path, std::uint64_t maxBytes, int keptFiles);

    // Appends one line (a newline is added). False when it could not be written.
    bool Append(const std::string& line);
    const std::string& Path() const { return path_; }
    bool Failing() const { return failing_; }
    std::uint64_t MaxBytes() const { return maxBytes_; }

private:
    void Rotate();

    std::string path_;
    std::uint64_t maxBytes_ = 0;
    int keptFiles_ = 1;
    bool failing_ = false;  // the last write failed; logged once until a write succeeds
};

}  // namespace pf
