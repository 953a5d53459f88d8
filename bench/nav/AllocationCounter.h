#pragma once

// Counts every operator new of the benchmark program, so a benchmark can report how many
// allocations one iteration makes.

#include <cstddef>

namespace nav_bench {

std::size_t allocationCount();
// Only those made by the calling thread (a benchmark with a worker thread of its own).
std::size_t allocationCountOnThisThread();

}  // namespace nav_bench
