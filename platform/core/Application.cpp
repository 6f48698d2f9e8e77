/*
 * Keeps the device settings of the whole process in file-level variables that the setters write
 * and the getters read back. Quit only raises a flag, which stays up until ClearQuitRequest lowers
 * it.
 */
#include "platform/core/Application.h"

namespace pf::App {
namespace {
int g_targetFps = -1;
bool g_multiTouch = true;
std::string g_dataPath;
std::function<Reachability()> g_reachability;
bool g_quit = false;
bool g_headless = false;
bool g_skipUnseen = false;
int g_width = 1080;
int g_height = 1920;
}  // namespace

void SetTargetFrameRate(int fps) { g_targetFps = fps; }
int TargetFrameRate() { return g_targetFps; }
void SetMultiTouch(bool on) { g_multiTouch = on; }
bool MultiTouch() { return g_multiTouch; }
void SetDataPath(const std::string& path) { g_dataPath = path; }
const std::string& DataPath() { return g_dataPath; }
void SetReachabilityProvider(std::function<Reachability()> provider) { g_reachability = std::move(provider); }
Reachability InternetReachability() {
    // With no provider set, the answer is a local network connection, so callers take the device
    // to be online.
    return g_reachability ? g_reachability() : Reachability::ViaLocalAreaNetwork;
}
void Quit() { g_quit = true; }
bool QuitRequested() { return g_quit; }
void ClearQuitRequest() { g_quit = false; }
bool IsHeadless() { return g_headless; }
void SetHeadless(bool on) { g_headless = on; }
bool SkipsUnseenWork() { return g_skipUnseen; }
void SetSkipUnseenWork(bool on) { g_skipUnseen = on; }
int ScreenWidth() { return g_width; }
int ScreenHeight() { return g_height; }
void SetScreenSize(int width, int height) {
    // Zero and negative sizes become 1, so a screen dimension can be divided by: 0×720 is stored
    // as 1×720.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

}  // namespace pf::App
