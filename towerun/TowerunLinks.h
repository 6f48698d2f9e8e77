#pragma once
// Where Towerun reaches the ad facade, the analytics wrapper and the remote values, which the
// services fill in when they start up. An empty hook is skipped and an empty query answers the
// remote configuration's default, so the mini-game plays without those services (tests, tools).
// An ad with no facade to show it counts as not shown: the screens go on without its reward.
#include <functional>
#include <string>

namespace TowerunLinks {

// --- analytics ----------------------------------------------------------------------------------
inline std::function<void(const std::string& level, const std::string& charSkin, const std::string& ballSkin)> g_game_start_1;
inline std::function<void(const std::string& level, const std::string& status, const std::string& duration,
                          const std::string& charSkin, const std::string& ballSkin)>
    g_game_end_1;
inline std::function<void(const std::string& label)> level_check_point_start_1;
inline std::function<void(const std::string& label)> level_check_point_end_1;

// --- ads ----------------------------------------------------------------------------------------
inline std::function<void(const std::string& placement, std::function<void()> onDone)> showInterstitial;
inline std::function<void(const std::string& placement, std::function<void()> onComplete, std::function<void()> onFail)>
    showRewardedAd;
inline std::function<void()> showBanner;
inline std::function<void()> hideBanner;
inline std::function<void()> showMediumRectangle;  // centred on the screen

// --- remote values ------------------------------------------------------------------------------
inline std::function<int()> randomCost;                 // Random_Cost
inline std::function<int()> baseBallAddictionUnlockGap;  // Base_Ball_Addiction_Unlock_Gap, 3
inline std::function<bool()> isShowAdsInLv1_2;           // false

template <class Fn, class... Args>
void Call(const Fn& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
template <class T>
T Ask(const std::function<T()>& query, T fallback) {
    return query ? query() : fallback;
}

}  // namespace TowerunLinks
