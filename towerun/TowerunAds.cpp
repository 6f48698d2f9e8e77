/*
 * Passes the requests of the screens on to the ad managers and keeps no state: the manager is
 * looked up on each call, so one that appears later is used from then on. Full-screen ads and
 * remote values go through AdsManager, while the banner and the rectangle go straight to
 * MediationManager and do nothing without it.
 */
#include "towerun/TowerunAds.h"

#include "monetization/AdsManager.h"
#include "monetization/MediationManager.h"
#include "platform/core/Log.h"

namespace TowerunAds {
namespace {

constexpr int kDefaultRandomCost = 500;
constexpr int kDefaultUnlockGap = 3;

}  // namespace

bool HasFacade() { return AdsManager::Ins() != nullptr; }

void ShowInterstitial(const std::string& placement, std::function<void()> onFinish) {
    AdsManager* ads = AdsManager::Ins();
    if (!ads) {
        // Runs before this function returns, so the caller must be ready for its callback by the
        // time it calls.
        if (onFinish) onFinish();
        return;
    }
    ads->ShowInterstitial(placement, std::move(onFinish));
}

void ShowRewardedAd(const std::string& placement, std::function<void()> onFinish, std::function<void()> onFail) {
    AdsManager* ads = AdsManager::Ins();
    if (!ads) {
        pf::Log::Warning("Towerun: no ad facade, so the rewarded ad \"" + placement + "\" is not shown");
        // Only onFail runs here; onFinish is dropped, so no reward is given.
        if (onFail) onFail();
        return;
    }
    ads->ShowRewardedAd(placement, std::move(onFinish), std::move(onFail));
}

void ReShowBanner() {
    if (MediationManager* m = MediationManager::Ins()) m->ReShowBanner();
}

void HideBanner() {
    if (MediationManager* m = MediationManager::Ins()) m->HideBanner();
}

void ShowCentredMediumRectangle() {
    if (MediationManager* m = MediationManager::Ins()) m->ShowMRECsAds(pf::AdViewPosition::Centered);
}

int RandomCost() {
    const AdsManager* ads = AdsManager::Ins();
    return ads ? ads->Random_Cost : kDefaultRandomCost;
}

int UnlockGap() {
    const AdsManager* ads = AdsManager::Ins();
    // A gap of zero or less counts as not set and gives 3. RandomCost has no such check and
    // returns whatever the manager holds, 0 included.
    return ads && ads->Base_Ball_Addiction_Unlock_Gap > 0 ? int(ads->Base_Ball_Addiction_Unlock_Gap) : kDefaultUnlockGap;
}

bool IsShowAdsInLv1_2() {
    const AdsManager* ads = AdsManager::Ins();
    return ads && ads->isShowAdsInLv1_2;
}

}  // namespace TowerunAds
