/*
 * Fills shelves from the top of the page, sorting indexes rather than rectangles so that a
 * caller's parallel arrays still match.
 */
#include "ShelfPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace fontbake {

int packShelves(std::vector<PackedRect>& rects, int pageWidth, int spacing) {
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The stable sort keeps equal heights in input order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rects[a].h > rects[b].h; });
    int x = spacing, y = spacing, rowHeight = 0;
    for (size_t i : order) {
        PackedRect& r = rects[i];
        if (r.w + 2 * spacing > pageWidth) {
            throw std::runtime_error("glyph wider than the page");
        }
        // On a 20-pixel page with spacing 2, a second 8-wide box would need 12 + 8 + 2 = 22, so it
        // starts a new row.
        if (x + r.w + spacing > pageWidth) {
            x = spacing;
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + spacing;
        rowHeight = std::max(rowHeight, r.h);
    }
    return y + rowHeight + spacing;
}

}  // namespace fontbake
