#pragma once
// One small logger for the whole program. Lines go to stderr; tests install a capture to read
// them back line by line, since many features promise exact log texts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Silences or restores the stderr echo (headless runs keep stdout for their own lines).
void SetEcho(bool on);
}  // namespace Log

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line written while it lives; nests (the innermost capture sees the lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    LogCapture* outer_;
};

}  // namespace pf
