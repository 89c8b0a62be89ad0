#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The sanitizers' own operators must not be mixed with these.
#if defined(__SANITIZE_ADDRESS__)
#define BW_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BW_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef BW_COUNT_ALLOCATIONS
#define BW_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

#if BW_COUNT_ALLOCATIONS
// GCC pairs the replaced operators with malloc and free across inlining and warns, wrongly.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif  // BW_COUNT_ALLOCATIONS

namespace testing_support {

long long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
bool AllocationsCounted() { return BW_COUNT_ALLOCATIONS != 0; }

}  // namespace testing_support
