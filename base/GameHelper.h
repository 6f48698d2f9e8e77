#pragma once
// Clock helpers for the install, last-open and day counters. Both count on the local clock, not
// UTC, so a day starts at local midnight.
#include <cstdint>
#include <ctime>
#include <functional>

class GameHelper {
public:
    GameHelper() = delete;

    // Whole seconds from 1970-01-01 00:00 to the current local clock time.
    static std::int64_t CurrentTimeInSecond();
    // CurrentTimeInSecond / 86400.
    static int GetDayNow();
    // The seconds field (0 to 59) of the current clock time: the loading markers keep only that.
    static int CurrentSecondField();

    // Where the clock time comes from: the system clock unless set (recordings log each reading,
    // replays give the logged ones back). An empty function restores the system clock.
    static void SetClock(std::function<std::time_t()> clock);

    // The same for a given instant (tests, replays).
    static std::int64_t LocalSecondsAt(std::time_t utcSeconds);
    static int DayOf(std::int64_t localSeconds);
};
