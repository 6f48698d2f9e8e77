#pragma once
// What the game asks of the device: frame rate, touch, its data folder, connectivity, quitting.
#include <functional>
#include <string>

namespace pf {

enum class Reachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalAreaNetwork = 2 };

namespace App {

void SetTargetFrameRate(int fps);
int TargetFrameRate();
void SetMultiTouch(bool on);
bool MultiTouch();

// Folder for the player's files (store, logs). Set by the program at start-up.
void SetDataPath(const std::string& path);
const std::string& DataPath();

// Connectivity: a provider set by the backend or a test; `--offline` forces NotReachable.
void SetReachabilityProvider(std::function<Reachability()> provider);
Reachability InternetReachability();

// Asks the backend to end the program after this frame.
void Quit();
bool QuitRequested();
void ClearQuitRequest();

bool IsHeadless();
void SetHeadless(bool on);

// Headless runs that nobody watches may skip work whose only output is pixels (drawing the UI's
// quads and rasterising its texts): layouts, hit lists and every piece of game logic still run,
// so a run plays the same with or without it. Off by default; the headless program turns it on.
bool SkipsUnseenWork();
void SetSkipUnseenWork(bool on);

// Virtual screen size in pixels (1080×1920 headless; the window's drawable size otherwise).
int ScreenWidth();
int ScreenHeight();
void SetScreenSize(int width, int height);

}  // namespace App
}  // namespace pf
