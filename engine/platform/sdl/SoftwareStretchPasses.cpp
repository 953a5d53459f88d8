#include "engine/platform/sdl/SoftwareStretchPasses.h"

#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MW_HAVE_AVX2_STRETCH 1
#define MW_AVX2 __attribute__((target("avx2")))
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl::stretch_passes {

namespace {

constexpr unsigned kOne = 128;  // weights are in 128ths
constexpr int kShift = 14;      // both weights' 128ths at once

void weighDownScalar(const std::uint16_t* above, const std::uint16_t* below, unsigned weightBelow,
                     int x, int count, std::uint32_t* out) {
    const unsigned weightAbove = kOne - weightBelow;
    for (; x < count; ++x) {
        std::uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) {
            const auto at = static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c);
            pixel |= ((above[at] * weightAbove + below[at] * weightBelow) >> kShift) << (8 * c);
        }
        out[x] = pixel;
    }
}

#if defined(__SSE2__)
// Four pixels a step: the two rows' sums interleaved channel by channel, weighed in pairs.
void weighDownSse2(const std::uint16_t* above, const std::uint16_t* below, unsigned weightBelow,
                   int x, int count, std::uint32_t* out) {
    const __m128i weights =
        _mm_set1_epi32(static_cast<int>((kOne - weightBelow) | (weightBelow << 16)));
    auto two = [&weights](__m128i a, __m128i b) {
        const __m128i low =
            _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights), kShift);
        const __m128i high =
            _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights), kShift);
        return _mm_packs_epi32(low, high);
    };
    for (; x + 4 <= count; x += 4) {
        const auto* a = reinterpret_cast<const __m128i*>(above + static_cast<std::size_t>(x) * 4);
        const auto* b = reinterpret_cast<const __m128i*>(below + static_cast<std::size_t>(x) * 4);
        const __m128i first = two(_mm_loadu_si128(a), _mm_loadu_si128(b));
        const __m128i second = two(_mm_loadu_si128(a + 1), _mm_loadu_si128(b + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(first, second));
    }
    weighDownScalar(above, below, weightBelow, x, count, out);
}
#endif

#if defined(MW_HAVE_AVX2_STRETCH)
// Eight pixels a step, the SSE2 step in each 128-bit half; packing pairs the halves' pixels
// crosswise, which the last permutation undoes.
MW_AVX2 inline __attribute__((always_inline)) __m256i weighFour(__m256i a, __m256i b,
                                                                __m256i weights) {
    const __m256i low =
        _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights), kShift);
    const __m256i high =
        _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights), kShift);
    return _mm256_packs_epi32(low, high);
}

MW_AVX2 void weighDownAvx2(const std::uint16_t* above, const std::uint16_t* below,
                           unsigned weightBelow, int x, int count, std::uint32_t* out) {
    const __m256i weights =
        _mm256_set1_epi32(static_cast<int>((kOne - weightBelow) | (weightBelow << 16)));
    for (; x + 8 <= count; x += 8) {
        const auto* a = reinterpret_cast<const __m256i*>(above + static_cast<std::size_t>(x) * 4);
        const auto* b = reinterpret_cast<const __m256i*>(below + static_cast<std::size_t>(x) * 4);
        const __m256i first = weighFour(_mm256_loadu_si256(a), _mm256_loadu_si256(b), weights);
        const __m256i second =
            weighFour(_mm256_loadu_si256(a + 1), _mm256_loadu_si256(b + 1), weights);
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + x),
            _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), _MM_SHUFFLE(3, 1, 2, 0)));
    }
    weighDownSse2(above, below, weightBelow, x, count, out);
}
#endif

}  // namespace

void weighAcross(const std::uint32_t* texels, const Column* columns, int count,
                 std::uint16_t* across) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    auto one = [&](const Column& column) {
        const __m128i pair = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + column.first)), zero);
        const __m128i interleaved = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
        return _mm_madd_epi16(interleaved, _mm_set1_epi32(static_cast<int>(column.weights)));
    };
    for (; x + 2 <= count; x += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(across + static_cast<std::size_t>(x) * 4),
                         _mm_packs_epi32(one(columns[x]), one(columns[x + 1])));
#endif
    for (; x < count; ++x) {
        const Column& column = columns[x];
        const std::uint32_t left = texels[column.first], right = texels[column.first + 1];
        const std::uint32_t wl = column.weights & 0xFFFF, wr = column.weights >> 16;
        for (int c = 0; c < 4; ++c)
            across[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)] =
                static_cast<std::uint16_t>(((left >> (8 * c)) & 0xFF) * wl +
                                           ((right >> (8 * c)) & 0xFF) * wr);
    }
}

void weighDown(const std::uint16_t* above, const std::uint16_t* below, unsigned weightBelow,
               int count, std::uint32_t* out, BlendPath path) {
#if defined(MW_HAVE_AVX2_STRETCH)
    const BlendPath best = bestBlendPath();
    if ((path == BlendPath::Avx2 || path == BlendPath::Avx512) &&
        (best == BlendPath::Avx2 || best == BlendPath::Avx512)) {
        weighDownAvx2(above, below, weightBelow, 0, count, out);
        return;
    }
#endif
#if defined(__SSE2__)
    if (path != BlendPath::Scalar) {
        weighDownSse2(above, below, weightBelow, 0, count, out);
        return;
    }
#endif
    weighDownScalar(above, below, weightBelow, 0, count, out);
}

}  // namespace eng::sdl::stretch_passes
