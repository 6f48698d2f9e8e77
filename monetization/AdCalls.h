#pragma once
// The screens' calls on the ad facade and the mediation wrapper's banner controls, and the remote
// values they read, for every mode. Safe in scenes without the services (tests, tools): a rewarded
// request then fails and an interstitial finishes at once, so every flow still ends, and the
// remote values keep the facade's own start values.
#include <functional>
#include <string>

namespace pf {
class GameObject;
}

namespace AdCalls {

void ShowRewardedAd(const std::string& placement, std::function<void()> onFinish, std::function<void()> onFail = {});
void ShowInterstitial(const std::string& placement, std::function<void()> onFinish = {});
void ShowBanner();    // unless ad-free
void HideBanner();
void ReShowBanner();  // the medium rectangle, if up, goes and the banner comes back
void ShowMRECs(bool centred = false);  // the medium rectangle, bottom centre unless centred
void HideMRECs();

// Interstitials at the end of a level or a match: never at the main mode's level 0, at level 1
// only with isShowAdsInLv1_2.
bool CheckShowAds();

int RandomCost();         // Random_Cost, 500
int BallUnlockGap();      // Base_Ball_Addiction_Unlock_Gap read as a 32-bit integer, 3
bool IsShowAdsInLv1_2();  // isShowAdsInLv1_2, true
bool InterBallExit();     // Inter_Ball_exit, false
bool InterAlphabetExit(); // Inter_Alphabet_exit, false

// The consent service: whether the region needs privacy options, and their form.
bool IsPrivacyOptionRequired();
void ShowPrivacyOptionsForm(pf::GameObject* privacyObject);

}  // namespace AdCalls
