#pragma once
// In-place shuffle on the process-wide generator (seeded once, so a seeded run repeats).
#include "platform/core/Random.h"

#include <utility>
#include <vector>

namespace Norvik::ExtensionMethod {

class EnumerableEM {
public:
    EnumerableEM() = delete;

    // While n > 1: pick k in [0, n), decrement n, swap elements k and n.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = int(list.size());
        while (n > 1) {
            const int k = pf::Random::Range(0, n);
            --n;
            std::swap(list[size_t(k)], list[size_t(n)]);
        }
    }
};

}  // namespace Norvik::ExtensionMethod
