#pragma once
// Every key the game keeps in the settings store, with its type. Reads and writes go to the
// current store (Prefs); with none open a read gives the fallback and a write is dropped, both
// logged.
#include <cstdint>
#include <string>

struct IntPref {
    const char* key;
    std::int32_t Get(std::int32_t fallback = 0) const;
    void Set(std::int32_t value) const;
    bool Has() const;
};

struct FloatPref {
    const char* key;
    float Get(float fallback = 0.f) const;
    void Set(float value) const;
    bool Has() const;
};

struct StringPref {
    const char* key;
    std::string Get(const std::string& fallback = "") const;
    void Set(const std::string& value) const;
    bool Has() const;
};

namespace PrefKeys {
// The saved record as JSON text.
inline constexpr StringPref Data{"Data"};
// A stored record that could not be read, kept aside (then "DataUnreadable2"...; see DataConvert).
inline constexpr StringPref DataUnreadable{"DataUnreadable"};
// Seconds field of the clock at the first boot.
inline constexpr FloatPref PRF_LoadTime_Start{"PRF_LoadTime_Start"};
// 0 once the end-of-loading event was sent.
inline constexpr IntPref PRF_LoadTime_End{"PRF_LoadTime_End"};
// 1 after the first start; chooses which app-open flag applies.
inline constexpr IntPref FirstGame{"FirstGame"};
// Ad-free flag, 0 or 1.
inline constexpr IntPref NoAds{"NoAds"};
// Clock seconds at the first start.
inline constexpr IntPref timeInstall{"timeInstall"};
// Clock seconds stored at the first start.
inline constexpr IntPref timeLastOpen{"timeLastOpen"};
// Day number stored at the first start.
inline constexpr IntPref dayLastOpen{"dayLastOpen"};
// Start counter for days after the stored day.
inline constexpr IntPref daysPlayed{"daysPlayed"};
// The answer on the region consent screen, 0 or 1.
inline constexpr IntPref CDPR_CCPA{"CDPR/CCPA"};
// Result of the region check, 0 or 1.
inline constexpr IntPref IsCalifornia{"IsCalifornia"};
// 1 once the first-ball-unlock hint was shown.
inline constexpr IntPref PRF_FirstUnlockBall{"PRF_FirstUnlockBall"};
// 1 once the mini-game unlock screen was shown.
inline constexpr IntPref PRF_UL_mini{"PRF_UL_mini"};
// 1 once Towerun / Snowbrawl was opened from the mini-game select screen.
inline constexpr IntPref PRF_1{"PRF_1"};
inline constexpr IntPref PRF_2{"PRF_2"};
}  // namespace PrefKeys
