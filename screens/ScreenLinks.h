#pragma once
// Where the main-mode screens reach code on their own floor or above it: the ending builders'
// objects and pooled blocks (endings) and the mini-games' end screens. The scenes fill these in when
// they link those layers; an empty link is skipped.
#include <functional>

namespace ScreenLinks {

// The ending builder's own objects (newENdingObject), shown with the level on the home screen and
// hidden while a shop covers it.
inline std::function<void(bool shown)> showEndingObjects;
// BreakBlockBuilder.RetrieveBlock: the wall's blocks back to their pool (end-of-level screen).
inline std::function<void()> retrieveBlock;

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
