/*
 * Stretches rows of 32-bit pixels with whole numbers, in two passes. pairUp() sets neighbouring
 * source pixels side by side, weighAcross() turns them into four 16-bit sums per column, and
 * weighDown() mixes the sums of two source rows into finished pixels, or blendDown() puts them
 * straight over a destination. The passes hold no state, so the caller owns the buffers and must
 * run them in that order. The vector versions do as many whole steps as fit and hand the remaining
 * columns to the next narrower version, ending in the scalar one, with the same results.
 */
#include "engine/platform/sdl/SoftwareStretchPasses.h"

#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MW_HAVE_AVX2_STRETCH 1
// Lets a function use AVX2 while the rest of the file is built for plain x86-64. Such a function
// may run only after a check of the processor, or it stops on an illegal instruction.
#define MW_AVX2 __attribute__((target("avx2")))
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl::stretch_passes {

namespace {

constexpr unsigned kOne = 128;  // weights are in 128ths
// The two weights of an axis add up to 128, so both axes scale by 128 * 128 = 2^14. A flat channel
// of 255 comes back as 255 * 16384 >> 14 = 255.
constexpr int kShift = 14;      // both weights' 128ths at once

// Starts at column x, not 0, so that it can finish a row a vector version began. The shift cuts
// the fraction off: above 32640, below 0 and weightBelow 32 give 32640 * 96 >> 14 = 191. With
// weightBelow in 0..128 a result never passes 255, so the channels cannot spill into each other
// when they are put together.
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
    // The upper row's weight sits in the low half and the lower row's in the high half, the same
    // order in which unpacking a with b lays out their sums. Swapping either one alone would mix
    // up the rows.
    const __m128i weights =
        _mm_set1_epi32(static_cast<int>((kOne - weightBelow) | (weightBelow << 16)));
    // The multiply-add reads its 16-bit lanes as signed. That works because a sum from the first
    // pass is at most 255 * 128 = 32640, just under 32767; larger weights would turn bright
    // channels negative.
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
        // Both packing steps saturate, but the values are already within 0..255, so they only
        // narrow them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(first, second));
    }
    // Up to three columns are left here; x tells the scalar loop where to go on.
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
    // Unpacking and packing both work inside a 128-bit half, so they cancel out and the four
    // pixels stay in order here.
    return _mm256_packs_epi32(low, high);
}

// Eight pixels from column x on.
MW_AVX2 inline __attribute__((always_inline)) __m256i weighEight(const std::uint16_t* above,
                                                                 const std::uint16_t* below, int x,
                                                                 __m256i weights) {
    const auto* a = reinterpret_cast<const __m256i*>(above + static_cast<std::size_t>(x) * 4);
    const auto* b = reinterpret_cast<const __m256i*>(below + static_cast<std::size_t>(x) * 4);
    const __m256i first = weighFour(_mm256_loadu_si256(a), _mm256_loadu_si256(b), weights);
    const __m256i second = weighFour(_mm256_loadu_si256(a + 1), _mm256_loadu_si256(b + 1), weights);
    // Pixels 0-3 are in first and 4-7 in second. Packing by halves gives 0 1 4 5 | 2 3 6 7, and
    // swapping the two middle 64-bit parts restores 0 to 7.
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), _MM_SHUFFLE(3, 1, 2, 0));
}

MW_AVX2 void weighDownAvx2(const std::uint16_t* above, const std::uint16_t* below,
                           unsigned weightBelow, int x, int count, std::uint32_t* out) {
    const __m256i weights =
        _mm256_set1_epi32(static_cast<int>((kOne - weightBelow) | (weightBelow << 16)));
    for (; x + 8 <= count; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            weighEight(above, below, x, weights));
    // Up to seven columns are left, of which the SSE2 version takes four at once if it can.
    weighDownSse2(above, below, weightBelow, x, count, out);
}

// Eight stretched pixels s blended over d as blendPixelAlpha blends them. Each product of a
// channel and a weight stays below 65536, so the channels are weighted two to a 32-bit lane
// (red and blue, green and alpha) in plain 16-bit products; the alpha channel weighs the
// source's alpha by 255.
MW_AVX2 inline __attribute__((always_inline)) __m256i blendStraight8(__m256i s, __m256i d) {
    const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
    const __m256i spread =
        _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                         7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i alpha = _mm256_shuffle_epi8(s, spread);  // a in both halves of each pixel
    // Flipping the low eight bits of a lane gives 255 - a without a subtraction.
    const __m256i inverse = _mm256_xor_si256(alpha, lowBytes);
    // Each high lane holds the alpha channel's weight. Setting its low byte to 255 makes the
    // source's alpha count as a * 255 instead of a * a.
    const __m256i sourceHigh = _mm256_or_si256(alpha, _mm256_set1_epi32(0x00FF0000));
    // Both halves compute product >> 8. The even channels are shifted down into their bytes, while
    // the odd ones already have the wanted byte on top and only need the lower byte masked off. A
    // channel of 200 at alpha 128 gives 25600 >> 8 = 100.
    const __m256i source = _mm256_or_si256(
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, lowBytes), alpha), 8),
        _mm256_andnot_si256(lowBytes, _mm256_mullo_epi16(_mm256_srli_epi16(s, 8), sourceHigh)));
    const __m256i background = _mm256_or_si256(
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, lowBytes), inverse), 8),
        _mm256_andnot_si256(lowBytes, _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inverse)));
    const __m256i a = _mm256_srli_epi32(s, 24);
    // The source and background parts add up to at most 254, so the byte addition cannot wrap.
    // Dividing by 256 instead of 255 would darken an opaque 200 to 200 * 255 >> 8 = 199, so pixels
    // with alpha 255 are taken unchanged.
    const __m256i blended = _mm256_blendv_epi8(_mm256_add_epi8(source, background), s,
                                               _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255)));
    // For the same reason a fully transparent pixel must leave d as it is; blending would lower
    // its channels by one.
    return _mm256_blendv_epi8(blended, d, _mm256_cmpeq_epi32(a, _mm256_setzero_si256()));
}

// Returns how many pixels it has finished, a multiple of eight. The caller must blend the rest,
// starting at that column.
MW_AVX2 int blendDownAvx2(const std::uint16_t* above, const std::uint16_t* below,
                          unsigned weightBelow, int count, std::uint32_t* dst) {
    const __m256i weights =
        _mm256_set1_epi32(static_cast<int>((kOne - weightBelow) | (weightBelow << 16)));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(dst + x);
        _mm256_storeu_si256(
            at, blendStraight8(weighEight(above, below, x, weights), _mm256_loadu_si256(at)));
    }
    return x;
}
#endif

}  // namespace

void pairUp(const std::uint32_t* texels, int last, std::uint16_t* pairs) {
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // One step reads texels k to k + 2. The bound k + 1 <= last keeps that within texels[last +
    // 1], the last one the caller promises.
    for (; k + 1 <= last; k += 2) {
        // Pixels k, k + 1 and k + 1, k + 2 in 16-bit lanes, interleaved into two pairs.
        const __m128i left =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + k)), zero);
        const __m128i right = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + k + 1)), zero);
        auto* out = reinterpret_cast<__m128i*>(pairs + static_cast<std::size_t>(k) * 8);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(left, right));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(left, right));
    }
#endif
    // Does the one pair left over when last is even, or all pairs without SSE2.
    for (; k <= last; ++k)
        for (int c = 0; c < 4; ++c) {
            const auto at = static_cast<std::size_t>(k) * 8 + static_cast<std::size_t>(c) * 2;
            pairs[at] = static_cast<std::uint16_t>((texels[k] >> (8 * c)) & 0xFF);
            pairs[at + 1] = static_cast<std::uint16_t>((texels[k + 1] >> (8 * c)) & 0xFF);
        }
}

namespace {

// Channels 10 and 50 with weights 96 and 32 give 960 + 1600 = 2560, which is 20 in 128ths. Nothing
// is rounded here; the fraction is kept for the pass down.
void weighAcrossScalar(const std::uint16_t* pairs, const Column* columns, int x, int count,
                       std::uint16_t* across) {
    for (; x < count; ++x) {
        const std::uint16_t* pair = pairs + static_cast<std::size_t>(columns[x].first) * 8;
        const std::uint32_t wl = columns[x].weights & 0xFFFF, wr = columns[x].weights >> 16;
        for (int c = 0; c < 4; ++c)
            across[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)] =
                static_cast<std::uint16_t>(pair[2 * c] * wl + pair[2 * c + 1] * wr);
    }
}

#if defined(__SSE2__)
// A column's eight paired lanes meet four copies of its two weights, so one multiply-add yields
// its four channel sums. Packing to signed 16 bits loses nothing, as a sum stays at or below
// 32640.
void weighAcrossSse2(const std::uint16_t* pairs, const Column* columns, const std::uint32_t* spread,
                     int x, int count, std::uint16_t* across) {
    auto one = [&](int at) {
        return _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                  pairs + static_cast<std::size_t>(columns[at].first) * 8)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(spread + at * 4)));
    };
    for (; x + 2 <= count; x += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(across + static_cast<std::size_t>(x) * 4),
                         _mm_packs_epi32(one(x), one(x + 1)));
    weighAcrossScalar(pairs, columns, x, count, across);
}
#endif

#if defined(MW_HAVE_AVX2_STRETCH)
// Two columns of a 128-bit half each: the first and third in one register, the second and
// fourth in the other, so that packing them leaves the four in order.
MW_AVX2 inline __attribute__((always_inline)) __m256i twoColumns(const std::uint16_t* pairs,
                                                                 const Column* columns,
                                                                 const std::uint32_t* spread,
                                                                 int low, int high) {
    auto pair = [&](int at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(
            pairs + static_cast<std::size_t>(columns[at].first) * 8));
    };
    auto weights = [&](int at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(spread + at * 4));
    };
    return _mm256_madd_epi16(_mm256_set_m128i(pair(high), pair(low)),
                             _mm256_set_m128i(weights(high), weights(low)));
}

MW_AVX2 void weighAcrossAvx2(const std::uint16_t* pairs, const Column* columns,
                             const std::uint32_t* spread, int x, int count, std::uint16_t* across) {
    // Columns x and x + 2 share a register, as do x + 1 and x + 3. Packing by halves then gives x,
    // x + 1 | x + 2, x + 3, so no permutation is needed as in weighEight().
    for (; x + 4 <= count; x += 4)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(across + static_cast<std::size_t>(x) * 4),
                            _mm256_packs_epi32(twoColumns(pairs, columns, spread, x, x + 2),
                                               twoColumns(pairs, columns, spread, x + 1, x + 3)));
    weighAcrossSse2(pairs, columns, spread, x, count, across);
}
#endif

}  // namespace

void weighAcross(const std::uint16_t* pairs, const Column* columns, const std::uint32_t* spread,
                 int count, std::uint16_t* across, BlendPath path) {
#if defined(MW_HAVE_AVX2_STRETCH)
    const BlendPath best = bestBlendPath();
    // The wide version runs only if the caller asks for it and bestBlendPath() reports it too. A
    // request beyond that falls through to SSE2, and a request for a lower path is never raised.
    if ((path == BlendPath::Avx2 || path == BlendPath::Avx512) &&
        (best == BlendPath::Avx2 || best == BlendPath::Avx512)) {
        weighAcrossAvx2(pairs, columns, spread, 0, count, across);
        return;
    }
#endif
#if defined(__SSE2__)
    if (path != BlendPath::Scalar) {
        weighAcrossSse2(pairs, columns, spread, 0, count, across);
        return;
    }
#endif
    (void)spread;
    // The scalar loop reads the weights from the columns themselves and does not need spread.
    weighAcrossScalar(pairs, columns, 0, count, across);
}

// Chooses a version by the same rule as weighAcross(). With weightBelow 0 the lower row adds
// nothing, but its sums are still read, so below must point to a full row.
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

void blendDown(const std::uint16_t* above, const std::uint16_t* below, unsigned weightBelow,
               int count, std::uint32_t* dst, std::uint32_t* scratch, BlendPath path) {
    int x = 0;
#if defined(MW_HAVE_AVX2_STRETCH)
    const BlendPath best = bestBlendPath();
    if ((path == BlendPath::Avx2 || path == BlendPath::Avx512) &&
        (best == BlendPath::Avx2 || best == BlendPath::Avx512))
        x = blendDownAvx2(above, below, weightBelow, count, dst);
#endif
    // Nothing is left when the AVX2 loop took every pixel, or when count is 0.
    if (x == count)
        return;
    // A column has four sums but a single output pixel, so the sums move on by x * 4 while scratch
    // and dst move by x. With AVX2 and 20 pixels, 16 are blended directly and the last 4 go
    // through scratch.
    const auto at = static_cast<std::size_t>(x) * 4;
    weighDown(above + at, below + at, weightBelow, count - x, scratch + x, path);
    blendPixelAlpha(scratch + x, 0, dst + x, 0, count - x, 1, path);
}

}  // namespace eng::sdl::stretch_passes
