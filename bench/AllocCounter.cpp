/*
 * The replaced new operators share one malloc-based function that bumps a counter between start()
 * and stop(); the deletes pair with it through free.
 */
#include "AllocCounter.h"

#include <cstdlib>
#include <new>

namespace {
bool gCounting = false;
std::size_t gAllocs = 0;

void* countedAlloc(std::size_t n) {
  if (gCounting) ++gAllocs;
  // malloc(0) may return null, which would pass for exhaustion here, so size 0 asks for 1 byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace benchalloc {
void start() {
  gAllocs = 0;
  gCounting = true;
}
std::size_t stop() {
  gCounting = false;
  return gAllocs;
}
}  // namespace benchalloc

void* operator new(std::size_t n) { return countedAlloc(n); }
void* operator new[](std::size_t n) { return countedAlloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  // bad_alloc leaving a noexcept function would terminate the program.
  try {
    return countedAlloc(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// free needs no size, so it is ignored.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
