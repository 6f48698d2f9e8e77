/*
 * Forwards the screens' ad requests to whichever service object exists at the time of the call,
 * looking it up afresh each time and keeping no state of its own. Requests that depend on the
 * player's ad-free state go through AdsManager, while hiding and placing banners goes straight to
 * MediationManager. The value readers return the facade's current field, or a fixed default when
 * there is no facade.
 */
#include "monetization/AdCalls.h"

#include "data/DataManager.h"
#include "monetization/AdsManager.h"
#include "monetization/MediationManager.h"
#include "platform/core/Log.h"

#include <cstdint>

namespace AdCalls {
namespace {

// The facade's own start values, for scenes without one.
constexpr int kRandomCost = 500;
// Matches the value AdsManager::OnCreate assigns to Base_Ball_Addiction_Unlock_Gap; change both
// together.
constexpr int kBallUnlockGap = 3;

}  // namespace

void ShowRewardedAd(const std::string& placement, std::function<void()> onFinish, std::function<void()> onFail) {
    if (AdsManager* ads = AdsManager::Ins()) {
        ads->ShowRewardedAd(placement, std::move(onFinish), std::move(onFail));
        return;
    }
    pf::Log::Warning("no ad facade in this scene: the rewarded ad \"" + placement + "\" fails");
    // Failing at once keeps a caller that waits for one of its two actions from hanging.
    if (onFail) onFail();
}

void ShowInterstitial(const std::string& placement, std::function<void()> onFinish) {
    if (AdsManager* ads = AdsManager::Ins()) ads->ShowInterstitial(placement, std::move(onFinish));
    else if (onFinish) onFinish();
}

void ShowBanner() {
    if (AdsManager* ads = AdsManager::Ins()) ads->ShowBanner();
}

void HideBanner() {
    // Skips the facade, so a banner can be taken down whatever the ad-free state is.
    if (MediationManager* mediation = MediationManager::Ins()) mediation->HideBanner();
}

void ReShowBanner() {
    if (MediationManager* mediation = MediationManager::Ins()) mediation->ReShowBanner();
}

void ShowMRECs(bool centred) {
    if (MediationManager* mediation = MediationManager::Ins())
        mediation->ShowMRECsAds(centred ? pf::AdViewPosition::Centered : pf::AdViewPosition::BottomCenter);
}

void HideMRECs() {
    if (MediationManager* mediation = MediationManager::Ins()) mediation->HideMRECsAds();
}

// A missing DataManager counts as level 0, so the answer is false. Level 1 follows the remote
// flag, and level 2 gives true without reading it.
bool CheckShowAds() {
    const DataManager* data = DataManager::Ins();
    const int level = data ? data->gameData.level : 0;
    if (level == 0) return false;
    return level != 1 || IsShowAdsInLv1_2();
}

int RandomCost() {
    const AdsManager* ads = AdsManager::Ins();
    return ads ? ads->Random_Cost : kRandomCost;
}

int BallUnlockGap() {
    const AdsManager* ads = AdsManager::Ins();
    return ads ? int(std::int32_t(ads->Base_Ball_Addiction_Unlock_Gap)) : kBallUnlockGap;
}

bool IsShowAdsInLv1_2() {
    const AdsManager* ads = AdsManager::Ins();
    // Without a facade this is true, unlike the two exit flags below, which are then false.
    return !ads || ads->isShowAdsInLv1_2;
}

bool InterBallExit() {
    const AdsManager* ads = AdsManager::Ins();
    return ads && ads->Inter_Ball_exit;
}

bool InterAlphabetExit() {
    const AdsManager* ads = AdsManager::Ins();
    return ads && ads->Inter_Alphabet_exit;
}

bool IsPrivacyOptionRequired() {
    const AdsManager* ads = AdsManager::Ins();
    return ads && ads->IsPrivacyOptionRequired();
}

void ShowPrivacyOptionsForm(pf::GameObject* privacyObject) {
    if (AdsManager* ads = AdsManager::Ins()) ads->ShowPrivacyOptionsForm(pf::Ref<pf::GameObject>(privacyObject));
}

}  // namespace AdCalls
