#pragma once

// Places rectangles into one bin with the maximal-rectangles method (best short side fit),
// optionally turning a rectangle by 90 degrees when that fits better.

#include <optional>
#include <vector>

#include "Surface.h"

namespace content {

struct Placement {
    int x = 0;
    int y = 0;
    bool rotated = false;  // occupies h x w when true
};

class MaxRectsPacker {
  public:
    MaxRectsPacker(int width, int height, bool allowRotation);

    // Reserves w x h; nothing when it does not fit.
    std::optional<Placement> insert(int w, int h);

  private:
    void splitAround(const PixelRect& used);
    void pruneContained();

    bool allowRotation_;
    std::vector<PixelRect> free_;
};

struct PackRequest {
    int w = 0;
    int h = 0;
};

struct PackResult {
    int width = 0;
    int height = 0;
    std::vector<Placement> placements;  // same order as the requests
};

// Packs every request, each padded by `padding` pixels, into the squarest, then smallest, bin
// whose width is a power of two up to maxSize and whose height is at most maxSize. Empty when
// nothing fits.
std::optional<PackResult> packAll(const std::vector<PackRequest>& requests, int padding,
                                  int maxSize, bool allowRotation);

}  // namespace content
