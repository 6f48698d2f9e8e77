#pragma once
// Test support: runs a program with its stderr captured line by line (stdout is discarded).
#include <string>
#include <utility>
#include <vector>

namespace testing_x {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // `unset` names environment variables the child must not see; `set` gives it others.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& unset = {},
               const std::vector<std::pair<std::string, std::string>>& set = {});
    // Reads output until a line containing `needle` arrives (true) or `seconds` pass.
    bool WaitForLine(const std::string& needle, double seconds, std::string* line = nullptr);
    // Exit code, or -1 after `seconds` (the child is killed then).
    int Wait(double seconds);
    void Signal(int signal);
    const std::vector<std::string>& Lines() const { return lines_; }
    std::string Output() const;   // every line so far, for failure messages

private:
    bool ReadSome(int timeoutMs);  // false at end of output
    int pid_ = -1;
    int fd_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t scanned_ = 0;
    int exitCode_ = -1;
};

}  // namespace testing_x
