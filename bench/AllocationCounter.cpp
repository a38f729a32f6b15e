// Replaces the global allocation functions with counting ones.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so it already holds zero if another file's static initialiser allocates
// before main.
std::atomic<size_t> allAllocations{0};
// Trivially initialised, so it is safe to touch from inside operator new.
thread_local size_t threadAllocations = 0;

void CountOne() {
  // Relaxed order is enough because no other data is published through this total.
  allAllocations.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocations;
}
}  // namespace

namespace bench {
size_t AllocationCount() { return threadAllocations; }
size_t AllThreadsAllocationCount() { return allAllocations.load(std::memory_order_relaxed); }
}  // namespace bench

void* operator new(std::size_t size) {
  CountOne();
  // malloc(0) may return null, which would look like exhaustion here, so a request for 0 bytes
  // asks for 1.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards without counting, so an array allocation adds one, not two.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  CountOne();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Must pair with the malloc above. Frees leave both counts alone, so they only grow and a
// difference gives allocations made.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
