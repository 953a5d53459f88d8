#include "engine/platform/sdl/SoftwareStretch.h"

#include <SDL.h>

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    firstSource_ = firstColumn < endColumn ? across.tap(firstColumn).first : 0;
    sourceColumns_ =
        firstColumn < endColumn ? across.tap(endColumn - 1).second + 1 - firstSource_ : 0;
    for (int x = firstColumn; x < endColumn; ++x) {
        // A column repeating one source pixel weighs it fully and its neighbour (perhaps the
        // column of zeros) not at all.
        const StretchTap t = across.tap(x);
        const auto second = static_cast<std::uint32_t>(t.weight);
        columns_.push_back({t.first - firstSource_, (kOne - second) | (second << 16)});
    }
    sums_.assign((static_cast<std::size_t>(sourceColumns_) + 1) * 4, 0);
    out_.resize(columns_.size());
    lastRow_ = {-1, -1, -1};
}

namespace {

void weighRows(const std::uint32_t* above, const std::uint32_t* below, unsigned weightBelow,
               int count, std::uint16_t* sums) {
    const unsigned weightAbove = kOne - weightBelow;
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(static_cast<short>(weightAbove));
    const __m128i wb = _mm_set1_epi16(static_cast<short>(weightBelow));
    for (; k + 4 <= count; k += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + k));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wa),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wa),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + k * 4), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + k * 4 + 8), hi);
    }
#endif
    for (; k < count; ++k)
        for (unsigned c = 0; c < 4; ++c)
            sums[k * 4 + c] =
                static_cast<std::uint16_t>(((above[k] >> (8 * c)) & 0xFF) * weightAbove +
                                           ((below[k] >> (8 * c)) & 0xFF) * weightBelow);
}

#if defined(__SSE2__)
// Four channels of one column: the two sums it weighs, interleaved channel by channel, times
// their weights, in 14-bit fixed point.
inline __m128i weighColumn(const std::uint16_t* sums, std::uint32_t weights) {
    const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
    const __m128i interleaved = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
    return _mm_srli_epi32(_mm_madd_epi16(interleaved, _mm_set1_epi32(static_cast<int>(weights))),
                          14);
}
#endif

}  // namespace

const std::uint32_t* LinearStretch::row(const std::uint32_t* source, int pitch, int y) {
    const StretchTap down = Axis(sourceHeight_, destinationHeight_).tap(y);
    // Rows sampling the same source rows alike (the edges' repeated ones) come out alike.
    if (down.first == lastRow_.first && down.second == lastRow_.second &&
        down.weight == lastRow_.weight)
        return out_.data();
    lastRow_ = down;
    const std::uint32_t* above =
        source + static_cast<std::ptrdiff_t>(down.first) * pitch + firstSource_;
    const std::uint32_t* below =
        source + static_cast<std::ptrdiff_t>(down.second) * pitch + firstSource_;
    weighRows(above, below, static_cast<unsigned>(down.weight), sourceColumns_, sums_.data());
    const std::size_t count = columns_.size();
    std::size_t x = 0;
#if defined(__SSE2__)
    for (; x + 2 <= count; x += 2) {
        const Column& c0 = columns_[x];
        const Column& c1 = columns_[x + 1];
        const __m128i p0 = weighColumn(&sums_[static_cast<std::size_t>(c0.first) * 4], c0.weights);
        const __m128i p1 = weighColumn(&sums_[static_cast<std::size_t>(c1.first) * 4], c1.weights);
        const __m128i words = _mm_packs_epi32(p0, p1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&out_[x]), _mm_packus_epi16(words, words));
    }
#endif
    for (; x < count; ++x) {
        const Column& column = columns_[x];
        const std::uint16_t* left = &sums_[static_cast<std::size_t>(column.first) * 4];
        const std::uint32_t wl = column.weights & 0xFFFF, wr = column.weights >> 16;
        std::uint32_t pixel = 0;
        for (unsigned c = 0; c < 4; ++c)
            pixel |= ((left[c] * wl + left[c + 4] * wr) >> 14) << (8 * c);
        out_[x] = pixel;
    }
    return out_.data();
}

}  // namespace eng::sdl
