#pragma once
// Counting the allocations of a piece of work: replaces the global operator new of the test
// program, so include it from exactly one source file of that program.
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

namespace gf::test::alloc {
inline std::atomic<bool> g_counting{false};
inline std::atomic<long> g_allocations{0};
}  // namespace gf::test::alloc

// Counts every allocation of this test program while counting is on.
void* operator new(std::size_t size) {
  if (gf::test::alloc::g_counting.load(std::memory_order_relaxed))
    gf::test::alloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace gf::test {

// How many allocations `work` made.
inline long CountAllocations(const std::function<void()>& work) {
  alloc::g_allocations = 0;
  alloc::g_counting = true;
  work();
  alloc::g_counting = false;
  return alloc::g_allocations;
}

}  // namespace gf::test
