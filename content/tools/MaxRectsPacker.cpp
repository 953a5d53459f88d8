/*
 * Finds places for rectangles in a bin by keeping a list of free rectangles that may overlap one
 * another. Each insert picks the tightest free one, cuts the used area out of every free rectangle
 * it touches and then drops those lying inside others. packAll runs this afresh for a series of
 * bin widths and keeps the best finished result.
 */
#include "MaxRectsPacker.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace content {

namespace {

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

MaxRectsPacker::MaxRectsPacker(int width, int height, bool allowRotation)
    : allowRotation_(allowRotation), free_{{0, 0, width, height}} {}

// Scores each free rectangle by the smaller gap left over, then by the larger. In a free 100x60, a
// 30x50 request leaves 70 and 10, score 10; turned to 50x30 it leaves 50 and 30, score 30, so it
// stays upright. When nothing fits, the free list is left as it was.
std::optional<Placement> MaxRectsPacker::insert(int w, int h) {
    int bestShort = INT_MAX;
    int bestLong = INT_MAX;
    std::optional<Placement> best;
    PixelRect bestRect;
    auto consider = [&](const PixelRect& f, int rw, int rh, bool rotated) {
        if (rw > f.w || rh > f.h) {
            return;
        }
        const int leftW = f.w - rw;
        const int leftH = f.h - rh;
        const int s = std::min(leftW, leftH);
        const int l = std::max(leftW, leftH);
        // Ties go to the upper-left so the bin stays short.
        if (s < bestShort || (s == bestShort && l < bestLong) ||
            (s == bestShort && l == bestLong && best && f.y < best->y)) {
            bestShort = s;
            bestLong = l;
            best = Placement{f.x, f.y, rotated};
            bestRect = {f.x, f.y, rw, rh};
        }
    };
    for (const PixelRect& f : free_) {
        consider(f, w, h, false);
        // A square gains nothing from turning.
        if (allowRotation_ && w != h) {
            consider(f, h, w, true);
        }
    }
    if (best) {
        // Splitting comes first, since the pieces it makes may contain one another.
        splitAround(bestRect);
        pruneContained();
    }
    return best;
}

// Replaces an overlapped free rectangle by up to four strips, each running its full height or
// width. Using 40x30 in the corner of a 100x100 bin leaves 60x100 on the right and 100x70 below.
// They share a 60x70 corner on purpose: a later rectangle may need either shape.
void MaxRectsPacker::splitAround(const PixelRect& used) {
    std::vector<PixelRect> next;
    next.reserve(free_.size() * 2);
    for (const PixelRect& f : free_) {
        if (!overlaps(f, used)) {
            next.push_back(f);
            continue;
        }
        if (used.x > f.x) {
            next.push_back({f.x, f.y, used.x - f.x, f.h});
        }
        if (used.x + used.w < f.x + f.w) {
            next.push_back({used.x + used.w, f.y, f.x + f.w - (used.x + used.w), f.h});
        }
        if (used.y > f.y) {
            next.push_back({f.x, f.y, f.w, used.y - f.y});
        }
        if (used.y + used.h < f.y + f.h) {
            next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - (used.y + used.h)});
        }
    }
    free_ = std::move(next);
}

// Tests against the full old list, not the kept one. The index rule for equals is needed because
// two equal rectangles contain each other and would both vanish.
void MaxRectsPacker::pruneContained() {
    std::vector<PixelRect> kept;
    for (std::size_t i = 0; i < free_.size(); ++i) {
        bool inside = false;
        for (std::size_t j = 0; j < free_.size() && !inside; ++j) {
            if (i == j) {
                continue;
            }
            // Of two equal rectangles keep the first.
            inside = contains(free_[j], free_[i]) && (free_[j] != free_[i] || j < i);
        }
        if (!inside) {
            kept.push_back(free_[i]);
        }
    }
    free_ = std::move(kept);
}

std::optional<PackResult> packAll(const std::vector<PackRequest>& requests, int padding,
                                  int maxSize, bool allowRotation) {
    // Sorts indices instead of requests, so placements can be stored in the caller's order. The
    // stable sort keeps equal sizes in that order.
    std::vector<std::size_t> order(requests.size());
    std::iota(order.begin(), order.end(), 0);
    // Big first: the usual order that keeps maximal rectangles efficient.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int sa = std::max(requests[a].w, requests[a].h);
        const int sb = std::max(requests[b].w, requests[b].h);
        if (sa != sb) {
            return sa > sb;
        }
        return requests[a].w * requests[a].h > requests[b].w * requests[b].h;
    });

    std::optional<PackResult> best;
    long bestArea = LONG_MAX;
    int bestSide = INT_MAX;
    // Each width starts with an empty bin of full height; the height really used is measured
    // afterwards. No requests at all give width 64 and height 0.
    for (int width = 64; width <= maxSize; width *= 2) {
        MaxRectsPacker packer(width, maxSize, allowRotation);
        PackResult result{width, 0, std::vector<Placement>(requests.size())};
        bool ok = true;
        for (std::size_t i : order) {
            auto p = packer.insert(requests[i].w + padding, requests[i].h + padding);
            if (!p) {
                ok = false;
                break;
            }
            result.placements[i] = *p;
            // A turned request is as tall as its width.
            const int usedH = p->rotated ? requests[i].w : requests[i].h;
            result.height = std::max(result.height, p->y + usedH + padding);
        }
        if (!ok) {
            continue;
        }
        // Rounds up to a multiple of 4: 101 becomes 104 and 100 stays.
        result.height = (result.height + 3) / 4 * 4;
        // Squarer textures first (the larger side is what a device limits), then less area.
        const long area = static_cast<long>(result.width) * result.height;
        const int side = std::max(result.width, result.height);
        // 256x300 beats 512x120, as 300 is less than 512. 256x512 and 512x200 tie at 512, and the
        // second wins with less area.
        if (side < bestSide || (side == bestSide && area < bestArea)) {
            bestSide = side;
            bestArea = area;
            best = result;
        }
    }
    return best;
}

}  // namespace content
