/*
 * Fills the function slots of GameHooks and RunnerLinks with small lambdas, so the shell and the
 * runner can reach ads, analytics and attribution without including them. Flag queries go to the
 * ad facade, event calls pass straight on to the analytics or attribution functions. The lambdas
 * capture nothing and look the service up at the moment of the call, so the hooks may be installed
 * before the service objects exist, and a flag that changes later is seen by the next query.
 */
#include "monetization/MonetizationHooks.h"

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AppOpenAdsManager.h"
#include "monetization/AttributionEventRegister.h"
#include "runner/RunnerLinks.h"
#include "shell/GameHooks.h"

void InstallMonetizationHooks() {
    // Remote flags read by the shell and the runner; with no facade they keep their defaults.
    GameHooks::isOneShotObstacleFlag = [] {
        const AdsManager* ads = AdsManager::Ins();
        return ads && ads->Is_One_Shot_Obstacle;
    };
    GameHooks::isAppReviewFlag = [] {
        const AdsManager* ads = AdsManager::Ins();
        return ads && ads->Is_App_Review;
    };
    // Unlike the flags around it, this one answers true when there is no facade. A boot that waits
    // for mediation would otherwise wait for something that cannot arrive.
    GameHooks::isMediationInitialize = [] {
        const AdsManager* ads = AdsManager::Ins();
        return !ads || ads->IsMediationInitialize;
    };
    GameHooks::sendStartLoading = [] { AnalyticsManager::start_loading(); };
    GameHooks::sendEndLoading = [](float duration) { AnalyticsManager::end_loading(duration); };

    // Without an app-open controller there is nothing to cancel, so the call does nothing.
    RunnerLinks::dropShowAOA = [] {
        if (AppOpenAdsManager* aoa = AppOpenAdsManager::Instance()) aoa->DropShowAOA();
    };
    RunnerLinks::level_start = [](const std::string& level) { AnalyticsManager::level_start(level); };
    RunnerLinks::level_check_point_start = [](const std::string& label) { AnalyticsManager::level_check_point_start(label); };
    // The skin names arrive as views, and a view does not convert to std::string implicitly, hence
    // the explicit copies.
    RunnerLinks::g_game_start = [](const std::string& level, std::string_view charSkin, std::string_view ballSkin) {
        AnalyticsManager::g_game_start(level, std::string(charSkin), std::string(ballSkin));
    };
    RunnerLinks::level_fail = [](const std::string& level, int failCount) { AnalyticsManager::level_fail(level, failCount); };
    RunnerLinks::g_game_end = [](const std::string& level, const std::string& status, const std::string& duration,
                                 std::string_view charSkin, std::string_view ballSkin) {
        AnalyticsManager::g_game_end(level, status, duration, std::string(charSkin), std::string(ballSkin));
    };
    RunnerLinks::level_complete = [](const std::string& level, int playTime) {
        AnalyticsManager::level_complete(level, playTime);
    };
    RunnerLinks::level_check_point_end = [](const std::string& label) { AnalyticsManager::level_check_point_end(label); };
    RunnerLinks::player_reach_end = [](const std::string& level) { AnalyticsManager::player_reach_end(level); };
    RunnerLinks::af_level_achieved = [](const std::string& afLevel) { AttributionEventRegister::af_level_achieved(afLevel); };
    RunnerLinks::isSlowDownOnBumper = [] {
        const AdsManager* ads = AdsManager::Ins();
        return ads && ads->Is_SlowDown_On_Bumper;
    };
    RunnerLinks::isSpeedUpOnRoad = [] {
        const AdsManager* ads = AdsManager::Ins();
        return ads && ads->Is_Speed_Up_On_Road;
    };
    // With no facade the threshold reads as 0.
    RunnerLinks::speedUpOnRunningLevelThreshold = [] {
        const AdsManager* ads = AdsManager::Ins();
        return ads ? ads->Speed_up_on_running_level_threshold : 0;
    };
    RunnerLinks::isPermanentSpeedUp = [] {
        const AdsManager* ads = AdsManager::Ins();
        return ads && ads->IS_Permanent_Speed_Up;
    };
}
