#include "engine/resources/PngUnfilter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/ByteBuffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

enum : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

std::uint8_t paethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Up has no dependency along the row: whole blocks at a time.
void unfilterUp(const std::uint8_t* __restrict f, const std::uint8_t* __restrict prev,
                std::uint8_t* __restrict row, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(x, b));
    }
#endif
    for (; i < n; ++i) row[i] = static_cast<std::uint8_t>(f[i] + prev[i]);
}

// The general forms, for any step; the first pixel has neither a left nor an upper-left
// neighbour (both count as zero).
void unfilterSub(const std::uint8_t* f, std::uint8_t* row, std::size_t n, unsigned bpp) {
    for (std::size_t i = 0; i < n; ++i)
        row[i] = static_cast<std::uint8_t>(f[i] + (i >= bpp ? row[i - bpp] : 0));
}

void unfilterAverage(const std::uint8_t* f, const std::uint8_t* prev, std::uint8_t* row,
                     std::size_t n, unsigned bpp) {
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned left = i >= bpp ? row[i - bpp] : 0;
        row[i] = static_cast<std::uint8_t>(f[i] + ((left + prev[i]) >> 1));
    }
}

void unfilterPaeth(const std::uint8_t* f, const std::uint8_t* prev, std::uint8_t* row,
                   std::size_t n, unsigned bpp) {
    for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int c = i >= bpp ? prev[i - bpp] : 0;
        row[i] = static_cast<std::uint8_t>(f[i] + paethPredictor(a, prev[i], c));
    }
}

#if defined(__SSE2__)
// Three- and four-byte pixels (RGB, RGBA) one pixel at a time in the low lanes of a register:
// the left neighbour is the previous result, so pixels cannot be done side by side.
template <unsigned Bpp>
__m128i loadPixel(const std::uint8_t* p) {
    std::int32_t v = 0;
    std::memcpy(&v, p, Bpp);
    return _mm_cvtsi32_si128(v);
}

template <unsigned Bpp>
void storePixel(std::uint8_t* p, __m128i x) {
    const std::int32_t v = _mm_cvtsi128_si32(x);
    std::memcpy(p, &v, Bpp);
}

template <unsigned Bpp>
void unfilterSubPixels(const std::uint8_t* f, std::uint8_t* row, std::size_t n) {
    __m128i a = _mm_setzero_si128();
    for (std::size_t i = 0; i < n; i += Bpp) {
        a = _mm_add_epi8(loadPixel<Bpp>(f + i), a);
        storePixel<Bpp>(row + i, a);
    }
}

template <unsigned Bpp>
void unfilterAveragePixels(const std::uint8_t* f, const std::uint8_t* prev, std::uint8_t* row,
                           std::size_t n) {
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (std::size_t i = 0; i < n; i += Bpp) {
        const __m128i b = loadPixel<Bpp>(prev + i);
        // avg_epu8 rounds up; the filter rounds down.
        const __m128i mean =
            _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(loadPixel<Bpp>(f + i), mean);
        storePixel<Bpp>(row + i, a);
    }
}

__m128i absolute16(__m128i x) {
    return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
}

__m128i select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <unsigned Bpp>
void unfilterPaethPixels(const std::uint8_t* f, const std::uint8_t* prev, std::uint8_t* row,
                         std::size_t n) {
    const __m128i zero = _mm_setzero_si128();
    // 16-bit lanes: a left, b up, c upper left.
    __m128i a = zero, c = zero;
    for (std::size_t i = 0; i < n; i += Bpp) {
        const __m128i b = _mm_unpacklo_epi8(loadPixel<Bpp>(prev + i), zero);
        // With p = a + b - c: p - a = b - c, p - b = a - c, p - c = (b - c) + (a - c).
        __m128i pa = _mm_sub_epi16(b, c);
        __m128i pb = _mm_sub_epi16(a, c);
        __m128i pc = _mm_add_epi16(pa, pb);
        pa = absolute16(pa);
        pb = absolute16(pb);
        pc = absolute16(pc);
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i nearest =
            select(_mm_cmpeq_epi16(pa, smallest), a, select(_mm_cmpeq_epi16(pb, smallest), b, c));
        const __m128i x = _mm_unpacklo_epi8(loadPixel<Bpp>(f + i), zero);
        const __m128i sum =
            _mm_add_epi8(_mm_packus_epi16(x, x), _mm_packus_epi16(nearest, nearest));
        storePixel<Bpp>(row + i, sum);
        a = _mm_unpacklo_epi8(sum, zero);
        c = b;
    }
}

template <unsigned Bpp>
void unfilterPixels(std::uint8_t type, const std::uint8_t* f, const std::uint8_t* prev,
                    std::uint8_t* row, std::size_t n) {
    if (type == kSub)
        unfilterSubPixels<Bpp>(f, row, n);
    else if (type == kAverage)
        unfilterAveragePixels<Bpp>(f, prev, row, n);
    else
        unfilterPaethPixels<Bpp>(f, prev, row, n);
}
#endif

}  // namespace

bool unfilterPngRow(std::uint8_t filterType, const std::uint8_t* filtered,
                    const std::uint8_t* previous, std::uint8_t* row, std::size_t rowBytes,
                    unsigned bytesPerPixel) {
    switch (filterType) {
        case kNone:
            std::memcpy(row, filtered, rowBytes);
            return true;
        case kUp:
            unfilterUp(filtered, previous, row, rowBytes);
            return true;
        case kSub:
        case kAverage:
        case kPaeth:
            break;
        default:
            return false;
    }
#if defined(__SSE2__)
    // A row is a whole number of pixels.
    if (bytesPerPixel == 4) {
        unfilterPixels<4>(filterType, filtered, previous, row, rowBytes);
        return true;
    }
    if (bytesPerPixel == 3) {
        unfilterPixels<3>(filterType, filtered, previous, row, rowBytes);
        return true;
    }
#endif
    if (filterType == kSub)
        unfilterSub(filtered, row, rowBytes, bytesPerPixel);
    else if (filterType == kAverage)
        unfilterAverage(filtered, previous, row, rowBytes, bytesPerPixel);
    else
        unfilterPaeth(filtered, previous, row, rowBytes, bytesPerPixel);
    return true;
}

bool unfilterPngRowsToRgba(const std::uint8_t* stored, std::size_t rows, std::size_t width,
                           unsigned channels, std::uint8_t* picture) {
    const std::size_t rowBytes = width * channels;
    const std::size_t pictureRow = width * 4;
    // The row above the first: read only by the filters that look up (a slice's first row
    // never does).
    const std::vector<std::uint8_t> zeros(rows > 0 && stored[0] >= kUp ? rowBytes : 0, 0);
    // RGBA: the row's stored bytes, copied out before the row overwrites them. RGB: this row
    // and the one above, unfiltered, before they are widened. Written before it is read.
    ByteBuffer scratch(rowBytes * 2);
    const auto storedAt = reinterpret_cast<std::uintptr_t>(stored);
    const auto pictureAt = reinterpret_cast<std::uintptr_t>(picture);
    const bool inPlace =
        storedAt < pictureAt + rows * pictureRow && pictureAt < storedAt + rows * (rowBytes + 1);
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* source = stored + y * (rowBytes + 1);
        const std::uint8_t type = source[0];
        std::uint8_t* out = picture + y * pictureRow;
        if (channels == 4) {
            const std::uint8_t* filtered = source + 1;
            if (inPlace) {
                std::memcpy(scratch.data(), filtered, rowBytes);
                filtered = scratch.data();
            }
            const std::uint8_t* above = y > 0 ? out - pictureRow : zeros.data();
            if (!unfilterPngRow(type, filtered, above, out, rowBytes, 4))
                return false;
            continue;
        }
        std::uint8_t* current = scratch.data() + (y % 2) * rowBytes;
        const std::uint8_t* above =
            y > 0 ? scratch.data() + ((y + 1) % 2) * rowBytes : zeros.data();
        if (!unfilterPngRow(type, source + 1, above, current, rowBytes, 3))
            return false;
        for (std::size_t x = 0; x < width; ++x) {
            std::memcpy(out + x * 4, current + x * 3, 3);
            out[x * 4 + 3] = 255;
        }
    }
    return true;
}

}  // namespace eng
