/*
 * Turns a UTC reading, from the replaceable clock or else the system one, into local seconds, and
 * those into a day number or a seconds field.
 */
#include "base/GameHelper.h"

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;
std::function<std::time_t()> g_clock;
std::time_t Now() { return g_clock ? g_clock() : std::time(nullptr); }
}  // namespace

void GameHelper::SetClock(std::function<std::time_t()> clock) { g_clock = std::move(clock); }

std::int64_t GameHelper::LocalSecondsAt(std::time_t utcSeconds) {
    std::tm local{};
    // When the local conversion fails, the UTC value is returned unshifted.
    if (!localtime_r(&utcSeconds, &local)) return std::int64_t(utcSeconds);
    // tm_gmtoff is the offset east of UTC at that instant, daylight saving included: at UTC+7,
    // 61200 becomes 86400, so DayOf gives 1.
    return std::int64_t(utcSeconds) + std::int64_t(local.tm_gmtoff);
}

// Integer division truncates towards zero, as the counters always have.
int GameHelper::DayOf(std::int64_t localSeconds) { return int(localSeconds / kSecondsPerDay); }

std::int64_t GameHelper::CurrentTimeInSecond() { return LocalSecondsAt(Now()); }

int GameHelper::GetDayNow() { return DayOf(CurrentTimeInSecond()); }

int GameHelper::CurrentSecondField() {
    std::tm local{};
    const std::time_t now = Now();
    return localtime_r(&now, &local) ? local.tm_sec : int(now % 60);
}
