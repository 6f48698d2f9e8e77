#include "base/Yielders.h"

#include <cmath>
#include <unordered_map>

namespace {
// Node-based, so references handed out stay valid while the cache grows.
std::unordered_map<float, pf::WaitSeconds>& Cache() {
    static std::unordered_map<float, pf::WaitSeconds> cache;
    return cache;
}
}  // namespace

const pf::WaitSeconds& Yielders::Get(float seconds) {
    // NaN never equals itself: it would add an entry per call and wait forever.
    if (std::isnan(seconds)) seconds = 0.f;
    auto& cache = Cache();
    auto it = cache.find(seconds);
    if (it == cache.end()) it = cache.emplace(seconds, pf::WaitSeconds(seconds)).first;
    return it->second;
}

size_t Yielders::CachedCount() { return Cache().size(); }
