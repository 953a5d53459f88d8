#include "engine/platform/sdl/SoftwareStretch.h"

#include <SDL.h>

#include <cstddef>

namespace eng::sdl {

namespace {

constexpr int kOne = 128;  // weights are in 128ths

// SDL's stepping along one axis: the source step in 16.16 and the first pixel's position,
// rounded as SDL rounds it (to match pixman).
struct Axis {
    int sourceSize = 1;
    std::int64_t step = 0, start = 0;

    Axis(int source, int destination) : sourceSize(source) {
        step = static_cast<std::int64_t>((static_cast<std::uint32_t>(source) << 16) /
                                         static_cast<std::uint32_t>(destination));
        start = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
    }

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

StretchTap stretchTap(int sourceSize, int destinationSize, int index) {
    return Axis(sourceSize, destinationSize).tap(index);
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
    sourceHeight_ = sourceHeight;
    destinationHeight_ = destinationHeight;
    const Axis across(sourceWidth, destinationWidth);
    columns_.clear();
    for (int x = firstColumn; x < endColumn; ++x) columns_.push_back(across.tap(x));
    firstSource_ = columns_.empty() ? 0 : columns_.front().first;
    for (StretchTap& t : columns_) {
        t.first -= firstSource_;
        t.second -= firstSource_;
    }
    const int sourceColumns = columns_.empty() ? 0 : columns_.back().second + 1;
    sums_.resize(static_cast<std::size_t>(sourceColumns) * 4);
    out_.resize(columns_.size());
    lastRow_ = {-1, -1, -1};
}

const std::uint32_t* LinearStretch::row(const std::uint32_t* source, int pitch, int y) {
    const StretchTap down = Axis(sourceHeight_, destinationHeight_).tap(y);
    // Rows sampling the same source rows alike (the edges' repeated ones) come out alike.
    if (down.first == lastRow_.first && down.second == lastRow_.second &&
        down.weight == lastRow_.weight)
        return out_.data();
    lastRow_ = down;
    const std::uint32_t* above = source + static_cast<std::ptrdiff_t>(down.first) * pitch;
    const std::uint32_t* below = source + static_cast<std::ptrdiff_t>(down.second) * pitch;
    above += firstSource_;
    below += firstSource_;
    const unsigned wb = static_cast<unsigned>(down.weight), wa = kOne - wb;
    const std::size_t sourceColumns = sums_.size() / 4;
    for (std::size_t k = 0; k < sourceColumns; ++k) {
        const std::uint32_t a = above[k], b = below[k];
        for (unsigned c = 0; c < 4; ++c)
            sums_[k * 4 + c] = static_cast<std::uint16_t>(((a >> (8 * c)) & 0xFF) * wa +
                                                          ((b >> (8 * c)) & 0xFF) * wb);
    }
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        const StretchTap& t = columns_[x];
        const std::uint16_t* left = &sums_[static_cast<std::size_t>(t.first) * 4];
        const std::uint16_t* right = &sums_[static_cast<std::size_t>(t.second) * 4];
        const unsigned wr = static_cast<unsigned>(t.weight), wl = kOne - wr;
        std::uint32_t pixel = 0;
        for (unsigned c = 0; c < 4; ++c) pixel |= ((left[c] * wl + right[c] * wr) >> 14) << (8 * c);
        out_[x] = pixel;
    }
    return out_.data();
}

}  // namespace eng::sdl
