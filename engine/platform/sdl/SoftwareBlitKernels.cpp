/*
 * Blends, weights and fills rows of 32-bit pixels at several vector widths that agree on each
 * result. A caller names a BlendPath, runnable narrows it to what bestBlendPath found, and the row
 * goes to the kernel of that width. The vector blends do whole groups and hand the rest, from the
 * same x, to a narrower kernel, except the AVX-512 translucent one, which masks its tail. Plain
 * blends take texels as they are, while weighted blends need texels that weightedTexel has already
 * multiplied by their alpha, so the two kinds of input must not be mixed.
 */
#include "engine/platform/sdl/SoftwareBlitKernels.h"

#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The target attributes let the compiler use AVX2 and AVX-512 in the marked functions while the
// rest of the file keeps to the build's baseline. A marked function may therefore run only after a
// processor check, which runnable provides. The attributes and __builtin_cpu_supports are GCC and
// Clang extensions, so other compilers build without these kernels.
#define MW_HAVE_AVX2_BLEND 1
#define MW_AVX2 __attribute__((target("avx2")))
#define MW_AVX512 __attribute__((target("avx512f,avx512bw")))
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {

namespace {

// A texel's alpha is the top byte of its 32-bit value, where RGBA bytes put it on a little-endian
// machine.
constexpr std::uint32_t kAlphaShift = 24;

// The reference that the vector kernels must match. Each product is cut to eight bits before the
// two are added, which isn't the same as shifting their sum: with a = 128, s = 201 and d = 100
// give 100 + 49 = 149, where the shifted sum would be 150.
std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> kAlphaShift;
    if (a == 0)
        return d;
    // Without this copy an opaque texel would lose one from each nonzero channel, since (200 *
    // 255) >> 8 is 199.
    if (a == 255)
        return s;
    std::uint32_t out = 0;
    for (std::uint32_t shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        // The alpha channel takes the source's own alpha at full weight.
        const std::uint32_t weight = shift == kAlphaShift ? 255 : a;
        // The two shares add up to 254 at most, so no channel carries into the bits of the next.
        out |= (((sc * weight) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
    }
    return out;
}

// The same blend from a weighted texel: the source's share is already in it.
std::uint32_t blendWeightedPixel(std::uint32_t w, std::uint32_t d) {
    const std::uint32_t a = w >> kAlphaShift;
    if (a == 0)
        return d;
    if (a == 255)
        return w;
    // The texel's alpha was left unweighted, so its share is worked out here: a = 128 over an
    // opaque pixel gives 127 + 126 = 253.
    std::uint32_t out = (((a * 255) >> 8) + (((d >> kAlphaShift) * (255 - a)) >> 8)) << kAlphaShift;
    for (std::uint32_t shift = 0; shift < kAlphaShift; shift += 8)
        out |= (((w >> shift) & 0xFF) + ((((d >> shift) & 0xFF) * (255 - a)) >> 8)) << shift;
    return out;
}

// Starts at x rather than 0 because the vector kernels hand over the end of a row they have begun;
// with x equal to width it does nothing.
void blendRowScalar(const std::uint32_t* src, std::uint32_t* dst, int x, int width) {
    for (; x < width; ++x) dst[x] = blendPixel(src[x], dst[x]);
}

void blendWeightedRowScalar(const std::uint32_t* src, std::uint32_t* dst, int x, int width) {
    for (; x < width; ++x) dst[x] = blendWeightedPixel(src[x], dst[x]);
}

#if defined(__SSE2__)
// Four pixels a step in 16-bit lanes; the AVX2 twin below does eight the same way, lane by
// lane, where the processor has it.
void blendRowSse2(const std::uint32_t* src, std::uint32_t* dst, int x, int width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i ones = _mm_set1_epi32(-1);
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i a = _mm_srli_epi32(s, kAlphaShift);
        const __m128i transparent = _mm_cmpeq_epi32(a, zero);
        const __m128i opaque = _mm_cmpeq_epi32(a, full);
        // Sixteen set bits mean that all four pixels matched. A transparent group is passed over
        // without touching the target, and an opaque one below is stored without reading it.
        if (_mm_movemask_epi8(transparent) == 0xFFFF)
            continue;
        auto* out = reinterpret_cast<__m128i*>(dst + x);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i rgb =
            _mm_or_si128(_mm_or_si128(a, _mm_slli_epi32(a, 8)), _mm_slli_epi32(a, 16));  // a a a 0
        const __m128i srcWeight = _mm_or_si128(rgb, alphaByte);  // a a a 255
        // With a in all four bytes, flipping every bit turns each byte into 255 - a, the target's
        // weight.
        const __m128i dstWeight = _mm_xor_si128(_mm_or_si128(rgb, _mm_slli_epi32(a, 24)), ones);
        // Bytes are widened to 16-bit lanes before multiplying. The largest product, 255 * 255 =
        // 65025, still fits, and the shift has to be the logical one because such a product has
        // its top bit set.
        const __m128i low = _mm_add_epi16(
            _mm_srli_epi16(
                _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(srcWeight, zero)), 8),
            _mm_srli_epi16(
                _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(dstWeight, zero)),
                8));
        const __m128i high = _mm_add_epi16(
            _mm_srli_epi16(
                _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(srcWeight, zero)), 8),
            _mm_srli_epi16(
                _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(dstWeight, zero)),
                8));
        // Each lane holds at most 254, so the saturating pack changes no value and just puts the
        // two halves back in pixel order.
        const __m128i blended = _mm_packus_epi16(low, high);
        // A group of mixed pixels still needs the two exact cases one by one: the formula would
        // turn an opaque 200 into 199, and would take one off each nonzero target channel under a
        // transparent texel.
        const __m128i kept = _mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(transparent, d));
        const __m128i mixed = _mm_andnot_si128(_mm_or_si128(opaque, transparent), blended);
        _mm_storeu_si128(out, _mm_or_si128(kept, mixed));
    }
    // At most three pixels are left, and x tells the scalar loop where they begin.
    blendRowScalar(src, dst, x, width);
}
#endif

#if defined(MW_HAVE_AVX2_BLEND)
// Takes the steps of the SSE2 kernel on two 128-bit halves at once. The unpacks and the pack all
// work inside each half, so the pixels come back in order without a permute across the halves.
MW_AVX2 void blendRowAvx2(const std::uint32_t* src, std::uint32_t* dst, int x, int width) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i ones = _mm256_set1_epi32(-1);
    for (; x + 8 <= width; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i a = _mm256_srli_epi32(s, kAlphaShift);
        const __m256i transparent = _mm256_cmpeq_epi32(a, zero);
        const __m256i opaque = _mm256_cmpeq_epi32(a, full);
        // The mask has 32 bits here, so a full match reads as -1 in an int.
        if (_mm256_movemask_epi8(transparent) == -1)
            continue;
        auto* out = reinterpret_cast<__m256i*>(dst + x);
        if (_mm256_movemask_epi8(opaque) == -1) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i rgb =
            _mm256_or_si256(_mm256_or_si256(a, _mm256_slli_epi32(a, 8)), _mm256_slli_epi32(a, 16));
        const __m256i srcWeight = _mm256_or_si256(rgb, alphaByte);
        const __m256i dstWeight =
            _mm256_xor_si256(_mm256_or_si256(rgb, _mm256_slli_epi32(a, 24)), ones);
        const __m256i low = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero),
                                                 _mm256_unpacklo_epi8(srcWeight, zero)),
                              8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero),
                                                 _mm256_unpacklo_epi8(dstWeight, zero)),
                              8));
        const __m256i high = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero),
                                                 _mm256_unpackhi_epi8(srcWeight, zero)),
                              8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero),
                                                 _mm256_unpackhi_epi8(dstWeight, zero)),
                              8));
        const __m256i blended = _mm256_packus_epi16(low, high);
        const __m256i kept =
            _mm256_or_si256(_mm256_and_si256(opaque, s), _mm256_and_si256(transparent, d));
        const __m256i mixed = _mm256_andnot_si256(_mm256_or_si256(opaque, transparent), blended);
        _mm256_storeu_si256(out, _mm256_or_si256(kept, mixed));
    }
    // Up to seven pixels remain: seven go as one SSE2 group of four and three scalar pixels.
    blendRowSse2(src, dst, x, width);
}
#endif

#if defined(__SSE2__)
// Only the background is weighted here, in 16-bit lanes: the background byte sits in a lane's
// high byte, so that the high half of its product with 255 - a is (d * (255 - a)) >> 8.
void blendWeightedRowSse2(const std::uint32_t* src, std::uint32_t* dst, int x, int width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    // The alpha channel's own share is (a * 255) >> 8, one less than the a the texel holds.
    const __m128i alphaOne = _mm_set1_epi32(0x01000000);
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i a = _mm_srli_epi32(s, kAlphaShift);
        const __m128i transparent = _mm_cmpeq_epi32(a, zero);
        const __m128i opaque = _mm_cmpeq_epi32(a, full);
        if (_mm_movemask_epi8(transparent) == 0xFFFF)
            continue;
        auto* out = reinterpret_cast<__m128i*>(dst + x);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i inverse = _mm_xor_si128(a, full);  // 255 - a, in each pixel's low lane
        // Copies a pixel's 255 - a from one 16-bit lane over all four of its lanes. The 32-bit
        // unpack in the argument has already given each pixel a 64-bit half of its own.
        auto spread = [](__m128i pair) {
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pair, _MM_SHUFFLE(2, 2, 0, 0)),
                                       _MM_SHUFFLE(2, 2, 0, 0));
        };
        // With d = 100 and a = 128 the lane holds 25600, and (25600 * 127) >> 16 is 49, the same
        // as (100 * 127) >> 8.
        const __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, d),
                                            spread(_mm_unpacklo_epi32(inverse, inverse)));
        const __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, d),
                                             spread(_mm_unpackhi_epi32(inverse, inverse)));
        // Plain byte addition is enough: a weighted colour and the background's share reach 254 at
        // most, and alpha reaches 255 before the one is taken off.
        const __m128i blended =
            _mm_sub_epi8(_mm_add_epi8(s, _mm_packus_epi16(low, high)), alphaOne);
        const __m128i kept = _mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(transparent, d));
        const __m128i mixed = _mm_andnot_si128(_mm_or_si128(opaque, transparent), blended);
        _mm_storeu_si128(out, _mm_or_si128(kept, mixed));
    }
    blendWeightedRowScalar(src, dst, x, width);
}

// Leaves out the tests and copies of the weighted kernel, so each alpha must lie between 1 and
// 254: an opaque texel would come out with an alpha of 254.
void blendTranslucentRowSse2(const std::uint32_t* src, std::uint32_t* dst, int x, int width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i alphaOne = _mm_set1_epi32(0x01000000);
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        auto* out = reinterpret_cast<__m128i*>(dst + x);
        const __m128i d = _mm_loadu_si128(out);
        const __m128i inverse = _mm_xor_si128(_mm_srli_epi32(s, kAlphaShift), full);
        auto spread = [](__m128i pair) {
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pair, _MM_SHUFFLE(2, 2, 0, 0)),
                                       _MM_SHUFFLE(2, 2, 0, 0));
        };
        const __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, d),
                                            spread(_mm_unpacklo_epi32(inverse, inverse)));
        const __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, d),
                                             spread(_mm_unpackhi_epi32(inverse, inverse)));
        _mm_storeu_si128(out, _mm_sub_epi8(_mm_add_epi8(s, _mm_packus_epi16(low, high)), alphaOne));
    }
    // The scalar loop does test for 0 and 255, but on translucent texels it gives the same pixels
    // as the loop above.
    blendWeightedRowScalar(src, dst, x, width);
}

// Returns how many pixels it set, a multiple of four: for a width of 10 it sets 8 and leaves 2 to
// fillRow.
int fillRowSse2(std::uint32_t* dst, int width, std::uint32_t colour) {
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    int x = 0;
    for (; x + 4 <= width; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), c);
    return x;
}
#endif

#if defined(MW_HAVE_AVX2_BLEND)
// Gets 255 - a into the lanes with one byte shuffle, which baseline SSE2 lacks, where the SSE2
// kernel needs an unpack and two word shuffles.
MW_AVX2 void blendWeightedRowAvx2(const std::uint32_t* src, std::uint32_t* dst, int x, int width) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i alphaOne = _mm256_set1_epi32(0x01000000);
    const __m256i lowByte = _mm256_set1_epi16(0xFF);
    // Each pixel's alpha byte into the four 16-bit lanes of that pixel: the first two pixels
    // of each 128-bit half, then the last two.
    const __m256i spreadLow =
        _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                         -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i spreadHigh =
        _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                         -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    for (; x + 8 <= width; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i a = _mm256_srli_epi32(s, kAlphaShift);
        const __m256i transparent = _mm256_cmpeq_epi32(a, zero);
        const __m256i opaque = _mm256_cmpeq_epi32(a, full);
        if (_mm256_movemask_epi8(transparent) == -1)
            continue;
        auto* out = reinterpret_cast<__m256i*>(dst + x);
        if (_mm256_movemask_epi8(opaque) == -1) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(out);
        // An index of -1 makes a zero byte, so a shuffled lane holds just the alpha, and flipping
        // its low eight bits gives 255 - a.
        const __m256i low =
            _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, d),
                               _mm256_xor_si256(_mm256_shuffle_epi8(s, spreadLow), lowByte));
        const __m256i high =
            _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, d),
                               _mm256_xor_si256(_mm256_shuffle_epi8(s, spreadHigh), lowByte));
        const __m256i blended =
            _mm256_sub_epi8(_mm256_add_epi8(s, _mm256_packus_epi16(low, high)), alphaOne);
        const __m256i kept =
            _mm256_or_si256(_mm256_and_si256(opaque, s), _mm256_and_si256(transparent, d));
        const __m256i mixed = _mm256_andnot_si256(_mm256_or_si256(opaque, transparent), blended);
        _mm256_storeu_si256(out, _mm256_or_si256(kept, mixed));
    }
    blendWeightedRowSse2(src, dst, x, width);
}

// Needs the same alpha range of 1 to 254 as the SSE2 version, for the groups here as well as for
// the tail it passes on.
MW_AVX2 void blendTranslucentRowAvx2(const std::uint32_t* src, std::uint32_t* dst, int x,
                                     int width) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaOne = _mm256_set1_epi32(0x01000000);
    const __m256i lowByte = _mm256_set1_epi16(0xFF);
    // The pattern is written twice because the shuffle picks bytes within each 128-bit half, not
    // across the whole register.
    const __m256i spreadLow =
        _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                         -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i spreadHigh =
        _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                         -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    for (; x + 8 <= width; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        auto* out = reinterpret_cast<__m256i*>(dst + x);
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i low =
            _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, d),
                               _mm256_xor_si256(_mm256_shuffle_epi8(s, spreadLow), lowByte));
        const __m256i high =
            _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, d),
                               _mm256_xor_si256(_mm256_shuffle_epi8(s, spreadHigh), lowByte));
        _mm256_storeu_si256(
            out, _mm256_sub_epi8(_mm256_add_epi8(s, _mm256_packus_epi16(low, high)), alphaOne));
    }
    blendTranslucentRowSse2(src, dst, x, width);
}

MW_AVX2 int fillRowAvx2(std::uint32_t* dst, int width, std::uint32_t colour) {
    const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
    int x = 0;
    for (; x + 8 <= width; x += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), c);
    return x;
}
// GCC 12's AVX-512 headers start results from a deliberately undefined register, which its
// own warnings then take for an uninitialised read.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Comparisons give one bit a pixel here instead of full lanes, so the exact cases are put in by
// masked moves. A tail of up to fifteen pixels goes down through the narrower kernels: 15 is 8 + 4
// + 3.
MW_AVX512 void blendWeightedRowAvx512(const std::uint32_t* src, std::uint32_t* dst, int x,
                                      int width) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i full = _mm512_set1_epi32(255);
    const __m512i alphaOne = _mm512_set1_epi32(0x01000000);
    const __m512i lowByte = _mm512_set1_epi16(0xFF);
    const __m512i spreadLow = _mm512_broadcast_i32x4(
        _mm_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1));
    const __m512i spreadHigh = _mm512_broadcast_i32x4(
        _mm_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1));
    for (; x + 16 <= width; x += 16) {
        const __m512i s = _mm512_loadu_si512(src + x);
        const __m512i a = _mm512_srli_epi32(s, kAlphaShift);
        const __mmask16 transparent = _mm512_cmpeq_epi32_mask(a, zero);
        const __mmask16 opaque = _mm512_cmpeq_epi32_mask(a, full);
        if (transparent == 0xFFFF)
            continue;
        if (opaque == 0xFFFF) {
            _mm512_storeu_si512(dst + x, s);
            continue;
        }
        const __m512i d = _mm512_loadu_si512(dst + x);
        const __m512i low =
            _mm512_mulhi_epu16(_mm512_unpacklo_epi8(zero, d),
                               _mm512_xor_si512(_mm512_shuffle_epi8(s, spreadLow), lowByte));
        const __m512i high =
            _mm512_mulhi_epu16(_mm512_unpackhi_epi8(zero, d),
                               _mm512_xor_si512(_mm512_shuffle_epi8(s, spreadHigh), lowByte));
        __m512i blended =
            _mm512_sub_epi8(_mm512_add_epi8(s, _mm512_packus_epi16(low, high)), alphaOne);
        // No alpha is both 0 and 255, so the two masks share no bit and these moves could go in
        // either order.
        blended = _mm512_mask_mov_epi32(blended, opaque, s);
        blended = _mm512_mask_mov_epi32(blended, transparent, d);
        _mm512_storeu_si512(dst + x, blended);
    }
    blendWeightedRowAvx2(src, dst, x, width);
}

// Sixteen pixels of translucent weighted texels s over d. The background's channels are
// weighted two to a 32-bit lane in 16-bit halves (red and blue, green and alpha): d * (255 - a)
// stays below 65536, so a plain 16-bit product holds it whole, and only one shuffle a step
// spreads the alpha.
MW_AVX512 inline __attribute__((always_inline)) __m512i blendTranslucent16(__m512i s, __m512i d) {
    const __m512i lowBytes = _mm512_set1_epi32(0x00FF00FF);
    const __m512i spread = _mm512_broadcast_i32x4(
        _mm_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1));
    // Both 16-bit lanes of a pixel hold its 255 - a, so this one register weights the low-byte
    // channels and the high-byte channels alike.
    const __m512i inverse = _mm512_xor_si512(_mm512_shuffle_epi8(s, spread), lowBytes);
    const __m512i redBlue =
        _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_and_si512(d, lowBytes), inverse), 8);
    // Green and alpha belong in the high byte of their lanes, where the wanted half of the product
    // already is. Masking off the low byte replaces a shift right and back left.
    const __m512i greenAlpha =
        _mm512_andnot_si512(lowBytes, _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), inverse));
    // The two results occupy different bytes, so an or joins them. The one taken off alpha is
    // right only for translucent texels, which is why the weighted kernel with its exact cases
    // does not use this function.
    return _mm512_sub_epi8(_mm512_add_epi8(s, _mm512_or_si512(redBlue, greenAlpha)),
                           _mm512_set1_epi32(0x01000000));
}

MW_AVX512 void blendTranslucentRowAvx512(const std::uint32_t* src, std::uint32_t* dst, int x,
                                         int width) {
    for (; x + 16 <= width; x += 16)
        _mm512_storeu_si512(
            dst + x, blendTranslucent16(_mm512_loadu_si512(src + x), _mm512_loadu_si512(dst + x)));
    // The last few pixels in one masked step: the pixels past the row are neither read nor
    // written.
    if (x < width) {
        // The loop has taken every full sixteen, so width - x is between 1 and 15 here; with three
        // pixels left the mask is (1 << 3) - 1 = 7.
        const auto tail = static_cast<__mmask16>((1u << (width - x)) - 1);
        _mm512_mask_storeu_epi32(dst + x, tail,
                                 blendTranslucent16(_mm512_maskz_loadu_epi32(tail, src + x),
                                                    _mm512_maskz_loadu_epi32(tail, dst + x)));
    }
}

// Finishes the row itself with a masked store and returns width, so that the closing loop in
// fillRow has nothing left to do.
MW_AVX512 int fillRowAvx512(std::uint32_t* dst, int width, std::uint32_t colour) {
    const __m512i c = _mm512_set1_epi32(static_cast<int>(colour));
    int x = 0;
    for (; x + 16 <= width; x += 16) _mm512_storeu_si512(dst + x, c);
    if (x < width)
        _mm512_mask_storeu_epi32(dst + x, static_cast<__mmask16>((1u << (width - x)) - 1), c);
    return width;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// Narrows a requested path to one that can run and never widens it, so a request for Scalar stays
// Scalar. The order of the tests matters: Avx512 on a processor with SSE2 alone first becomes Avx2
// and then Sse2.
BlendPath runnable(BlendPath path) {
    const BlendPath best = bestBlendPath();
    if (path == BlendPath::Avx512 && best != BlendPath::Avx512)
        path = BlendPath::Avx2;
    if (path == BlendPath::Avx2 && best == BlendPath::Sse2)
        path = BlendPath::Sse2;
#if !defined(__SSE2__)
    // A build without SSE2 has only the scalar loops, whatever was asked for.
    path = BlendPath::Scalar;
#endif
    return path;
}

}  // namespace

BlendPath bestBlendPath() {
#if defined(MW_HAVE_AVX2_BLEND)
    // Held in a static, so the processor is asked once and later calls, one for each row in the
    // weighted functions, just read the answer. Both features are needed, as the byte and 16-bit
    // operations belong to avx512bw.
    static const bool avx512 =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    if (avx512)
        return BlendPath::Avx512;
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return BlendPath::Avx2;
#endif
#if defined(__SSE2__)
    return BlendPath::Sse2;
#else
    return BlendPath::Scalar;
#endif
}

// Settles the path once for the whole picture and blends row by row, so pixels between width and
// the pitch are left alone. It takes raw texels: those from weightedTexel would be multiplied by
// their alpha twice and come out too dark.
void blendPixelAlpha(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch,
                     int width, int height, BlendPath path) {
    path = runnable(path);
    for (int y = 0; y < height; ++y) {
        // Widened before the multiplication, so that a large y times the pitch is not worked out
        // in int.
        const std::uint32_t* from = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
        std::uint32_t* to = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        switch (path) {
#if defined(MW_HAVE_AVX2_BLEND)
            // Shares the AVX2 kernel, as the AVX-512 blends here take weighted texels only.
            case BlendPath::Avx512:
            case BlendPath::Avx2:
                blendRowAvx2(from, to, 0, width);
                break;
#endif
#if defined(__SSE2__)
            case BlendPath::Sse2:
                blendRowSse2(from, to, 0, width);
                break;
#endif
            default:
                blendRowScalar(from, to, 0, width);
                break;
        }
    }
}

// Does the source's half of the blend ahead of time, with the same cut to eight bits as
// blendPixel: a channel of 200 at alpha 128 becomes 100. Opaque texels stay whole because the
// kernels copy them as they are.
std::uint32_t weightedTexel(std::uint32_t texel) {
    const std::uint32_t a = texel >> kAlphaShift;
    if (a == 0 || a == 255)
        return texel;
    std::uint32_t out = a << kAlphaShift;
    for (std::uint32_t shift = 0; shift < kAlphaShift; shift += 8)
        out |= ((((texel >> shift) & 0xFF) * a) >> 8) << shift;
    return out;
}

// The texels must come from weightedTexel. The vector kernels add bytes without saturation, so a
// raw 255 at alpha 128 over a background of 255 would give 255 + 126 and wrap round.
void blendWeightedRow(const std::uint32_t* weighted, std::uint32_t* dst, int width,
                      BlendPath path) {
    switch (runnable(path)) {
#if defined(MW_HAVE_AVX2_BLEND)
        case BlendPath::Avx512:
            blendWeightedRowAvx512(weighted, dst, 0, width);
            return;
        case BlendPath::Avx2:
            blendWeightedRowAvx2(weighted, dst, 0, width);
            return;
#endif
#if defined(__SSE2__)
        case BlendPath::Sse2:
            blendWeightedRowSse2(weighted, dst, 0, width);
            return;
#endif
        default:
            blendWeightedRowScalar(weighted, dst, 0, width);
            return;
    }
}

// What an alpha of 0 or 255 would turn into depends on the kernel that runs, so the caller must
// have ruled both out, as TexelRuns::weigh does with its translucent flag.
void blendTranslucentRow(const std::uint32_t* weighted, std::uint32_t* dst, int width,
                         BlendPath path) {
    switch (runnable(path)) {
#if defined(MW_HAVE_AVX2_BLEND)
        case BlendPath::Avx512:
            blendTranslucentRowAvx512(weighted, dst, 0, width);
            return;
        case BlendPath::Avx2:
            blendTranslucentRowAvx2(weighted, dst, 0, width);
            return;
#endif
#if defined(__SSE2__)
        case BlendPath::Sse2:
            blendTranslucentRowSse2(weighted, dst, 0, width);
            return;
#endif
        default:
            // The weighted loop serves here too; its tests for 0 and 255 just never hold for
            // translucent texels.
            blendWeightedRowScalar(weighted, dst, 0, width);
            return;
    }
}

// Writes the colour as it stands, alpha included, without blending, so it matches a blend only
// where the source is opaque.
void fillRow(std::uint32_t* dst, int width, std::uint32_t colour, BlendPath path) {
    int x = 0;
    switch (runnable(path)) {
#if defined(MW_HAVE_AVX2_BLEND)
        case BlendPath::Avx512:
            x = fillRowAvx512(dst, width, colour);
            break;
        case BlendPath::Avx2:
            x = fillRowAvx2(dst, width, colour);
            break;
#endif
#if defined(__SSE2__)
        case BlendPath::Sse2:
            x = fillRowSse2(dst, width, colour);
            break;
#endif
        default:
            break;
    }
    // Sets what the vector fill left over, or the whole row on the scalar path: a width of 21 on
    // AVX2 leaves the last 5.
    for (; x < width; ++x) dst[x] = colour;
}

}  // namespace eng::sdl
