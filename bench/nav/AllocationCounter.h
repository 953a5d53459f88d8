#pragma once

// Counts every operator new of the benchmark program, so a benchmark can report how many
// allocations one iteration makes.

#include <cstddef>

namespace nav_bench {

std::size_t allocationCount();

}  // namespace nav_bench
