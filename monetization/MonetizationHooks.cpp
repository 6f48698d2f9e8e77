#include "monetization/MonetizationHooks.h"

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AppOpenAdsManager.h"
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
    GameHooks::isMediationInitialize = [] {
        const AdsManager* ads = AdsManager::Ins();
        return !ads || ads->IsMediationInitialize;
    };
    GameHooks::sendStartLoading = [] { AnalyticsManager::start_loading(); };
    GameHooks::sendEndLoading = [](float duration) { AnalyticsManager::end_loading(duration); };

    RunnerLinks::dropShowAOA = [] {
        if (AppOpenAdsManager* aoa = AppOpenAdsManager::Instance()) aoa->DropShowAOA();
    };
    RunnerLinks::level_start = [](const std::string& level) { AnalyticsManager::level_start(level); };
    RunnerLinks::level_check_point_start = [](const std::string& label) { AnalyticsManager::level_check_point_start(label); };
    RunnerLinks::g_game_start = [](const std::string& level, std::string_view charSkin, std::string_view ballSkin) {
        AnalyticsManager::g_game_start(level, std::string(charSkin), std::string(ballSkin));
    };
    RunnerLinks::level_fail = [](const std::string& level, int failCount) { AnalyticsManager::level_fail(level, failCount); };
    RunnerLinks::g_game_end = [](const std::string& level, const std::string& status, const std::string& duration,
                                 std::string_view charSkin, std::string_view ballSkin) {
        AnalyticsManager::g_game_end(level, status, duration, std::string(charSkin), std::string(ballSkin));
    };
    RunnerLinks::isSpeedUpOnRoad = [] {
        const AdsManager* ads = AdsManager::Ins();
        return ads && ads->Is_Speed_Up_On_Road;
    };
    RunnerLinks::speedUpOnRunningLevelThreshold = [] {
        const AdsManager* ads = AdsManager::Ins();
        return ads ? ads->Speed_up_on_running_level_threshold : 0;
    };
    RunnerLinks::isPermanentSpeedUp = [] {
        const AdsManager* ads = AdsManager::Ins();
        return ads && ads->IS_Permanent_Speed_Up;
    };
}
