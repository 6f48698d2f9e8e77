#pragma once
// What the local ad network puts on the screen, made with the UI toolkit: the full-screen ad (a
// dark page with the network's name, a countdown and a close button, above every screen of the
// game) and the banner and medium-rectangle views. The views take no touches, so the screens
// under them stay usable; the full-screen page swallows every touch but its close button.
// Without an engine or a UI system nothing is drawn and the ads still run.
#include "platform/core/Transform.h"
#include "platform/services/AdNetwork.h"

#include <functional>
#include <string>

namespace pf {

namespace AdOverlay {
// Above every game canvas (the game's screens use small sort orders).
inline constexpr int kFullScreenSortOrder = 30000;
inline constexpr int kViewSortOrder = 29000;

void ShowFullScreen(AdFormat format, const std::string& networkName, double seconds, std::function<void()> onClose);
void UpdateFullScreen(double secondsLeft);
void HideFullScreen();
bool IsFullScreenShown();

void ShowView(const std::string& adUnitId, AdFormat format, AdViewPosition position, Vec4 background);
void HideView(const std::string& adUnitId);
bool IsViewShown(const std::string& adUnitId);
}  // namespace AdOverlay

}  // namespace pf
