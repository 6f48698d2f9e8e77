/*
 * Performs one blocking web request with a libcurl easy handle and reduces the outcome to a body
 * or a short error. HttpFetch sets the limits and passes a Transfer to two callbacks: one collects
 * the body up to the size cap, the other polls the cancel flag. HttpJob runs the same fetch on its
 * own thread, hands the response to the callback there, and then marks itself done.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <mutex>

namespace pf {
namespace {

// Borrows the response body and the cancel flag; both must stay alive until curl_easy_perform
// returns.
struct Transfer {
    std::string* body;
    std::size_t maxBytes;
    bool tooBig = false;
    const std::atomic<bool>* cancel;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so the body never passes the cap. With a cap of 10 and 6 bytes
    // held, 4 more are accepted and 5 are refused.
    if (t->body->size() + n > t->maxBytes) {
        t->tooBig = true;
        return 0;  // aborts the transfer
    }
    t->body->append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes curl abort. Relaxed order is enough, as the flag announces no other
    // data.
    return t->cancel && t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

void GlobalInit() {
    static std::once_flag once;
    // Jobs can start on several threads at once; call_once makes the others wait until curl's
    // global setup has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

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

HttpResponse HttpFetch(const HttpRequest& request, const std::atomic<bool>* cancel) {
    GlobalInit();
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a web request";
        return response;
    }
    Transfer transfer{&response.body, request.maxBytes, false, cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    // curl reads 0 as no limit, so zero or negative seconds become 1 ms; 3.0 gives 3000.
    const long timeoutMs = request.timeoutSeconds > 0 ? long(request.timeoutSeconds * 1000.0) : 1;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Keeps curl from using signals for timeouts, which does not work well with requests on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, request.maxRedirects);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, request.verifyTls ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, request.verifyTls ? 2L : 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only with this switched off; without it a cancel would go
    // unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "numroll");
    if (request.post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // An explicit empty body; otherwise curl would try to read the POST data through its read
        // callback.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    }

    const CURLcode code = curl_easy_perform(curl);
    // Must be read before the cleanup frees the handle; it stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);

    // Tested first because curl reports the refused chunk merely as a write error. A cancel falls
    // into the general curl error below.
    if (transfer.tooBig) {
        response.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = "no answer within " + std::to_string(timeoutMs) + " ms";
    } else if (code != CURLE_OK) {
        // curl's texts can name the host but not the path; keep its short message only.
        response.error = curl_easy_strerror(code);
    } else if (response.status < 200 || response.status >= 300) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    // Partial answers and error pages are dropped, so a body is present only with `ok`.
    if (!response.ok) response.body.clear();
    return response;
}

HttpJob::HttpJob(HttpRequest request, std::function<void(const HttpResponse&)> done) {
    thread_ = std::thread([this, request = std::move(request), done = std::move(done)] {
        const HttpResponse response = HttpFetch(request, &cancel_);
        // A cancel after this test no longer stops the callback; the destructor then waits for it.
        // The callback must not destroy the job, since the thread would be joining itself.
        if (!cancel_.load() && done) done(response);
        // Set after the callback returns, with release order, so a thread that sees Done() as true
        // also sees what the callback wrote.
        done_.store(true, std::memory_order_release);
    });
}

HttpJob::~HttpJob() {
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

}  // namespace pf
