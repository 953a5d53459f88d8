#include "engine/platform/sdl/HeapReuse.h"

// Any C library header says which C library it is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::sdl {

void keepLargeBlocksForReuse() {
#if defined(__GLIBC__)
    // Above every atlas (a 2048 x 4096 picture is 32 MiB) and every frame read back.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    // The top of the heap is given back only beyond this much free memory.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

}  // namespace eng::sdl
