// The screens' ad calls: without the services every flow still ends (a rewarded request fails
// once, an interstitial finishes at once) and the remote values keep the facade's start values;
// with them the facade's values are read, and end-of-level interstitials pass the level gate.
#include "tests/monetization/MonetizationFixture.h"

#include "data/DataManager.h"
#include "monetization/AdCalls.h"

#include <cstdint>

namespace montest {
namespace {

class AdCallsTest : public Services {};

TEST_F(AdCallsTest, WithoutTheServicesEveryRequestEndsAndTheStartValuesHold) {
    int watched = 0, failed = 0, finished = 0;
    AdCalls::ShowRewardedAd("Claim more money endgame", [&] { ++watched; }, [&] { ++failed; });
    AdCalls::ShowInterstitial("End game ", [&] { ++finished; });
    AdCalls::ReShowBanner();  // nothing to show it on: no harm done
    EXPECT_EQ(watched, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(AdCalls::RandomCost(), 500);
    EXPECT_EQ(AdCalls::BallUnlockGap(), 3);
    EXPECT_TRUE(AdCalls::IsShowAdsInLv1_2());
    EXPECT_FALSE(AdCalls::InterBallExit());
    EXPECT_FALSE(AdCalls::InterAlphabetExit());
    EXPECT_FALSE(AdCalls::CheckShowAds());  // no record: level 0
}

TEST_F(AdCallsTest, TheFacadesRemoteValuesAreRead) {
    Start();
    Ads().Random_Cost = 750;
    Ads().Base_Ball_Addiction_Unlock_Gap = (std::int64_t(1) << 32) + 5;  // read as a 32-bit integer
    Ads().Inter_Alphabet_exit = true;
    EXPECT_EQ(AdCalls::RandomCost(), 750);
    EXPECT_EQ(AdCalls::BallUnlockGap(), 5);
    EXPECT_TRUE(AdCalls::InterAlphabetExit());
    EXPECT_FALSE(AdCalls::InterBallExit());
}

TEST_F(AdCallsTest, EndOfLevelInterstitialsSkipLevelZeroAndLevelOneUnlessAllowed) {
    Start();
    DataManager* data = nullptr;
    {
        pf::BuildScope scope;
        data = pf::GameObject::Create("DataManager")->AddComponent<DataManager>();
    }
    struct Case {
        int level;
        bool allowLevelOne, shown;
    } const cases[] = {{0, true, false}, {1, true, true}, {1, false, false}, {2, false, true}, {9, false, true}};
    for (const Case& c : cases) {
        data->gameData.level = c.level;
        Ads().isShowAdsInLv1_2 = c.allowLevelOne;
        EXPECT_EQ(AdCalls::CheckShowAds(), c.shown) << c.level << " " << c.allowLevelOne;
    }
}

}  // namespace
}  // namespace montest
