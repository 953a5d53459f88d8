/*
 * Replaces the global operator new and delete with malloc and free, adding each request to a
 * program-wide and a per-thread tally. Deletes change neither, so the tallies show allocations
 * made, not blocks still live.
 */
#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/nav/AllocationCounter.h"

namespace {

std::atomic<std::size_t> allocations{0};
thread_local std::size_t threadAllocations = 0;
thread_local nav_bench::AllocationHook threadHook = nullptr;
thread_local bool inHook = false;

}  // namespace

namespace nav_bench {

std::size_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

std::size_t allocationCountOnThisThread() {
    return threadAllocations;
}

void setAllocationHookOnThisThread(AllocationHook hook) {
    threadHook = hook;
}

}  // namespace nav_bench

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (threadHook && !inHook) {
        // Without this flag a hook that allocates would call itself without end.
        inHook = true;
        threadHook(size);
        inHook = false;
    }
    // malloc(0) may return null, which would be taken for a failure here.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
