#pragma once

// Packs rectangles left to right in rows ("shelves") of a fixed-width page.

#include <vector>

namespace fontbake {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Places every size (tallest first, so rows stay tight) with `spacing` pixels between
// neighbours and from the page edge. Returns the height used; rects come back in input order.
int packShelves(std::vector<PackedRect>& rects, int pageWidth, int spacing);

}  // namespace fontbake
