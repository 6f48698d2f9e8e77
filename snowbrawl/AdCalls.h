#pragma once
// The ad requests of the Snowbrawl screens, in one place: each forwards to the game's ad facade
// with the screen's placement name. Without a facade in the scene a rewarded request fails and
// an interstitial finishes at once, so every flow still ends.
#include <functional>
#include <string>

namespace AdCalls {

void Rewarded(const std::string& placement, std::function<void()> onWatched, std::function<void()> onFailed);
void Interstitial(const std::string& placement, std::function<void()> onFinish);
void ShowBanner();
// The banner hidden and the medium rectangle shown at the bottom centre (end and revive screens).
void ShowMediumRectangle();
// The interstitial gate of the mini-game end screens: not at the main mode's level 0, and at
// level 1 only when the remote flag allows it.
bool PassesLevelGate();
// The remote flag isShowAdsInLv1_2.
bool ShowAdsInLevelOne();

}  // namespace AdCalls
