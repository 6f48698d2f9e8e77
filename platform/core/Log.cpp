/*
 * Sends each line either to the innermost capture or, if there is none and echo is on, to stderr.
 * Captures form a stack linked through outer_, so they must be destroyed in the reverse order of
 * their creation.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace pf {
namespace {
LogCapture* g_capture = nullptr;
bool g_echo = true;

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(text)});
        return;
    }
    // The explicit length is needed because a string_view need not end in a null character.
    if (g_echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetEcho(bool on) { g_echo = on; }

LogCapture::LogCapture() : outer_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = outer_; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts matching lines, not occurrences: a line "aa" adds one for "a".
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const LogLine& line : lines_)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace pf
