// numroll: the game. Flags choose the backend (window or headless) and the run's set-up.
#include "app/Flags.h"
#include "app/Run.h"

#include "platform/core/Random.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseFlags(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "numroll: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::printf("%s", app::Usage().c_str());
        return 0;
    }
    if (o.version) {
        std::printf("numroll %s\n", NUMROLL_VERSION);
        return 0;
    }
    pf::Random::Seed(o.seed ? *o.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    if (o.headless) return app::RunHeadless(o);
    return app::RunWindow(o);
}
