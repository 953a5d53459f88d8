#pragma once

// Comparing a stretch of picture bytes with the same stretch one distance back, many bytes at
// once: the picture deflater's match search. Sixteen bytes at a time with SSE2; eight with
// plain 64-bit words, the path of a build without it (a browser build), which tests also run.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::picture_match {

struct PlainLanes {
    static constexpr int kStep = 8;

    // Bit k set when a[k] == b[k], for k below kStep.
    static std::uint32_t equalBytes(const std::uint8_t* a, const std::uint8_t* b) {
        static_assert(std::endian::native == std::endian::little,
                      "a word's first byte must be its lowest");
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        const std::uint64_t d = x ^ y;
        constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7fULL;
        // 1 in the low bit of each byte that is zero, then those eight bits gathered into the
        // top byte.
        const std::uint64_t zero = ~(((d & low7) + low7) | d | low7) >> 7;
        return static_cast<std::uint32_t>((zero * 0x0102040810204080ULL) >> 56);
    }
};

#if defined(__SSE2__)
struct Sse2Lanes {
    static constexpr int kStep = 16;

    static std::uint32_t equalBytes(const std::uint8_t* a, const std::uint8_t* b) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    }
};
using FastestLanes = Sse2Lanes;
#else
using FastestLanes = PlainLanes;
#endif

// Bit k set when bytes k to k + 3 are all equal: a match of deflate's shortest useful length
// starts there. Of a mask of n bits only the first n - 3 can be set.
inline std::uint32_t runsOfFour(std::uint32_t equal) {
    const std::uint32_t pairs = equal & (equal >> 1);
    return pairs & (pairs >> 2);
}

// How many bytes from `a` equal those `distance` back, up to `limit`, when the first `known`
// are already known to; `room` bytes can be read from `a` (room >= limit).
template <class Lanes>
[[gnu::always_inline]] inline int matchLength(const std::uint8_t* a, std::size_t distance,
                                              int limit, std::size_t room, int known = 0) {
    constexpr std::uint32_t kAllEqual = (1u << Lanes::kStep) - 1;
    const std::uint8_t* b = a - distance;
    int length = known;
    // Two steps at a time through the long repeats.
    while (length < limit && static_cast<std::size_t>(length) + 2 * Lanes::kStep <= room) {
        const std::uint32_t first = Lanes::equalBytes(a + length, b + length);
        const std::uint32_t second =
            Lanes::equalBytes(a + length + Lanes::kStep, b + length + Lanes::kStep);
        if ((first & second) != kAllEqual) {
            length += std::countr_one(first | second << Lanes::kStep);
            return length < limit ? length : limit;
        }
        length += 2 * Lanes::kStep;
    }
    while (length < limit && static_cast<std::size_t>(length) + Lanes::kStep <= room) {
        const std::uint32_t equal = Lanes::equalBytes(a + length, b + length);
        if (equal != kAllEqual) {
            length += std::countr_one(equal);
            return length < limit ? length : limit;
        }
        length += Lanes::kStep;
    }
    if (length >= limit)
        return limit;
    while (length < limit && a[length] == b[length]) ++length;
    return length;
}

}  // namespace eng::picture_match
