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

// Virtual screen size in pixels (1080×1920 headless; the window's drawable size otherwise).
int ScreenWidth();
int ScreenHeight();
void SetScreenSize(int width, int height);

}  // namespace App
}  // namespace pf
