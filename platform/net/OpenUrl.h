#pragma once
// Opens a web page in the device's browser. The window program installs a handler that starts
// the desktop's opener (no shell is involved); without one the request is only logged.
#include <functional>
#include <string>

namespace pf {

void OpenUrl(const std::string& url);
void SetOpenUrlHandler(std::function<void(const std::string& url)> handler);
// Pages asked for in this process (tests).
int OpenUrlCount();

}  // namespace pf
