#pragma once

// Counts every operator new of the benchmark program, so a benchmark can report how many
// allocations one iteration makes.

#include <cstddef>

namespace nav_bench {

std::size_t allocationCount();
// Only those made by the calling thread (a benchmark with a worker thread of its own).
std::size_t allocationCountOnThisThread();

// Called on every allocation of the calling thread while set (null: none), to find where
// they come from. Allocations the hook makes itself are counted but not reported again.
using AllocationHook = void (*)(std::size_t size);
void setAllocationHookOnThisThread(AllocationHook hook);

}  // namespace nav_bench
