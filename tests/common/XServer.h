#pragma once
// Test support: an Xvfb server started by the test process itself on a free display (chosen by
// Xvfb through -displayfd), with Mesa's software renderer selected. DISPLAY is set for this
// process and the programs it starts. One per process; stopped at exit.
#include <string>

namespace testing_x {

class XServer {
public:
    static XServer& Shared();
    bool Running() const { return pid_ > 0; }
    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }
    ~XServer();

private:
    XServer();
    int pid_ = -1;
    std::string display_;
    std::string error_;
};

// True when the run must not skip (CI=true): missing tools are failures there.
bool MustRun();
// Whether an executable is on PATH.
bool OnPath(const std::string& program);
// ASAN_OPTIONS for a window program a test starts: the test's own options with leak checks off.
// Mesa's driver is unloaded when the window closes and leaves allocations the leak checker, with
// the driver's memory gone, reports as the program's (as in tests/platform/backend/Sanitizers.cpp).
std::string WindowAsanOptions();

}  // namespace testing_x

// Skips the test (one line) when Xvfb could not start, or fails it under CI=true.
#define REQUIRE_XSERVER()                                                                              \
    do {                                                                                               \
        auto& x_ = ::testing_x::XServer::Shared();                                                     \
        if (!x_.Running()) {                                                                           \
            if (::testing_x::MustRun()) FAIL() << "Xvfb cannot start: " << x_.Error();                 \
            GTEST_SKIP() << "Xvfb cannot start (" << x_.Error() << "); skipping the window test";      \
        }                                                                                              \
    } while (0)
