// Not in the browser build: the page fetches through the browser (HttpBrowser.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace pf {
namespace {

constexpr const char* kLibrary = "libcurl.so.4";  // the soname every libcurl 7 and 8 keeps

struct Loaded {
    CurlLibrary table{};
    bool ok = false;
    std::string error;
};

template <typename F>
bool Find(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) error = std::string(kLibrary) + " has no " + name;
    return out != nullptr;
}

Loaded Load() {
    Loaded l;
    // Kept open for the rest of the run: transfers may be under way on other threads.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = std::string("cannot load ") + kLibrary + (why ? std::string(": ") + why : std::string());
        return l;
    }
    CURLcode (*globalInit)(long) = nullptr;
    CurlLibrary& t = l.table;
    if (!Find(handle, "curl_global_init", globalInit, l.error) || !Find(handle, "curl_easy_init", t.easyInit, l.error) ||
        !Find(handle, "curl_easy_setopt", t.easySetopt, l.error) || !Find(handle, "curl_easy_perform", t.easyPerform, l.error) ||
        !Find(handle, "curl_easy_getinfo", t.easyGetinfo, l.error) || !Find(handle, "curl_easy_cleanup", t.easyCleanup, l.error) ||
        !Find(handle, "curl_easy_strerror", t.easyStrerror, l.error))
        return l;
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = "libcurl failed to start";
        return l;
    }
    l.ok = true;
    return l;
}

}  // namespace

const CurlLibrary* Curl(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.table;
}

}  // namespace pf
#endif  // !__EMSCRIPTEN__
