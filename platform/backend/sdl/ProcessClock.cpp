/*
 * Subtracts the start time the kernel records for this process from the time since boot; a value
 * that cannot be read gives -1.
 */
#include "platform/backend/sdl/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace pf {

double SecondsSinceProcessStart() {
#if defined(__linux__)
    std::ifstream file("/proc/self/stat");
    std::string stat;
    if (!std::getline(file, stat)) return -1.0;
    // Field 22 (starttime) follows the command name, which may hold spaces: count after the ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skips the ')' and a space, so reading begins at field 3; the loop drops fields 3 to 21.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22; ++i) fields >> field;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1.0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    // The start time counts from boot with suspended time included, and so does this clock.
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(startTicks) / double(ticksPerSecond);
#else
    return -1.0;
#endif
}

}  // namespace pf
