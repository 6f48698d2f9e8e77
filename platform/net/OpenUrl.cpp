#include "platform/net/OpenUrl.h"

#include "platform/core/Log.h"
#include "platform/net/Http.h"

namespace pf {
namespace {
std::function<void(const std::string&)> g_handler;
int g_count = 0;
}  // namespace

void OpenUrl(const std::string& url) {
    ++g_count;
    // Only web pages; a file or program path from a setting must never reach the opener.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("open-url: not a web address, ignored");
        return;
    }
    Log::Info("open-url: " + UrlOrigin(url));
    if (g_handler) g_handler(url);
}

void SetOpenUrlHandler(std::function<void(const std::string&)> handler) { g_handler = std::move(handler); }
int OpenUrlCount() { return g_count; }

}  // namespace pf
