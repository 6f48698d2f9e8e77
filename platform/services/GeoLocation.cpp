/*
 * Sends a lookup over HTTP and passes its answer to the caller through the service loop, with a
 * generation number that lets a newer Lookup or a Reset disown an older request.
 */
#include "platform/services/GeoLocation.h"

#include "platform/net/Http.h"
#include "platform/services/ServiceLoop.h"

#include <memory>

namespace pf::GeoLocation {
namespace {
std::unique_ptr<HttpJob> g_job;
std::uint64_t g_generation = 0;
}  // namespace

void Lookup(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done) {
    const std::uint64_t generation = ++g_generation;
    if (url.empty()) {
        ServiceLoop::After(0.0, [done] { if (done) done(false, "", "no geolocation endpoint is set"); });
        return;
    }
    HttpRequest request;
    request.url = url;
    request.post = true;
    request.timeoutSeconds = timeoutSeconds;
    request.maxBytes = maxBytes;
    g_job = std::make_unique<HttpJob>(std::move(request), [generation, done](const HttpResponse& r) {
        ServiceLoop::Post([generation, done, r] {
            // Checked here and not in the job's callback, because an answer may already be queued
            // when Reset or a newer Lookup runs.
            if (generation == g_generation && done) done(r.ok, r.body, r.error);
        });
    });
}

void Reset() {
    ++g_generation;
    g_job.reset();
}

}  // namespace pf::GeoLocation
