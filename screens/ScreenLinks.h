#pragma once
// Where the main-mode screens reach code on their own floor or above it: the ending builders'
// objects and pooled blocks (endings) and the analytics wrapper. The scenes fill these in when
// they link those layers; an empty link is skipped.
#include <functional>
#include <string>

namespace ScreenLinks {

// The ending builder's own objects (newENdingObject), shown with the level on the home screen and
// hidden while a shop covers it.
inline std::function<void(bool shown)> showEndingObjects;
// BreakBlockBuilder.RetrieveBlock: the wall's blocks back to their pool (end-of-level screen).
inline std::function<void()> retrieveBlock;
// AnalyticsManager.g_upgrade: event "g_upgrade" with `key` = the new level as decimal text.
inline std::function<void(const std::string& key, int level)> g_upgrade;
// Analytics of the character shop: unlock_alpha_with_cash / unlock_alpha_with_ads (money left)
// and unlock_character (the won character's name).
inline std::function<void(const std::string& event, const std::string& value)> shopEvent;

template <class Fn, class... Args>
void Call(const Fn& link, Args&&... args) {
    if (link) link(std::forward<Args>(args)...);
}

}  // namespace ScreenLinks

namespace ScreenLinks {
// The new-ball and character offers closed in a mini-game scene: the mini-game's own end screen
// (EndGameTowerun, EndGameSnowbrawl2) clears its IsPopup. The main game's is cleared directly.
inline std::function<void()> miniGamePopupClosed;
}  // namespace ScreenLinks
