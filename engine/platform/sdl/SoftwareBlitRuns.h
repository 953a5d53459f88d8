#pragma once

// What a large picture blended often (the darkness mask) keeps beside its texels so that a
// blend does as little as it can: along each row, long runs of fully transparent texels
// (skipped) and of one opaque colour (filled), and between them the texels that really blend,
// kept weighted (weightedTexel) one after the other, so that each frame multiplies only the
// background and reads the texels as one stream instead of a row's worth apart. The pixels
// come out exactly as blending the texels themselves makes them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/sdl/SoftwareBlitKernels.h"

namespace eng::sdl {

class TexelRuns {
  public:
    enum class Kind : std::uint8_t { Blend, Skip, Fill };
    struct Run {
        int start = 0, length = 0;
        Kind kind = Kind::Blend;
        std::uint32_t colour = 0;  // of a Fill run
    };

    // `pitch` in texels. The pixels must stay as they are while this lives.
    TexelRuns(const std::uint32_t* pixels, int pitch, int width, int height);

    // Covering row y from left to right; scanned when first asked for.
    std::vector<Run> row(int y);
    // Blends texels [from, to) of row y over out[0, to - from).
    void blendRow(int y, int from, int to, std::uint32_t* out, BlendPath path);

  private:
    // A run as kept: those of all rows one after the other in the order the rows were first
    // asked for, so that the rows of a picture drawn every frame are read as one stream.
    struct Span {
        int start = 0, length = 0;
        std::uint32_t colour = 0;  // of a Fill run
        // Of a Blend run, once it has been blended: its first texel in weighted_, and whether
        // all its texels are translucent (none to skip or copy on its own).
        std::uint32_t weighted = 0;
        Kind kind = Kind::Blend;
        bool blended = false, translucent = false;
    };
    struct Row {
        std::uint32_t first = 0, count = 0;  // in spans_
        // The span the last blend of this row began in, counted from `first`: a picture drawn
        // every frame begins in the same one again, without a search through the atlas's
        // other pictures on that row.
        std::uint32_t lastStart = 0;
        bool scanned = false;
    };
    Row& scanned(int y);
    void weigh(int y, Span& span);

    const std::uint32_t* pixels_;
    int pitch_, width_;
    std::vector<Row> rows_;
    std::vector<Span> spans_;
    // Runs are weighted the first time they are blended, so the rows of one picture drawn
    // together lie one after the other, and the parts of an atlas never drawn large cost nothing.
    std::vector<std::uint32_t> weighted_;
};

}  // namespace eng::sdl
