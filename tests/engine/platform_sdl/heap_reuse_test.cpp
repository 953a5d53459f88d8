/*
 * Checks that, after tuning glibc, a block of about 28 MiB no longer gets a memory mapping of its
 * own.
 */
#include "engine/platform/sdl/HeapReuse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

TEST(HeapReuse, ABlockAsLargeAsAnAtlasComesFromTheHeapNotFreshPages) {
#if defined(__GLIBC__)
    eng::sdl::keepLargeBlocksForReuse();
    // hblkhd counts the bytes in separately mapped blocks, so it must not grow.
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    // A 2048 x 3612 RGBA picture.
    const std::size_t size = 2048u * 3612u * 4u;
    void* block = std::malloc(size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 4096);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "mapped apart from the heap";
    std::free(block);
#else
    GTEST_SKIP() << "only glibc's allocator is tuned";
#endif
}
