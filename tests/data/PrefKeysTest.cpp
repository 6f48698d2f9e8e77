// The store keys kept beside the record, with their types.
#include "DataTestUtil.h"

#include "data/PrefKeys.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace datatest {
namespace {

using Keys = Game;

// The key strings are what saved stores contain, so renaming one would orphan the value stored
// under it. The string can differ from the C++ name, as with CDPR_CCPA and its slash.
TEST_F(Keys, EachKeyKeepsItsNameAndType) {
    const IntPref ints[] = {PrefKeys::PRF_LoadTime_End, PrefKeys::FirstGame, PrefKeys::NoAds,
                            PrefKeys::timeInstall,      PrefKeys::timeLastOpen, PrefKeys::dayLastOpen,
                            PrefKeys::daysPlayed,       PrefKeys::CDPR_CCPA,  PrefKeys::IsCalifornia,
                            PrefKeys::PRF_FirstUnlockBall, PrefKeys::PRF_UL_mini, PrefKeys::PRF_1, PrefKeys::PRF_2};
    const char* names[] = {"PRF_LoadTime_End", "FirstGame",   "NoAds",        "timeInstall", "timeLastOpen",
                           "dayLastOpen",      "daysPlayed",  "CDPR/CCPA",    "IsCalifornia", "PRF_FirstUnlockBall",
                           "PRF_UL_mini",      "PRF_1",       "PRF_2"};
    for (size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_STREQ(ints[i].key, names[i]);
        EXPECT_FALSE(ints[i].Has());
        // Each key gets a different number, so two settings sharing one key would show up.
        ints[i].Set(int(i) + 1);
        EXPECT_EQ(Store().GetInt(names[i]), int(i) + 1);
    }
    PrefKeys::PRF_LoadTime_Start.Set(42.f);
    EXPECT_FLOAT_EQ(Store().GetFloat("PRF_LoadTime_Start"), 42.f);
    PrefKeys::Data.Set("{}");
    EXPECT_EQ(Store().GetString("Data"), "{}");
    Store().Save();
    Reopen();
    // CDPR_CCPA is at index 7 and was given 7 + 1 = 8; reading it after the reopen proves it
    // reached the file.
    EXPECT_EQ(PrefKeys::CDPR_CCPA.Get(), 8);
    EXPECT_TRUE(PrefKeys::PRF_LoadTime_Start.Has());
}

// Runs without the fixture, so no store is open: Get returns the caller's fallback, Set is
// dropped, and the log names the key.
TEST(KeysWithoutStore, ReadFallbacksAndSayWhy) {
    pf::LogCapture log;
    EXPECT_EQ(PrefKeys::NoAds.Get(7), 7);
    PrefKeys::NoAds.Set(1);
    EXPECT_FALSE(PrefKeys::NoAds.Has());
    EXPECT_TRUE(log.Contains("settings store not open; key \"NoAds\""));
}

}  // namespace
}  // namespace datatest
