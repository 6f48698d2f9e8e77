/*
 * Runs one web request to its end and turns every outcome into a response holding either a body or
 * an error text. HttpJob starts a thread that calls HttpFetch, which sets up a libcurl handle and
 * blocks while OnData gathers the answer and OnProgress watches the cancel flag. Both callbacks
 * reach the same Transfer on HttpFetch's stack, so it has to outlive the perform call. UrlOrigin
 * stands apart and just shortens a URL.
 */
#include "platform/net/Http.h"

namespace pf {

std::string UrlOrigin(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "(not a URL)";
    const std::size_t end = url.find_first_of("/?#", scheme + 3);
    std::string origin = url.substr(0, end);
    // user:password@host keeps only the host
    if (const std::size_t at = origin.find('@', scheme + 3); at != std::string::npos)
        origin = origin.substr(0, scheme + 3) + origin.substr(at + 1);
    return origin;
}

}  // namespace pf

// The browser build has its own form (HttpBrowser.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/net/CurlLibrary.h"

namespace pf {
namespace {

struct Transfer {
    std::string* body;
    std::size_t maxBytes;
    bool tooBig = false;
    const std::atomic<bool>* cancel;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Tested before appending, so the body never grows past the cap; an answer of exactly maxBytes
    // still passes.
    if (t->body->size() + n > t->maxBytes) {
        t->tooBig = true;
        return 0;  // aborts the transfer
    }
    t->body->append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes libcurl abort the transfer. Relaxed order is enough because no other
    // data is read on the strength of the flag.
    return t->cancel && t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

HttpResponse HttpFetch(const HttpRequest& request, const std::atomic<bool>* cancel) {
    HttpResponse response;
    const CurlLibrary* lib = Curl(response.error);
    if (!lib) return response;
    CURL* curl = lib->easyInit();
    if (!curl) {
        response.error = "cannot start a web request";
        return response;
    }
    Transfer transfer{&response.body, request.maxBytes, false, cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    // libcurl takes a timeout of 0 as its default rather than as no time at all, so zero or
    // negative seconds become 1 ms; 3.0 gives 3000.
    const long timeoutMs = request.timeoutSeconds > 0 ? long(request.timeoutSeconds * 1000.0) : 1;
    lib->easySetopt(curl, CURLOPT_URL, request.url.c_str());
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Requests run on worker threads, where libcurl must not use signals for its timeouts.
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easySetopt(curl, CURLOPT_MAXREDIRS, request.maxRedirects);
#if LIBCURL_VERSION_NUM >= 0x075500
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    lib->easySetopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, request.verifyTls ? 1L : 0L);
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, request.verifyTls ? 2L : 0L);
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls the progress function only when this is 0, so cancelling depends on it.
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    lib->easySetopt(curl, CURLOPT_USERAGENT, "numroll");
    if (request.post) {
        lib->easySetopt(curl, CURLOPT_POST, 1L);
        lib->easySetopt(curl, CURLOPT_POSTFIELDS, "");
        lib->easySetopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    }

    const CURLcode code = lib->easyPerform(curl);
    // Read before cleanup, which frees the handle.
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    lib->easyCleanup(curl);

    // Comes first because stopping in OnData also makes perform fail, and the later branch would
    // report just a general write error.
    if (transfer.tooBig) {
        response.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = "no answer within " + std::to_string(timeoutMs) + " ms";
    } else if (code != CURLE_OK) {
        // curl's texts can name the host but not the path; keep its short message only.
        response.error = lib->easyStrerror(code);
    } else if (response.status < 200 || response.status >= 300) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    // A failed transfer may have left part of an answer here.
    if (!response.ok) response.body.clear();
    return response;
}

HttpJob::HttpJob(HttpRequest request, std::function<void(const HttpResponse&)> done) {
    thread_ = std::thread([this, request = std::move(request), done = std::move(done)] {
        const HttpResponse response = HttpFetch(request, &cancel_);
        // The callback finishes before done_ is stored, so whoever sees Done() return true also
        // sees what the callback wrote.
        if (!cancel_.load() && done) done(response);
        done_.store(true, std::memory_order_release);
    });
}

HttpJob::~HttpJob() {
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

}  // namespace pf
#endif  // !__EMSCRIPTEN__
