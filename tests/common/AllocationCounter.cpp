#include "tests/common/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace testutil {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace testutil

namespace {
void* Counted(std::size_t size) {
    if (testutil::g_counting.load(std::memory_order_relaxed))
        testutil::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

// GCC pairs the malloc and free below with new/delete and warns; they are the pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
