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
    const std::vector<Run>& row(int y);
    // Blends texels [from, to) of row y over out[0, to - from).
    void blendRow(int y, int from, int to, std::uint32_t* out, BlendPath path);

  private:
    // Of a Blend run, once it has been blended: where its weighted texels begin in weighted_,
    // and whether all of them are translucent (none to skip or copy on its own).
    struct Weighted {
        std::size_t offset;
        bool translucent;
    };
    struct Row {
        std::vector<Run> runs;
        std::vector<Weighted> weighted;  // one for each run
        // The run the last blend of this row began in: a picture drawn every frame begins in
        // the same one again, without a search through the atlas's other pictures.
        std::size_t firstRun = 0;
        bool scanned = false;
    };
    Row& scanned(int y);

    const std::uint32_t* pixels_;
    int pitch_, width_;
    std::vector<Row> rows_;
    // Runs are weighted the first time they are blended, so the rows of one picture drawn
    // together lie one after the other, and the parts of an atlas never drawn large cost nothing.
    std::vector<std::uint32_t> weighted_;
};

}  // namespace eng::sdl
