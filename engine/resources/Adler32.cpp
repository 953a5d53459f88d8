#include "engine/resources/Adler32.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

std::uint32_t adler32Update(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
    // 5552 bytes is the most that can be summed before the sums must be reduced. Sixteen
    // bytes at a time, the second sum grows by sixteen times the first plus the bytes weighted
    // 16 down to 1, which leaves no dependency from byte to byte.
    constexpr std::size_t kRun = 5552;
    constexpr std::uint32_t kBase = 65521;
    std::uint64_t a = adler & 0xffffu;
    std::uint64_t b = adler >> 16;
    while (size > 0) {
        std::size_t n = std::min(size, kRun);
        size -= n;
        const std::size_t chunks = n / 16;
        // Per block: the bytes' sum, the sum of that running sum before each chunk, and the
        // weighted sums.
        std::uint64_t sum = 0, before = 0, weighted = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i lowWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
        const __m128i highWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
        __m128i sums = zero, befores = zero, weights = zero;
        for (std::size_t c = 0; c < chunks; ++c, data += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            befores = _mm_add_epi32(befores, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weights =
                _mm_add_epi32(weights, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), lowWeights));
            weights =
                _mm_add_epi32(weights, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), highWeights));
        }
        std::uint32_t lanes[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sums);
        sum = std::uint64_t{lanes[0]} + lanes[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), befores);
        before = std::uint64_t{lanes[0]} + lanes[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), weights);
        weighted = std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
#else
        for (std::size_t c = 0; c < chunks; ++c, data += 16) {
            before += sum;
            for (int k = 0; k < 16; ++k) {
                sum += data[k];
                weighted += static_cast<std::uint64_t>(16 - k) * data[k];
            }
        }
#endif
        b += 16 * (chunks * a + before) + weighted;
        a += sum;
        for (n -= chunks * 16; n > 0; --n, ++data) {
            a += *data;
            b += a;
        }
        a %= kBase;
        b %= kBase;
    }
    return static_cast<std::uint32_t>((b << 16) | a);
}

}  // namespace eng
