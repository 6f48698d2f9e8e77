/*
 * Appends lines to a file that Append opens and closes each time, and has Rotate shift it to
 * numbered copies before a line would pass the size limit.
 */
#include "platform/services/EventFile.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pf {

namespace fs = std::filesystem;

EventFile::EventFile(std::string path, std::uint64_t maxBytes, int keptFiles)
    : path_(std::move(path)), maxBytes_(maxBytes), keptFiles_(keptFiles < 1 ? 1 : keptFiles) {}

void EventFile::Rotate() {
    std::error_code ec;
    // Oldest first, or each rename would overwrite the next copy: with three kept, .2 becomes .3,
    // .1 becomes .2, then the file itself becomes .1.
    for (int i = keptFiles_; i >= 1; --i) {
        const std::string from = i == 1 ? path_ : path_ + "." + std::to_string(i - 1);
        const std::string to = path_ + "." + std::to_string(i);
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
}

bool EventFile::Append(const std::string& line) {
    if (path_.empty()) return false;
    std::error_code ec;
    const std::uint64_t size = fs::exists(path_, ec) ? fs::file_size(path_, ec) : 0;
    // The 1 is the newline. With a limit of 100 and 90 bytes written, a 9-byte line still fits and
    // a 10-byte line rotates. An empty file is not rotated, and a limit of 0 means no limit.
    if (!ec && maxBytes_ > 0 && size > 0 && size + line.size() + 1 > maxBytes_) Rotate();

    bool ok = false;
    if (std::FILE* f = std::fopen(path_.c_str(), "ab")) {
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
        // fclose stands first so that it runs even after a failed write; buffered data may fail
        // only here.
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok && !failing_) Log::Warning("events: cannot write " + fs::path(path_).filename().string() + "; events are dropped");
    if (ok && failing_) Log::Info("events: writing " + fs::path(path_).filename().string() + " again");
    failing_ = !ok;
    return ok;
}

}  // namespace pf
