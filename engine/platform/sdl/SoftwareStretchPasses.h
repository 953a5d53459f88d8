#pragma once

// The two passes of SoftwareStretch's linear stretch, each over one row. SDL weighs vertically
// first and keeps the sums whole until its single shift at the end, so the products come out
// the same in either order; these weigh across first, which lets a source row's pass serve
// every destination row that samples it:
//   across = p[first] * (128 - wx) + p[first + 1] * wx  per channel (at most 32640),
//   out = (above * (128 - wy) + below * wy) >> 14

#include <cstdint>

#include "engine/platform/sdl/SoftwareBlitKernels.h"

namespace eng::sdl::stretch_passes {

// A destination column: the first of the two source pixels it weighs and their weights as two
// 16-bit halves, the first's low.
struct Column {
    int first = 0;
    std::uint32_t weights = 0;
};

// Four channels of `count` columns of one source row (`texels` from its leftmost pixel) into
// `across`. Each column reads texels[first] and texels[first + 1].
void weighAcross(const std::uint32_t* texels, const Column* columns, int count,
                 std::uint16_t* across);

// `count` pixels from the passes of the two source rows, the lower weighing `weightBelow` in
// 128ths.
void weighDown(const std::uint16_t* above, const std::uint16_t* below, unsigned weightBelow,
               int count, std::uint32_t* out, BlendPath path);

}  // namespace eng::sdl::stretch_passes
