#pragma once
// The ad requests of the Snowbrawl screens and the remote values they read, in one place: each
// forwards to the game's ad facade (or the mediation wrapper's banner controls). Without a
// facade in the scene a rewarded request fails and an interstitial finishes at once, so every
// flow still ends.
#include <cstdint>
#include <functional>
#include <string>

namespace AdCalls {

void Rewarded(const std::string& placement, std::function<void()> onWatched, std::function<void()> onFailed);
void Interstitial(const std::string& placement, std::function<void()> onFinish);
// The banner shown again (the medium rectangle, if up, goes).
void ShowBanner();
// The banner hidden and the medium rectangle shown at the bottom centre (end and revive screens).
void ShowMediumRectangle();
// The interstitial gate of the mini-game end screens: not at the main mode's level 0, and at
// level 1 only when the remote flag allows it.
bool PassesLevelGate();
// Remote values: isShowAdsInLv1_2, Random_Cost, Base_Ball_Addiction_Unlock_Gap (the defaults
// without a facade).
bool ShowAdsInLevelOne();
int RandomCost(int fallback);
int BallUnlockGap(int fallback);

}  // namespace AdCalls
