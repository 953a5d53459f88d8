#pragma once

// SDL 2.26's linear stretch of 32-bit pixels (SDL_SoftStretchLinear as its SSE2 code computes
// it) one destination row at a time and for any span of columns, so that a caller can stretch
// just the part of a large destination that shows. Every destination pixel samples two
// neighbouring source pixels per axis with a weight in 128ths, its position stepped in 16.16
// fixed point from the whole rectangles; edge pixels repeat the outermost source pixel:
//   v = a * (128 - wy) + b * wy  per channel (vertical first, kept whole),
//   out = (v0 * (128 - wx) + v1 * wx) >> 14

#include <cstdint>
#include <vector>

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
    // pixels); valid until the next prepare() or row().
    const std::uint32_t* row(const std::uint32_t* source, int pitch, int y);

  private:
    // A wanted column: the first of the two sums it weighs (counted from firstSource_) and the
    // weights of both as two 16-bit halves, the first's low.
    struct Column {
        int first = 0;
        std::uint32_t weights = 0;
    };

    int sourceHeight_ = 0, destinationHeight_ = 0;
    int firstSource_ = 0;    // the leftmost source column the wanted columns sample
    int sourceColumns_ = 0;  // how many source columns from there they sample
    std::vector<Column> columns_;
    // Four channels per source column, vertically weighted, and one more column of zeros, so
    // that every wanted column reads the pair from its first on.
    std::vector<std::uint16_t> sums_;
    std::vector<std::uint32_t> out_;
    StretchTap lastRow_{-1, -1, -1};
};

}  // namespace eng::sdl
