// The browser form of HttpJob: the page's fetch (Emscripten's fetch API) in place of libcurl and a
// thread. Compiled for the web build only.
#ifdef __EMSCRIPTEN__
#include "platform/net/Http.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

namespace pf {

// What a started request needs until the browser reports its end. A fetch still in flight cannot
// be closed safely (the browser would later write into the freed record), so a job destroyed
// early only lets go of this; the last callback frees it. The timeout bounds the wait.
struct HttpJob::InFlight {
    HttpJob* job = nullptr;  // null once the job is gone
    std::size_t maxBytes = 0;
    double timeoutMs = 0.0;
    double startedMs = 0.0;
    std::function<void(const HttpResponse&)> done;

    // Hands the answer to a job that still wants it, then frees this record.
    void Report(const HttpResponse& response) {
        if (HttpJob* j = job) {
            j->inFlight_ = nullptr;
            j->done_.store(true, std::memory_order_release);
            if (!j->cancel_.load() && done) done(response);
        }
        delete this;
    }

    static void Finish(emscripten_fetch_t* fetch, bool arrived);
    static void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
    static void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }
};

namespace {

bool IsHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

void HttpJob::InFlight::Finish(emscripten_fetch_t* fetch, bool arrived) {
    auto* f = static_cast<InFlight*>(fetch->userData);
    HttpResponse r;
    r.status = long(fetch->status);
    const double took = emscripten_get_now() - f->startedMs;
    if (arrived && fetch->numBytes > f->maxBytes) {
        r.error = "answer larger than " + std::to_string(f->maxBytes) + " bytes";
    } else if (arrived && r.status >= 200 && r.status < 300) {
        r.ok = true;
        r.body.assign(fetch->data, std::size_t(fetch->numBytes));
    } else if (r.status == 0) {
        // The browser says no more than that (no connection, refused by its cross-origin rules, ...).
        r.error = took >= f->timeoutMs ? "no answer within " + std::to_string(long(f->timeoutMs)) + " ms"
                                       : "the browser could not reach the server";
    } else {
        r.error = "HTTP status " + std::to_string(r.status);
    }
    emscripten_fetch_close(fetch);  // done: nothing of the browser's points at it any more
    f->Report(r);
}

HttpResponse HttpFetch(const HttpRequest&, const std::atomic<bool>*) {
    HttpResponse r;
    r.error = "blocking web requests are not available in the browser";
    return r;
}

HttpJob::HttpJob(HttpRequest request, std::function<void(const HttpResponse&)> done) {
    const double timeoutMs = request.timeoutSeconds > 0 ? request.timeoutSeconds * 1000.0 : 1.0;
    inFlight_ = new InFlight{this, request.maxBytes, timeoutMs, emscripten_get_now(), std::move(done)};
    if (!IsHttpUrl(request.url)) {
        // As libcurl is told: http and https only. Answered on the page loop's next turn, like
        // any answer, never from inside the constructor.
        emscripten_async_call(
            [](void* arg) {
                HttpResponse r;
                r.error = "only http and https are spoken";
                static_cast<InFlight*>(arg)->Report(r);
            },
            inFlight_, 0);
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request.post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(timeoutMs);
    attr.userData = inFlight_;
    attr.onsuccess = InFlight::OnSuccess;
    attr.onerror = InFlight::OnError;
    emscripten_fetch(&attr, request.url.c_str());
}

HttpJob::~HttpJob() {
    cancel_.store(true);
    if (inFlight_) inFlight_->job = nullptr;
}

}  // namespace pf
#endif  // __EMSCRIPTEN__
