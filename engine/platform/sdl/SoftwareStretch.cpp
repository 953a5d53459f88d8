/*
 * Stretches a 32-bit picture linearly, one destination row at a time, and either returns the row
 * or blends it over a target. prepare fixes the sizes and the wanted columns and must come first;
 * row and blendRow then find the source rows a destination row samples, get each weighted across
 * from sourceRow, and weigh them together downwards. Weighted source rows are cached by row number
 * alone, so the source pixels must not change until the next prepare. blendRow also uses the
 * uniform parts noted for each source row to skip or fill.
 */
#include "engine/platform/sdl/SoftwareStretch.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace eng::sdl {

namespace {

constexpr int kOne = 128;  // weights are in 128ths

// SDL's stepping along one axis: the source step in 16.16 and the first pixel's position,
// rounded as SDL rounds it (to match pixman).
struct Axis {
    int sourceSize = 1;
    std::int64_t step = 0, start = 0;

    // The start is half a step less half a pixel, which lines up the pixel centres. Stretching 2
    // pixels to 4 gives a step of 32768, half a pixel, and a start of -16384.
    Axis(int source, int destination) : sourceSize(source) {
        step = static_cast<std::int64_t>((static_cast<std::uint32_t>(source) << 16) /
                                         static_cast<std::uint32_t>(destination));
        start = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
    }

    // Positions before the first or past the last centre repeat the edge pixel at weight 0.
    // Stretching 2 to 4, index 0 lies at -16384 and gives {0, 0, 0}; index 1 at 16384 gives {0, 1,
    // 32}, 96 parts of pixel 0 to 32 of pixel 1; index 3 at 81920 gives {1, 1, 0}.
    StretchTap tap(int index) const {
        const std::int64_t position = start + index * step;
        if (position < 0)
            return {0, 0, 0};
        const int at = static_cast<int>(position >> 16);
        if (at > sourceSize - 2)
            return {sourceSize - 1, sourceSize - 1, 0};
        return {at, at + 1, static_cast<int>((position >> 9) & (kOne - 1))};
    }
};

}  // namespace

bool stretchSizeSupported(int sourceSize, int destinationSize) {
    // Past 32767 source pixels SDL's positions overflow its int; it refuses past 65535.
    return sourceSize > 0 && destinationSize > 0 && sourceSize < 32768 && destinationSize < 32768;
}

bool linearStretchMatchesSdl() {
#if defined(__x86_64__) || defined(_M_X64)
    return SDL_HasSSE2() == SDL_TRUE;
#else
    return false;
#endif
}

void LinearStretch::prepare(int sourceWidth, int sourceHeight, int destinationWidth,
                            int destinationHeight, int firstColumn, int endColumn) {
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    destinationHeight_ = destinationHeight;
    const Axis across(sourceWidth, destinationWidth);
    columns_.clear();
    lowest_.clear();
    highest_.clear();
    for (int x = firstColumn; x < endColumn; ++x) {
        const StretchTap t = across.tap(x);
        // Every column weighs a pixel and its right neighbour, as SDL's does: at the right edge
        // the last pixel as the neighbour of the one before it (a one-pixel-wide source is
        // read from narrow_, its pixel twice).
        int first = t.first;
        std::uint32_t left = kOne - static_cast<std::uint32_t>(t.weight);
        std::uint32_t right = static_cast<std::uint32_t>(t.weight);
        if (t.first == t.second && t.first > 0) {
            first = t.first - 1;
            left = 0;
            right = kOne;
        }
        // The left weight sits in the low 16 bits and the right in the high; together they make
        // 128.
        columns_.push_back({first, left | (right << 16)});
    }
    // Counted from the leftmost pixel any wanted column reads.
    firstSource_ = columns_.empty() ? 0 : columns_.front().first;
    spread_.clear();
    for (stretch_passes::Column& column : columns_) {
        column.first -= firstSource_;
        // A pixel of weight 0 does not count as sampled. Neither list ever falls from one column
        // to the next, which the binary searches in findUniform rely on.
        lowest_.push_back((column.weights & 0xFFFF) ? column.first : column.first + 1);
        highest_.push_back((column.weights >> 16) ? column.first + 1 : column.first);
        spread_.insert(spread_.end(), 4, column.weights);
    }
    pairs_.resize(columns_.empty() ? 0 : (static_cast<std::size_t>(columns_.back().first) + 1) * 8);
    out_.resize(columns_.size());
    // No tap yields row -1, so this empties the cache, whose rows were weighted for the old
    // columns.
    for (SourceRow& row : rows_) row.row = -1;
    lastRow_ = {-1, -1, -1};
}

StretchTap LinearStretch::tapDown(int y) const {
    return Axis(sourceHeight_, destinationHeight_).tap(y);
}

LinearStretch::SourceRow& LinearStretch::sourceRow(const std::uint32_t* source, int pitch, int row,
                                                   const SourceRow* keep, BlendPath path) {
    for (SourceRow& kept : rows_)
        if (kept.row == row)
            return kept;
    // Spares the slot the caller still refers to. Going from source rows 4 and 5 to 5 and 6, row 5
    // is found in its slot and only row 6 is worked out, in place of row 4.
    SourceRow& into = keep == &rows_[0] ? rows_[1] : rows_[0];
    into.row = row;
    const std::uint32_t* texels = source + static_cast<std::ptrdiff_t>(row) * pitch + firstSource_;
    if (sourceWidth_ == 1) {
        narrow_[0] = narrow_[1] = texels[0];
        texels = narrow_;
    }
    into.across.resize(columns_.size() * 4);
    stretch_passes::pairUp(texels, static_cast<int>(pairs_.size() / 8) - 1, pairs_.data());
    stretch_passes::weighAcross(pairs_.data(), columns_.data(), spread_.data(),
                                static_cast<int>(columns_.size()), into.across.data(), path);
    findUniform(texels, into.uniform);
    return into;
}

// Splits the row into runs of alpha 0, whatever their colour, or of one identical opaque texel,
// and turns them into column ranges. Texel indices count from firstSource_, as lowest_ and
// highest_ do.
void LinearStretch::findUniform(const std::uint32_t* texels, std::vector<Uniform>& out) const {
    // Shorter parts stretch and blend faster than they split the row.
    constexpr int kShortest = 8;
    out.clear();
    if (columns_.empty())
        return;
    const int last = highest_.back();
    for (int x = lowest_.front(); x <= last;) {
        const std::uint32_t first = texels[x];
        const std::uint32_t a = first >> 24;
        int end = x + 1;
        if (a == 0)
            while (end <= last && (texels[end] >> 24) == 0) ++end;
        else if (a == 255)
            while (end <= last && texels[end] == first) ++end;
        if ((a == 0 || a == 255) && end - x > 1) {
            // The columns sampling only pixels of [x, end).
            const auto begin = std::lower_bound(lowest_.begin(), lowest_.end(), x);
            // Columns straddling the end of a run stay out: for pixels 3 to 5, one sampling 5 and
            // 6 has a highest of 6.
            const auto after = std::upper_bound(highest_.begin(), highest_.end(), end - 1);
            if (after - begin >= kShortest)
                out.push_back({static_cast<int>(begin - lowest_.begin()),
                               static_cast<int>(after - highest_.begin()), first, a == 0});
        }
        x = end;
    }
}

void LinearStretch::weighDown(const SourceRow& above, const SourceRow& below, unsigned weightBelow,
                              int begin, int end, BlendPath path) {
    const auto at = static_cast<std::size_t>(begin) * 4;
    stretch_passes::weighDown(above.across.data() + at, below.across.data() + at, weightBelow,
                              end - begin, out_.data() + begin, path);
}

// The result points into out_, so it holds only until the next call that stretches or prepares.
const std::uint32_t* LinearStretch::row(const std::uint32_t* source, int pitch, int y) {
    const StretchTap down = tapDown(y);
    // Rows sampling the same source rows alike (the edges' repeated ones) come out alike.
    if (down.first == lastRow_.first && down.second == lastRow_.second &&
        down.weight == lastRow_.weight)
        return out_.data();
    lastRow_ = down;
    const BlendPath path = bestBlendPath();
    const SourceRow& above = sourceRow(source, pitch, down.first, nullptr, path);
    // At weight 0 the lower row adds nothing, so it is not stretched at all.
    const SourceRow& below =
        down.weight == 0 ? above : sourceRow(source, pitch, down.second, &above, path);
    weighDown(above, below, static_cast<unsigned>(down.weight), 0,
              static_cast<int>(columns_.size()), path);
    return out_.data();
}

void LinearStretch::blendRow(const std::uint32_t* source, int pitch, int y, std::uint32_t* dst,
                             BlendPath path) {
    const StretchTap down = tapDown(y);
    lastRow_ = {-1, -1, -1};  // out_ is left stretched only in parts
    const SourceRow& above = sourceRow(source, pitch, down.first, nullptr, path);
    const SourceRow& below =
        down.weight == 0 ? above : sourceRow(source, pitch, down.second, &above, path);
    const std::vector<Uniform>* uniform = &above.uniform;
    if (&below != &above) {
        // Uniform in this row where both source rows are, and alike.
        both_.clear();
        const std::vector<Uniform>& a = above.uniform;
        const std::vector<Uniform>& b = below.uniform;
        // Takes the overlap of the two current parts, then moves on from the one that ends first,
        // which needs both lists in column order. Opaque [0, 40) above and [10, 60) below in the
        // same colour give [10, 40); differing colours give nothing and are blended.
        for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
            const int begin = std::max(a[i].begin, b[j].begin);
            const int end = std::min(a[i].end, b[j].end);
            if (begin < end && a[i].transparent == b[j].transparent &&
                (a[i].transparent || a[i].colour == b[j].colour))
                both_.push_back({begin, end, a[i].colour, a[i].transparent});
            if (a[i].end < b[j].end)
                ++i;
            else
                ++j;
        }
        uniform = &both_;
    }
    auto stretchAndBlend = [&](int begin, int end) {
        if (begin >= end)
            return;
        const auto at = static_cast<std::size_t>(begin) * 4;
        stretch_passes::blendDown(above.across.data() + at, below.across.data() + at,
                                  static_cast<unsigned>(down.weight), end - begin, dst + begin,
                                  out_.data() + begin, path);
    };
    int x = 0;
    // Blends the gap before each part, then stores an opaque part's colour or leaves dst as it is
    // under a transparent one. With no parts, the call after the loop blends the whole row.
    for (const Uniform& part : *uniform) {
        stretchAndBlend(x, part.begin);
        if (!part.transparent)
            fillRow(dst + part.begin, part.end - part.begin, part.colour, path);
        x = part.end;
    }
    stretchAndBlend(x, static_cast<int>(columns_.size()));
}

}  // namespace eng::sdl
