// The ad facade over the local ad network: interstitials with capping, rewarded videos and their
// one outcome, the ad-free flag, marketing mode, the touch block and the banner views.
#include "tests/monetization/MonetizationFixture.h"

#include "data/PrefKeys.h"
#include "platform/core/Log.h"
#include "shell/GameManager.h"

namespace montest {
namespace {

// Drives the ad facade against the local ad network and checks the callbacks, the mediation state
// and the recorded events. Most tests start the services, wait for ads to load, request one and
// run simulated time until it closes, fails or is refused. Whichever way a request ends, the
// caller must hear back exactly once, since the game continues from that callback. Settings that
// shape start-up, such as the fill rate or the ad-free flag, are set before Start; marketing mode
// is switched on afterwards.
class AdsFacade : public Services {};

TEST_F(AdsFacade, StartUpInitialisesMediationShowsTheBannerAndStoresTheCounters) {
    Start();
    EXPECT_TRUE(Ads().IsMediationInitialize);
    EXPECT_TRUE(Ads().canShowAds);
    EXPECT_TRUE(Mediation().isBannerShowing);
    EXPECT_TRUE(pf::AdOverlay::IsViewShown(Mediation().BannerUnit()));
    // Start-up may slow the game for consent, so normal speed must be back by the end of it.
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 1.f);
    EXPECT_TRUE(PrefKeys::timeInstall.Has());
    // The fallback differs from the expected value here and in the next check, so a counter that
    // was never stored would fail.
    EXPECT_EQ(PrefKeys::daysPlayed.Get(-1), 0);
    EXPECT_EQ(PrefKeys::FirstGame.Get(0), 1);
    EXPECT_EQ(Ads().Base_Ball_Addiction_Unlock_Gap, 3);
}

TEST_F(AdsFacade, InterstitialShowsThenCapsTheNextWithinFifteenSeconds) {
    Start();
    WaitForAds();
    int finished = 0;
    Ads().ShowInterstitial("End game ", [&] { ++finished; });
    EXPECT_TRUE(Mediation().showingVideoAds);
    // The callback waits for the page to close, not for the request.
    EXPECT_EQ(finished, 0);
    Run(0.2f);
    EXPECT_TRUE(pf::AdOverlay::IsFullScreenShown());
    Run(2.5f);  // the countdown ends and the page closes by itself
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Mediation().showingVideoAds);
    EXPECT_FALSE(pf::AdOverlay::IsFullScreenShown());

    // Long enough for the next ad to load, yet only about a second after the first one closed, so
    // the cap is the only thing that can hold it back.
    Run(1.f);  // reloaded, but capped
    ASSERT_TRUE(Mediation().IsLoadInterstitial());
    int second = 0;
    Ads().ShowInterstitial("Lose canvas", [&] { ++second; });
    // A capped request calls back before it returns, so the caller's flow is not held up.
    EXPECT_EQ(second, 1);  // at once
    EXPECT_FALSE(Mediation().showingVideoAds);
    Run(0.5f);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(finished, 1);

    const auto events = Events();
    // Two requests but one of each event: the capped one reports neither a click nor a show.
    EXPECT_EQ(CountIn(events, "ads_inter_click"), 1);
    EXPECT_EQ(CountIn(events, "ads_inter_show"), 1);
    EXPECT_EQ(CountIn(events, "ad_revenue_pain"), 1);
    EXPECT_EQ(CountIn(events, "ad_impression_vexo"), 1);
    for (const Event& e : events) {
        // The placement is passed on unchanged, including its trailing space.
        if (e.name == "ads_inter_show_placement") { EXPECT_EQ(e.params["placement"], "End game "); }
    }
    const auto attribution = Attribution();
    EXPECT_EQ(CountIn(attribution, "af_inters_ad_eligible"), 1);
    EXPECT_EQ(CountIn(attribution, "af_inters_displayed"), 1);
}

TEST_F(AdsFacade, InterstitialWithinFifteenSecondsOfARewardedVideoIsSkipped) {
    Start();
    WaitForAds();
    bool rewarded = false;
    Ads().ShowRewardedAd("Upgrade income", [&] { rewarded = true; });
    // Enough for the video to play out and close by itself with the reward granted.
    Run(3.5f);
    ASSERT_TRUE(rewarded);
    Run(1.f);
    int finished = 0;
    Ads().ShowInterstitial("End game ", [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Mediation().showingVideoAds);
    // At least 16 s have passed since the rewarded video closed, so the 15 s gap is over and the
    // interstitial may show.
    Run(15.f);
    Ads().ShowInterstitial("End game ", [&] { ++finished; });
    EXPECT_TRUE(Mediation().showingVideoAds);
}

TEST_F(AdsFacade, RewardedVideoWatchedToTheEndGrantsOnlyTheReward) {
    Start();
    WaitForAds();
    int ok = 0, fail = 0;
    Ads().ShowRewardedAd("Claim more money endgame", [&] { ++ok; }, [&] { ++fail; });
    Run(3.5f);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(fail, 0);
    const auto events = Events();
    // Click, show and complete must each be sent once and carry the caller's placement.
    for (const char* name : {"ads_reward_click", "ads_reward_show", "ads_reward_complete"}) {
        ASSERT_EQ(CountIn(events, name), 1) << name;
        for (const Event& e : events) {
            if (e.name == name) { EXPECT_EQ(e.params["placement"], "Claim more money endgame"); }
        }
    }
    for (const Event& e : events)
        if (e.name == "ad_revenue_pain") {
            // These spellings belong to this event alone; the impression event writes the same
            // platform and format differently.
            EXPECT_EQ(e.params["ad_format"], "video_reward");
            EXPECT_EQ(e.params["ad_platform"], "localmediation");
            EXPECT_EQ(e.params["currency"], "USD");
            EXPECT_EQ(e.params["country_code"], "US");
            EXPECT_TRUE(e.params["value"].is_number());
        }
    EXPECT_EQ(CountIn(Attribution(), "af_rewarded_ad_completed"), 1);
}

TEST_F(AdsFacade, ClosingARewardedVideoEarlyCallsTheFailureOnly) {
    Start();
    WaitForAds();
    int ok = 0, fail = 0;
    Ads().ShowRewardedAd("Pop up Offer", [&] { ++ok; }, [&] { ++fail; });
    // The page is up, but the video has not reached the point where it grants the reward.
    Run(0.5f);
    Tap(CloseButton());  // the player's close button on the ad page
    Run(0.2f);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(Count("ads_reward_complete"), 0);
    EXPECT_FALSE(Mediation().showingVideoAds);
    // Runs past the time the whole video would have taken, so a late completion would show up as a
    // second outcome.
    Run(5.f);
    EXPECT_EQ(ok + fail, 1);
}

TEST_F(AdsFacade, NoFillFailsRewardedRequestsAndRetriesWithBackoff) {
    // With no fill every load fails, and it must be set before Start because loading begins during
    // start-up.
    config.adNetwork.fillRate = 0.0;
    Start();
    Run(1.f);
    EXPECT_FALSE(Mediation().isRewardedVideoAvailable());
    EXPECT_GE(Mediation().rewardedRetryAttempt, 1);
    int ok = 0, fail = 0;
    Ads().ShowRewardedAd("Upgrade power", [&] { ++ok; }, [&] { ++fail; });
    // With nothing loaded the failure arrives inside the call, without a frame being run.
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(ok, 0);
    // A refused request must not leave the touch block on.
    EXPECT_FALSE(Ads().IsBlocking());
    int interDone = 0;
    Ads().ShowInterstitial("End game ", [&] { ++interDone; });
    EXPECT_EQ(interDone, 1);
    bool sawFail = false;
    for (const Event& e : Events())
        if (e.name == "ads_reward_fail") sawFail = e.params["errormsg"] == "Load Fail: No fill";
    EXPECT_TRUE(sawFail);
    EXPECT_GE(Count("ads_inter_missing"), 1);
}

TEST_F(AdsFacade, RetryDelaysDoubleUpToSixteenSeconds) {
    // The delay is 2^attempt seconds with the exponent held at 4: attempt 3 waits 8 s, while 5 and
    // 9 both wait 16 s.
    const std::pair<int, float> table[] = {{1, 2.f}, {2, 4.f}, {3, 8.f}, {4, 16.f}, {5, 16.f}, {9, 16.f}};
    for (const auto& [attempt, delay] : table) EXPECT_FLOAT_EQ(MediationManager::RetryDelay(attempt), delay) << attempt;
}

TEST_F(AdsFacade, DisplayFailureFinishesTheInterstitialOnceAndFailsTheRewarded) {
    // Loading still succeeds, so WaitForAds returns; only showing the ad fails.
    config.adNetwork.failDisplays = true;
    Start();
    WaitForAds();
    int finished = 0;
    Ads().ShowInterstitial("End game ", [&] { ++finished; });
    Run(1.f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Mediation().showingVideoAds);
    int ok = 0, fail = 0;
    Ads().ShowRewardedAd("Upgrade Init score", [&] { ++ok; }, [&] { ++fail; });
    Run(1.f);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(fail, 1);
    bool sawDisplayFail = false;
    // Other interstitial failures may be logged too, so one matching event is enough.
    for (const Event& e : Events())
        if (e.name == "ads_inter_fail") sawDisplayFail |= e.params["errormsg"] == "Display Fail: Ad failed to display";
    EXPECT_TRUE(sawDisplayFail);
}

TEST_F(AdsFacade, InterstitialFinishRunsOnceWhateverMixOfCloseAndFailureArrives) {
    Start();
    WaitForAds();
    int finished = 0;
    Ads().ShowInterstitial("End game ", [&] { ++finished; });
    Run(0.2f);
    // A display failure reported for the ad on screen, then the viewer closes it.
    pf::AdNetwork::Get().Events(Mediation().InterstitialUnit())
        .displayFailed(Mediation().InterstitialUnit(), pf::AdError{1, "late failure"}, pf::AdInfo{});
    // The reported failure has already ended the request, so this close is a second end signal and
    // must not run the callback again.
    Tap(CloseButton());
    Run(0.5f);
    EXPECT_EQ(finished, 1);
}

TEST_F(AdsFacade, AdFreeGameHasNoBannerNorInterstitialsButRewardedVideosPlay) {
    // Stored before Start, because the banner decision is made during start-up.
    prefs->Store().SetInt("NoAds", 1);
    Start();
    EXPECT_TRUE(AdsManager::isNoAds);
    EXPECT_FALSE(Mediation().isBannerShowing);
    Run(1.f);
    int finished = 0;
    Ads().ShowInterstitial("End game ", [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Mediation().showingVideoAds);
    // The flag removes only ads the player did not ask for; a rewarded video is chosen, so it
    // still plays and pays out.
    bool rewarded = false;
    Ads().ShowRewardedAd("Upgrade income", [&] { rewarded = true; });
    Run(3.5f);
    EXPECT_TRUE(rewarded);
}

TEST_F(AdsFacade, MarketingModeGrantsRewardsAtOnceAndShowsNoInterstitial) {
    Start();
    Ads().isMkt = true;
    int ok = 0, finished = 0;
    Ads().ShowRewardedAd("AlphabetShop Random", [&] { ++ok; });
    Ads().ShowInterstitial("End game ", [&] { ++finished; });
    // No frame has run, so both callbacks came from within the calls themselves.
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Mediation().showingVideoAds);
}

TEST_F(AdsFacade, MediumRectangleStaysWhereItWasFirstShown) {
    Start();
    Mediation().ShowMRECsAds(MRECsPosition::BottomCenter);
    // The rectangle is already showing, so the new position is ignored and BottomCenter stays.
    Mediation().ShowMRECsAds(MRECsPosition::Centered);
    EXPECT_TRUE(Mediation().isShowMRECsAds);
    EXPECT_EQ(pf::AdNetwork::Get().ViewPosition(Mediation().MRecUnit()), pf::AdViewPosition::BottomCenter);
    // Going back to the banner ends the rectangle's showing, so the next request may pick a new
    // position.
    Mediation().ReShowBanner();
    EXPECT_FALSE(Mediation().isShowMRECsAds);
    EXPECT_TRUE(Mediation().isBannerShowing);
    Mediation().ShowMRECsAds(MRECsPosition::Centered);
    EXPECT_EQ(pf::AdNetwork::Get().ViewPosition(Mediation().MRecUnit()), pf::AdViewPosition::Centered);
}

TEST_F(AdsFacade, BackgroundLoadFailuresNeverResumeAGamePausedBehindAScreen) {
    config.adNetwork.fillRate = 0.0;
    Start();
    GameManager* game = pf::GameObject::Create("GameManager")->AddComponent<GameManager>();
    const int attempts = Mediation().interstitialRetryAttempt;
    ASSERT_GE(attempts, 1);
    // The retry fires after its 2^n s and a load is in flight when the settings screen pauses.
    ASSERT_TRUE(RunUntil([this, attempts] { return Mediation().interstitialRetryAttempt > attempts; }, Frames(40)));
    // Read just after a failure was counted, so the whole delay for this attempt still lies ahead.
    const int now = Mediation().interstitialRetryAttempt;
    // With attempt 2, for example, this runs 4.1 s: the 4 s delay is over and the new load has
    // started but not yet failed.
    Run(MediationManager::RetryDelay(now) + 0.1f);
    game->PauseGame();
    Run(2.f);  // the load fails while the game is paused
    // Shows that the failure did arrive during the pause; without it the checks below would prove
    // nothing.
    EXPECT_EQ(Mediation().interstitialRetryAttempt, now + 1);
    EXPECT_TRUE(game->IsPause);
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 0.f);
}

TEST_F(AdsFacade, TouchBlockLiftsItselfAfterTwoSecondsOfRealTime) {
    Start();
    pf::GameObject* panel = pf::GameObject::Create("panelBlockControl");
    panel->SetActive(false);
    Ads().panelBlockControl = panel;
    Ads().BlockControl();
    EXPECT_TRUE(panel->ActiveSelf());
    pf::Time().timeScale = 0.f;  // real time: lifts while the game is paused too
    // Two runs bracket the limit: the block still holds at 1.9 s and is gone by 2.2 s.
    Run(1.9f);
    EXPECT_TRUE(panel->ActiveSelf());
    Run(0.3f);
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
}  // namespace montest
