#pragma once
// Counts every operator new while `g_counting` is set, so a test can show a warm path allocates
// nothing. The replacement operators live in AllocationCounter.cpp, built into the test programs
// that use this.
#include <atomic>

namespace testutil {
extern std::atomic<bool> g_counting;
extern std::atomic<long> g_allocations;
}  // namespace testutil
