#pragma once

// A headless run makes and frees buffers of many megabytes (decoded atlases, frames read back
// for screenshots). glibc hands such blocks to the kernel on every free and takes fresh,
// zeroed pages for the next, each page a fault; kept in the heap, they are used again.

namespace eng::sdl {

// From now on large freed blocks stay with the process for reuse. No effect off glibc.
void keepLargeBlocksForReuse();

}  // namespace eng::sdl
