// Heap allocations counted while Counting is set: the GUI benchmarks replace
// the global allocator with one that counts (allocation_count.cpp).
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<bool> Counting;
extern std::atomic<int64_t> Allocations;
