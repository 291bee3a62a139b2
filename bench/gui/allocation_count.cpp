// The counting global allocator of the GUI benchmarks.
#include "allocation_count.h"

#include <cstdlib>
#include <new>

// GCC takes the replaced pair for a mismatch where it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

std::atomic<bool> Counting{false};
std::atomic<int64_t> Allocations{0};

void* operator new(std::size_t size) {
  if (Counting.load(std::memory_order_relaxed)) Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
