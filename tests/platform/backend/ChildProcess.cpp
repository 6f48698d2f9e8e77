/*
 * Runs a program as a child process and collects what it writes to standard error, split into
 * lines. Start forks and keeps the read end of a pipe, and ReadSome is the one place that reads
 * it. WaitForLine and Wait both call it in a loop until their deadline, so output gathers only
 * while one of them runs.
 */
#include "tests/platform/backend/ChildProcess.h"

#include "tests/common/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace testing_x {
namespace {
// A steady clock, so setting the system time cannot move a deadline.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Collects the killed child, which would otherwise stay behind as a zombie.
        waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& unset,
                         const std::vector<std::pair<std::string, std::string>>& set) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(fds[1], 2);
        for (const std::string& name : unset) unsetenv(name.c_str());
        for (const auto& [name, value] : set) setenv(name.c_str(), value.c_str(), 1);
        setenv("ASAN_OPTIONS", WindowAsanOptions().c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only if execv fails. _exit skips the exit handlers copied from the parent.
        _exit(127);
    }
    // While the parent held this end open, its reads would never see the end of the output.
    close(fds[1]);
    pid_ = pid;
    fd_ = fds[0];
    return true;
}

// False means that the pipe has ended; a timeout without data returns true.
bool ChildProcess::ReadSome(int timeoutMs) {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) {
        // Text after the last newline still counts as a line.
        if (!partial_.empty()) lines_.push_back(partial_);
        partial_.clear();
        close(fd_);
        fd_ = -1;
        return false;
    }
    partial_.append(buf, size_t(n));
    size_t nl;
    while ((nl = partial_.find('\n')) != std::string::npos) {
        lines_.push_back(partial_.substr(0, nl));
        partial_.erase(0, nl + 1);
    }
    return true;
}

bool ChildProcess::WaitForLine(const std::string& needle, double seconds, std::string* line) {
    const double end = Now() + seconds;
    for (;;) {
        // The position outlives the call, so the next wait continues behind the last match.
        for (; scanned_ < lines_.size(); ++scanned_)
            if (lines_[scanned_].find(needle) != std::string::npos) {
                if (line) *line = lines_[scanned_];
                ++scanned_;
                return true;
            }
        if (Now() >= end) return false;
        if (!ReadSome(50) && fd_ < 0 && scanned_ >= lines_.size()) return false;
    }
}

int ChildProcess::Wait(double seconds) {
    if (pid_ <= 0) return exitCode_;
    const double end = Now() + seconds;
    for (;;) {
        ReadSome(20);
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // Limited to 1000 reads, as a grandchild may still hold the pipe open.
            for (int i = 0; i < 1000 && fd_ >= 0 && ReadSome(10);) ++i;  // the rest of the output
            pid_ = -1;
            // As in a shell, death by signal 9 gives 137.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode_;
        }
        if (Now() >= end) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
    }
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

std::string ChildProcess::Output() const {
    std::string out;
    for (const std::string& l : lines_) out += l + "\n";
    return out + partial_;
}

}  // namespace testing_x
