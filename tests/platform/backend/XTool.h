#pragma once
// Test support: xdotool, which sends synthetic input to windows of the test's X server.
#include "tests/common/XServer.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testing_x {

class XTool {
public:
    static bool Available() { return OnPath("xdotool"); }
    static bool Run(const std::vector<std::string>& args, std::string* out = nullptr) {
        std::string cmd = "xdotool";
        for (const std::string& a : args) cmd += " " + a;
        FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
        if (!p) return false;
        char buf[256];
        std::string text;
        while (fgets(buf, sizeof buf, p)) text += buf;
        const int rc = pclose(p);
        if (out) *out = text;
        return rc == 0;
    }
    // The id of the game's window, once it is mapped (empty when it never shows).
    static std::string FindWindow(const std::string& title = "^Numroll$") {
        std::string ids;
        for (int tries = 0; tries < 50 && ids.empty(); ++tries) {
            Run({"search", "--name", title}, &ids);
            if (ids.empty()) usleep(100000);
        }
        return ids.substr(0, ids.find('\n'));
    }
    // A left click at window pixel (x, y), y from the top.
    static bool Click(const std::string& window, int x, int y) {
        return Run({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
    }
};

}  // namespace testing_x

// Skips the test (one line) when xdotool is missing, or fails it under CI=true.
#define REQUIRE_XDOTOOL()                                                                              \
    do {                                                                                               \
        if (!::testing_x::XTool::Available()) {                                                        \
            if (::testing_x::MustRun()) FAIL() << "xdotool is not installed";                          \
            GTEST_SKIP() << "xdotool is not installed; skipping the synthetic input test";             \
        }                                                                                              \
    } while (0)
