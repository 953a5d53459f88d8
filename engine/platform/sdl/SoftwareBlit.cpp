#include "engine/platform/sdl/SoftwareBlit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {

namespace {

constexpr std::uint32_t kAlphaShift = 24;

std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> kAlphaShift;
    if (a == 0)
        return d;
    if (a == 255)
        return s;
    std::uint32_t out = 0;
    for (std::uint32_t shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        // The alpha channel takes the source's own alpha at full weight.
        const std::uint32_t weight = shift == kAlphaShift ? 255 : a;
        out |= (((sc * weight) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
    }
    return out;
}

void blendRowScalar(const std::uint32_t* src, std::uint32_t* dst, int width) {
    for (int x = 0; x < width; ++x) dst[x] = blendPixel(src[x], dst[x]);
}

#if defined(__SSE2__)
// Four pixels a step in 16-bit lanes; the AVX2 twin below does eight the same way, lane by
// lane, where the processor has it.
void blendRowSse2(const std::uint32_t* src, std::uint32_t* dst, int width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i ones = _mm_set1_epi32(-1);
    int x = 0;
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
        const __m128i rgb =
            _mm_or_si128(_mm_or_si128(a, _mm_slli_epi32(a, 8)), _mm_slli_epi32(a, 16));  // a a a 0
        const __m128i srcWeight = _mm_or_si128(rgb, alphaByte);  // a a a 255
        const __m128i dstWeight = _mm_xor_si128(_mm_or_si128(rgb, _mm_slli_epi32(a, 24)), ones);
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
        const __m128i blended = _mm_packus_epi16(low, high);
        const __m128i kept = _mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(transparent, d));
        const __m128i mixed = _mm_andnot_si128(_mm_or_si128(opaque, transparent), blended);
        _mm_storeu_si128(out, _mm_or_si128(kept, mixed));
    }
    blendRowScalar(src + x, dst + x, width - x);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define MW_HAVE_AVX2_BLEND 1
__attribute__((target("avx2"))) void blendRowAvx2(const std::uint32_t* src, std::uint32_t* dst,
                                                  int width) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i ones = _mm256_set1_epi32(-1);
    int x = 0;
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
    blendRowSse2(src + x, dst + x, width - x);
}
#endif

using RowBlend = void (*)(const std::uint32_t*, std::uint32_t*, int);

RowBlend rowBlendFor(BlendPath path) {
    switch (path) {
        case BlendPath::Scalar:
            break;
#if defined(__SSE2__)
        case BlendPath::Sse2:
            return blendRowSse2;
#endif
#if defined(MW_HAVE_AVX2_BLEND)
        case BlendPath::Avx2:
            return blendRowAvx2;
#endif
        default:
            break;
    }
    return blendRowScalar;
}

}  // namespace

std::optional<UnscaledCopy> unscaledCopyOf(const SDL_Vertex* corners, int textureWidth,
                                           int textureHeight, int outputWidth, int outputHeight) {
    // SDL looks at the second triangle (2 1 3) for the top-left and bottom-right corners and
    // checks both triangles are right-angled there; the same steps give the same rectangle.
    const int k[3] = {2, 1, 3};
    auto pos = [corners](int i) { return corners[i].position; };
    auto topLeftOf = [&pos](int i0, int i1, int i2) {
        const SDL_FPoint p0 = pos(i0), p1 = pos(i1), p2 = pos(i2);
        if (p0.x <= p1.x && p0.y <= p1.y)
            return p0.x <= p2.x && p0.y <= p2.y ? i0 : i2;
        return p1.x <= p2.x && p1.y <= p2.y ? i1 : i2;
    };
    auto bottomRightOf = [&pos](int i0, int i1, int i2) {
        const SDL_FPoint p0 = pos(i0), p1 = pos(i1), p2 = pos(i2);
        if (p0.x >= p1.x && p0.y >= p1.y)
            return p0.x >= p2.x && p0.y >= p2.y ? i0 : i2;
        return p1.x >= p2.x && p1.y >= p2.y ? i1 : i2;
    };
    const int a = topLeftOf(k[0], k[1], k[2]);
    const int b = bottomRightOf(k[0], k[1], k[2]);
    auto third = [a, b](int i0, int i1, int i2) {
        if (i0 != a && i0 != b)
            return i0;
        return i1 != a && i1 != b ? i1 : i2;
    };
    const int c = third(k[0], k[1], k[2]);
    const int c2 = third(0, 1, 2);
    const SDL_FPoint pa = pos(a), pb = pos(b);
    auto rightAngled = [&pa, &pb](SDL_FPoint p) {
        return (pa.x == p.x && pb.y == p.y) || (pa.y == p.y && pb.x == p.x);
    };
    if (!rightAngled(pos(c)) || !rightAngled(pos(c2)))
        return std::nullopt;
    const SDL_Color white{255, 255, 255, 255};
    for (int i = 0; i < 4; ++i)
        if (std::memcmp(&corners[i].color, &white, sizeof white) != 0)
            return std::nullopt;

    SDL_Rect s;
    s.x = static_cast<int>(corners[a].tex_coord.x * static_cast<float>(textureWidth));
    s.y = static_cast<int>(corners[a].tex_coord.y * static_cast<float>(textureHeight));
    s.w = static_cast<int>(corners[b].tex_coord.x * static_cast<float>(textureWidth) -
                           static_cast<float>(s.x));
    s.h = static_cast<int>(corners[b].tex_coord.y * static_cast<float>(textureHeight) -
                           static_cast<float>(s.y));
    // Flipped, empty or reaching outside the texture: SDL flips or scales.
    if (s.w <= 0 || s.h <= 0 || s.x < 0 || s.y < 0 || s.x + s.w > textureWidth ||
        s.y + s.h > textureHeight)
        return std::nullopt;
    const SDL_FRect d{pa.x, pa.y, pb.x - pa.x, pb.y - pa.y};
    const SDL_FRect view{0.0f, 0.0f, static_cast<float>(outputWidth),
                         static_cast<float>(outputHeight)};
    if (!SDL_HasIntersectionF(&d, &view))
        return std::nullopt;
    if (static_cast<int>(d.w) != s.w || static_cast<int>(d.h) != s.h)
        return std::nullopt;
    return UnscaledCopy{s, {static_cast<int>(d.x), static_cast<int>(d.y)}};
}

BlendPath bestBlendPath() {
#if defined(MW_HAVE_AVX2_BLEND)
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

void blendPixelAlpha(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch,
                     int width, int height, BlendPath path) {
    if (path == BlendPath::Avx2 && bestBlendPath() != BlendPath::Avx2)
        path = BlendPath::Sse2;
    const RowBlend blendRow = rowBlendFor(path);
    for (int y = 0; y < height; ++y)
        blendRow(src + static_cast<std::ptrdiff_t>(y) * srcPitch,
                 dst + static_cast<std::ptrdiff_t>(y) * dstPitch, width);
}

TexelRuns::TexelRuns(const std::uint32_t* pixels, int pitch, int width, int height)
    : pixels_(pixels),
      pitch_(pitch),
      width_(width),
      rows_(static_cast<std::size_t>(std::max(height, 0))),
      scanned_(rows_.size(), false) {}

const std::vector<TexelRuns::Run>& TexelRuns::row(int y) {
    // Shorter runs than this blend faster than they split.
    constexpr int kShortest = 16;
    const auto at = static_cast<std::size_t>(y);
    std::vector<Run>& runs = rows_[at];
    if (scanned_[at])
        return runs;
    scanned_[at] = true;
    const std::uint32_t* texels = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
    auto add = [&runs](const Run& run) {
        if (!runs.empty() && runs.back().kind == Kind::Blend && run.kind == Kind::Blend)
            runs.back().length += run.length;
        else
            runs.push_back(run);
    };
    for (int x = 0; x < width_;) {
        const std::uint32_t first = texels[x];
        const std::uint32_t a = first >> kAlphaShift;
        int end = x + 1;
        if (a == 0)
            while (end < width_ && (texels[end] >> kAlphaShift) == 0) ++end;
        else if (a == 255)
            while (end < width_ && texels[end] == first) ++end;
        Run run{x, end - x, Kind::Blend, 0};
        if (run.length >= kShortest && (a == 0 || a == 255)) {
            run.kind = a == 0 ? Kind::Skip : Kind::Fill;
            run.colour = first;
        }
        add(run);
        x = end;
    }
    return runs;
}

void blendUnscaled(const std::uint32_t* pixels, int pitch, int width, int height,
                   const UnscaledCopy& copy, SDL_Surface& target, const SDL_Rect& clip,
                   TexelRuns* runs) {
    // SDL's clipping: the texel rectangle to the picture, then the placement to the clip.
    int sx = copy.source.x, sy = copy.source.y, w = copy.source.w, h = copy.source.h;
    int dx = copy.destination.x, dy = copy.destination.y;
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    w = std::min(w, width - sx);
    h = std::min(h, height - sy);
    if (const int cut = clip.x - dx; cut > 0) {
        w -= cut;
        dx += cut;
        sx += cut;
    }
    if (const int over = dx + w - clip.x - clip.w; over > 0)
        w -= over;
    if (const int cut = clip.y - dy; cut > 0) {
        h -= cut;
        dy += cut;
        sy += cut;
    }
    if (const int over = dy + h - clip.y - clip.h; over > 0)
        h -= over;
    if (w <= 0 || h <= 0)
        return;
    if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0)
        return;
    const int targetPitch = target.pitch / 4;
    auto* out = static_cast<std::uint32_t*>(target.pixels) +
                static_cast<std::ptrdiff_t>(dy) * targetPitch + dx;
    // Small copies are not worth looking up runs for.
    constexpr int kLargeCopy = 256 * 256;
    if (!runs || w * h < kLargeCopy) {
        blendPixelAlpha(pixels + static_cast<std::ptrdiff_t>(sy) * pitch + sx, pitch, out,
                        targetPitch, w, h, bestBlendPath());
    } else {
        const BlendPath path = bestBlendPath();
        for (int y = 0; y < h; ++y, out += targetPitch) {
            const std::uint32_t* texels = pixels + static_cast<std::ptrdiff_t>(sy + y) * pitch;
            for (const TexelRuns::Run& run : runs->row(sy + y)) {
                const int from = std::max(run.start, sx);
                const int to = std::min(run.start + run.length, sx + w);
                if (from >= to)
                    continue;
                if (run.kind == TexelRuns::Kind::Fill)
                    std::fill(out + (from - sx), out + (to - sx), run.colour);
                else if (run.kind == TexelRuns::Kind::Blend)
                    blendPixelAlpha(texels + from, pitch, out + (from - sx), targetPitch, to - from,
                                    1, path);
            }
        }
    }
    if (SDL_MUSTLOCK(&target))
        SDL_UnlockSurface(&target);
}

}  // namespace eng::sdl
