#pragma once
// libcurl, opened the first time a web request is made. A run that never goes online (every
// headless run, a window run until something is fetched) loads neither libcurl nor the TLS,
// SSH, LDAP and Kerberos libraries it brings: some 5 MB resident and a share of the start-up.
// The header gives the types and constants; the calls go through this table.
#include <curl/curl.h>

#include <string>

namespace pf {

struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
};

// Loaded and initialised once, from any thread; null with `error` set when it cannot be.
const CurlLibrary* Curl(std::string& error);

}  // namespace pf
