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

// Source pixels k and k + 1 side by side channel by channel (eight 16-bit lanes at pairs[8 * k],
// the two pixels' first channel, then their second...) for k in [0, last]: each column then
// weighs its two pixels in one step. texels[last + 1] must exist.
void pairUp(const std::uint32_t* texels, int last, std::uint16_t* pairs);

// Four channels of `count` columns of one source row into `across`, from its pairUp() pairs
// (columns counted from the same pixel). `spread` holds each column's weights four times
// over.
void weighAcross(const std::uint16_t* pairs, const Column* columns, const std::uint32_t* spread,
                 int count, std::uint16_t* across, BlendPath path);

// `count` pixels from the passes of the two source rows, the lower weighing `weightBelow` in
// 128ths.
void weighDown(const std::uint16_t* above, const std::uint16_t* below, unsigned weightBelow,
               int count, std::uint32_t* out, BlendPath path);

// The same pixels blended over dst as blendPixelAlpha blends them; `scratch` (count pixels)
// holds them on the way where the processor cannot blend them as they come.
void blendDown(const std::uint16_t* above, const std::uint16_t* below, unsigned weightBelow,
               int count, std::uint32_t* dst, std::uint32_t* scratch, BlendPath path);

}  // namespace eng::sdl::stretch_passes
