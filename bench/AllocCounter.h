#pragma once
// Counts the heap allocations made while counting is on, through the global operator new that
// AllocCounter.cpp replaces for the whole benchmark program. For the `allocs` counters of the
// step benchmarks, which should read 0.
#include <cstddef>

namespace benchalloc {

// Starts counting from 0.
void start();
// Stops counting; the allocations made since start().
std::size_t stop();

}  // namespace benchalloc
