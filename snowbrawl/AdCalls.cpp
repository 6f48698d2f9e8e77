/*
 * Forwards ad requests and remote values, looking the services up on each call and keeping no
 * state. Requests pass their callbacks on to the facade, while the medium rectangle is handled by
 * the mediation wrapper alone.
 */
#include "snowbrawl/AdCalls.h"

#include "data/DataManager.h"
#include "monetization/AdsManager.h"
#include "monetization/MediationManager.h"
#include "platform/core/Log.h"

namespace AdCalls {

void Rewarded(const std::string& placement, std::function<void()> onWatched, std::function<void()> onFailed) {
    if (AdsManager* ads = AdsManager::Ins()) {
        ads->ShowRewardedAd(placement, std::move(onWatched), std::move(onFailed));
        // Both callbacks have been moved from by now, so the fallback below must not be reached.
        return;
    }
    pf::Log::Warning("no ad facade in this scene: the rewarded ad \"" + placement + "\" fails");
    if (onFailed) onFailed();
}

void Interstitial(const std::string& placement, std::function<void()> onFinish) {
    if (AdsManager* ads = AdsManager::Ins()) ads->ShowInterstitial(placement, std::move(onFinish));
    else if (onFinish) onFinish();
}

void ShowBanner() {
    // The banner comes back in place of the medium rectangle of the end and revive screens.
    if (MediationManager* mediation = MediationManager::Ins()) mediation->HideMRECsAds();
    if (AdsManager* ads = AdsManager::Ins()) ads->ShowBanner();
}

void ShowMediumRectangle() {
    MediationManager* mediation = MediationManager::Ins();
    // Without the wrapper the banner is left as it is, since nothing could take its place.
    if (!mediation) return;
    mediation->HideBanner();
    mediation->ShowMRECsAds(pf::AdViewPosition::BottomCenter);
}

bool ShowAdsInLevelOne() {
    const AdsManager* ads = AdsManager::Ins();
    // A missing facade counts as permission, so level 1 then passes the gate below.
    return !ads || ads->isShowAdsInLv1_2;
}

bool PassesLevelGate() {
    const DataManager* data = DataManager::Ins();
    const int level = data ? data->gameData.level : 0;
    // Level 0 fails, level 1 follows the flag, and level 2 or above passes. Missing data reads as
    // level 0 and so fails too.
    return level != 0 && (level != 1 || ShowAdsInLevelOne());
}

int RandomCost(int fallback) {
    const AdsManager* ads = AdsManager::Ins();
    return ads ? ads->Random_Cost : fallback;
}

int BallUnlockGap(int fallback) {
    const AdsManager* ads = AdsManager::Ins();
    return ads ? int(std::int32_t(ads->Base_Ball_Addiction_Unlock_Gap)) : fallback;  // read as a 32-bit integer
}

}  // namespace AdCalls
