// Web requests against a server on the loopback address that answers well, badly or not at all:
// every request ends, with the answer or with a reason, and never with more bytes than the cap.
#include "tests/common/LoopbackServer.h"
#include "platform/net/Http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using testutil::LoopbackServer;
using testutil::Route;

// The short timeout lets the hanging routes fail in half a second, and the 64 KiB cap is what the
// huge answer must run into.
pf::HttpRequest Get(const std::string& url) {
    pf::HttpRequest r;
    r.url = url;
    r.timeoutSeconds = 0.5;
    r.maxBytes = 64 * 1024;
    return r;
}

TEST(Http, AnAnswerWithinTheCapArrivesWhole) {
    LoopbackServer server;
    server.Set("/config", Route::Answer(200, R"({"a":true})"));
    const pf::HttpResponse r = pf::HttpFetch(Get(server.Url("/config")));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"a":true})");
    EXPECT_EQ(server.LastMethod(), "GET");
}

TEST(Http, EmptyFormPostIsAPost) {
    LoopbackServer server;
    server.Set("/geo", Route::Answer(200, "{}"));
    pf::HttpRequest request = Get(server.Url("/geo"));
    request.post = true;
    EXPECT_TRUE(pf::HttpFetch(request).ok);
    EXPECT_EQ(server.LastMethod(), "POST");
}

// The name doubles as the server path, so the entry that redirects to /loop must be called loop;
// errorPart is a piece of the expected message, not the whole of it.
struct Fault {
    const char* name;
    Route route;
    const char* errorPart;
};

TEST(Http, EveryFaultEndsTheRequestWithAReasonAndNoBody) {
    const Fault faults[] = {
        {"hang", Route::Hang(), "no answer within"},
        {"drip", Route::Drip(std::string(200, 'x'), 0.05), "no answer within"},
        {"huge", Route::Huge(), "larger than"},
        {"loop", Route::RedirectTo("/loop"), "redirect"},
        {"missing", Route::Answer(404, "not here"), "HTTP status 404"},
        {"error", Route::Answer(500, "oops"), "HTTP status 500"},
    };
    LoopbackServer server;
    for (const Fault& f : faults) server.Set(std::string("/") + f.name, f.route);
    for (const Fault& f : faults) {
        const pf::HttpResponse r = pf::HttpFetch(Get(server.Url(std::string("/") + f.name)));
        EXPECT_FALSE(r.ok) << f.name;
        // The dripping server is expected to fail with the same message as the silent one: bytes
        // that keep arriving must not extend the time limit.
        EXPECT_NE(r.error.find(f.errorPart), std::string::npos) << f.name << ": " << r.error;
        // Neither bytes received before the failure nor the text of a 404 or 500 page may reach
        // the caller.
        EXPECT_TRUE(r.body.empty()) << f.name;
    }
}

TEST(Http, AServerThatIsDownIsAnError) {
    const pf::HttpResponse r = pf::HttpFetch(Get(LoopbackServer::DeadUrl("/config")));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

TEST(Http, OnlyHttpAndHttpsAreSpoken) {
    // Other schemes must fail without a body; a file URL would otherwise hand back the contents of
    // a local file.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        const pf::HttpResponse r = pf::HttpFetch(Get(url));
        EXPECT_FALSE(r.ok) << url;
        EXPECT_TRUE(r.body.empty()) << url;
    }
}

TEST(Http, ErrorsNeverRepeatThePathOrQuery) {
    const pf::HttpResponse r = pf::HttpFetch(Get(LoopbackServer::DeadUrl("/config?token=s3cr3t")));
    EXPECT_EQ(r.error.find("s3cr3t"), std::string::npos) << r.error;
}

TEST(Http, OriginKeepsOnlySchemeAndHost) {
    const std::pair<const char*, const char*> table[] = {
        {"https://user:pw@example.com/path?key=1", "https://example.com"},
        {"http://127.0.0.1:8080/a/b", "http://127.0.0.1:8080"},
        {"not a url", "(not a URL)"},
    };
    // User name, password, path and query go, an explicit port stays, and text that is no URL
    // gives a fixed phrase.
    for (const auto& [url, origin] : table) EXPECT_EQ(pf::UrlOrigin(url), origin) << url;
}

TEST(Http, AJobAnswersOnItsThreadAndCanBeDroppedWhileWaiting) {
    LoopbackServer server;
    server.Set("/config", Route::Answer(200, "{}"));
    server.Set("/hang", Route::Hang());
    // Written on the job's thread and read here, hence atomic; declared outside the block so that
    // it outlives the job.
    std::atomic<bool> answered{false};
    {
        pf::HttpJob job(Get(server.Url("/config")), [&](const pf::HttpResponse& r) { answered = r.ok; });
        while (!job.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(answered);
    std::atomic<int> calls{0};
    {
        pf::HttpRequest slow = Get(server.Url("/hang"));
        // Long enough that a destructor waiting for the timeout would hold the test for 30 s.
        slow.timeoutSeconds = 30.0;
        pf::HttpJob job(slow, [&](const pf::HttpResponse&) { ++calls; });
    }  // dropped: cancelled and joined well before its timeout
    // The destructor has joined the thread, so no late call can follow: a dropped job does not
    // answer.
    EXPECT_EQ(calls, 0);
}

}  // namespace
