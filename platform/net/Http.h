#pragma once
// HTTP over libcurl for the outside services (remote configuration, the region check): every
// request has a total timeout, a cap on the answer's size, a redirect limit and TLS
// verification; only http and https are spoken. A request runs on a thread of its own (HttpJob),
// and its answer is handed over when it is done, so the main thread never waits on the network.
// Answers are untrusted bytes: the callers parse them.
// In the browser (HttpBrowser.cpp) a job is the page's own fetch: the browser checks TLS and
// follows redirects by its rules, the answer arrives between frames on the main thread, and an
// answer over the cap is thrown away once it is in. The blocking HttpFetch is not available there.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace pf {

struct HttpRequest {
    std::string url;
    bool post = false;              // an empty form POST instead of a GET
    double timeoutSeconds = 3.0;    // the whole exchange, connection included
    std::size_t maxBytes = 256 * 1024;
    long maxRedirects = 3;
    bool verifyTls = true;
};

struct HttpResponse {
    bool ok = false;       // a complete answer with a 2xx status
    long status = 0;
    std::string body;
    std::string error;     // why it failed; never holds the URL
};

// Blocks until done, failed, timed out or `cancel` turns true.
HttpResponse HttpFetch(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

// "scheme://host" of a URL, for log lines (paths and queries may carry tokens).
std::string UrlOrigin(const std::string& url);

// A request on its own thread. `done` runs on that thread when it ends (not when cancelled);
// destroying the job cancels it and waits for the thread, which the timeout bounds. (In the
// browser: `done` runs on the main thread; destroying the job lets the request run out unheard.)
class HttpJob {
public:
    HttpJob(HttpRequest request, std::function<void(const HttpResponse&)> done);
    ~HttpJob();
    HttpJob(const HttpJob&) = delete;
    HttpJob& operator=(const HttpJob&) = delete;

    bool Done() const { return done_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
#ifdef __EMSCRIPTEN__
    struct InFlight;
    InFlight* inFlight_ = nullptr;   // owned by the browser's callbacks once started
#else
    std::thread thread_;
#endif
};

}  // namespace pf
