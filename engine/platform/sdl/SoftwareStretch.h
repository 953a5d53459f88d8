#pragma once

// SDL 2.26's linear stretch of 32-bit pixels (SDL_SoftStretchLinear as its SSE2 code computes
// it) one destination row at a time and for any span of columns, so that a caller can stretch
// just the part of a large destination that shows. Every destination pixel samples two
// neighbouring source pixels per axis with a weight in 128ths, its position stepped in 16.16
// fixed point from the whole rectangles; edge pixels repeat the outermost source pixel:
//   v = a * (128 - wy) + b * wy  per channel (vertical first, kept whole),
//   out = (v0 * (128 - wx) + v1 * wx) >> 14
// The products are whole until the last shift, so this weighs across first instead
// (SoftwareStretchPasses) and keeps the passes of the two source rows last sampled: an
// enlarged picture's next destination row mostly samples the same ones.

#include <cstdint>
#include <vector>

#include "engine/platform/sdl/SoftwareBlitKernels.h"
#include "engine/platform/sdl/SoftwareStretchPasses.h"

namespace eng::sdl {

// Where a destination pixel of one axis samples the source: the two source pixels and
// the second's weight in 128ths.
struct StretchTap {
    int first = 0, second = 0, weight = 0;
};

// Sizes this stretch reproduces SDL's for (SDL refuses larger ones or overflows its fixed point).
bool stretchSizeSupported(int sourceSize, int destinationSize);

// Whether SDL on this processor takes the SSE2 code this arithmetic follows (its plain and
// NEON code round differently).
bool linearStretchMatchesSdl();

class LinearStretch {
  public:
    // A `source` of sourceWidth x sourceHeight stretched to destinationWidth x
    // destinationHeight, of which columns [firstColumn, endColumn) are wanted.
    void prepare(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight,
                 int firstColumn, int endColumn);
    // The wanted columns of destination row `y` from the source's top-left pixel (pitch in
    // pixels); valid until the next prepare(), row() or blendRow().
    const std::uint32_t* row(const std::uint32_t* source, int pitch, int y);
    // The wanted columns of row `y` blended over dst (as blendPixelAlpha blends them), stretching
    // only where the source is neither wholly transparent (left alone) nor one opaque colour
    // (stored as it is).
    void blendRow(const std::uint32_t* source, int pitch, int y, std::uint32_t* dst,
                  BlendPath path);

  private:
    // Wanted columns [begin, end) whose every sampled source pixel of one row (or of both rows)
    // is transparent, or is the one opaque `colour`.
    struct Uniform {
        int begin = 0, end = 0;
        std::uint32_t colour = 0;
        bool transparent = false;
    };
    // One source row's pass across the wanted columns and its uniform parts.
    struct SourceRow {
        int row = -1;
        std::vector<std::uint16_t> across;
        std::vector<Uniform> uniform;
    };

    StretchTap tapDown(int y) const;
    SourceRow& sourceRow(const std::uint32_t* source, int pitch, int row, const SourceRow* keep,
                         BlendPath path);
    void findUniform(const std::uint32_t* texels, std::vector<Uniform>& out) const;
    void weighDown(const SourceRow& above, const SourceRow& below, unsigned weightBelow, int begin,
                   int end, BlendPath path);

    int sourceWidth_ = 0, sourceHeight_ = 0, destinationHeight_ = 0;
    int firstSource_ = 0;  // the leftmost source pixel the wanted columns read
    // Counted from firstSource_; with each column's weights four times over beside them.
    std::vector<stretch_passes::Column> columns_;
    std::vector<std::uint32_t> spread_;
    std::vector<std::uint16_t> pairs_;  // of the source row being weighed
    // Of each wanted column, the lowest and highest source pixel it gives any weight.
    std::vector<int> lowest_, highest_;
    SourceRow rows_[2];
    std::vector<Uniform> both_;
    std::vector<std::uint32_t> out_;
    std::uint32_t narrow_[2] = {0, 0};  // a one-pixel-wide source's pixel, twice
    StretchTap lastRow_{-1, -1, -1};
};

}  // namespace eng::sdl
