#include "snowbrawl/AdCalls.h"

#include "data/DataManager.h"

namespace AdCalls {

void Rewarded(const std::string&, std::function<void()>, std::function<void()> onFailed) {
    if (onFailed) onFailed();
}

void Interstitial(const std::string&, std::function<void()> onFinish) {
    if (onFinish) onFinish();
}

void ShowBanner() {}

void ShowMediumRectangle() {}

bool ShowAdsInLevelOne() { return true; }

bool PassesLevelGate() {
    const DataManager* data = DataManager::Ins();
    const int level = data ? data->gameData.level : 0;
    return level != 0 && (level != 1 || ShowAdsInLevelOne());
}

}  // namespace AdCalls
