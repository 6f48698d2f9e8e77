#pragma once
// The ad facade and the remote values as the Towerun screens use them. Without a facade in the
// scene (tests, tools) an interstitial is skipped and a rewarded ad counts as failed, so the
// screens go on without its reward; the remote values then keep their defaults.
#include <functional>
#include <string>

namespace TowerunAds {

void ShowInterstitial(const std::string& placement, std::function<void()> onFinish);
void ShowRewardedAd(const std::string& placement, std::function<void()> onFinish, std::function<void()> onFail);
void ReShowBanner();
void HideBanner();
void ShowCentredMediumRectangle();

int RandomCost();          // Random_Cost
int UnlockGap();           // Base_Ball_Addiction_Unlock_Gap
bool IsShowAdsInLv1_2();   // isShowAdsInLv1_2
bool HasFacade();

}  // namespace TowerunAds
