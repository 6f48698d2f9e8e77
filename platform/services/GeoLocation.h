#pragma once
// The IP-geolocation service: an empty-form POST to a configured endpoint, within a timeout and
// a size cap, on a thread of its own; the answer (untrusted text, parsed by the caller) arrives
// on the main thread. A connection or protocol error, a bad status or an oversized answer is an
// error.
#include <cstddef>
#include <functional>
#include <string>

namespace pf {

namespace GeoLocation {
using Done = std::function<void(bool ok, const std::string& body, const std::string& error)>;

void Lookup(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done);
// Cancels a lookup in flight; its answer never arrives.
void Reset();
}  // namespace GeoLocation

}  // namespace pf
