/*
 * Recognises quads that SDL would draw as a one-colour rectangle and blends them into a 32-bit
 * surface with the same rounding. solidFillOf turns four corners into a SolidFill; blendFill clips
 * that, premultiplies the colour once and goes row by row, handing opaque colours to fillRow and
 * translucent ones to blendFillRow. The SSE2 loop leaves its last pixels to the scalar one, so
 * both must round alike.
 */
#include "engine/platform/sdl/SoftwareFill.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/platform/sdl/SoftwareBlitKernels.h"
#include "engine/platform/sdl/UprightQuad.h"

namespace eng::sdl {

namespace {

unsigned divide255(unsigned x) {
    return x / 255;
}

// Expects a premultiplied colour: each channel is then at most c.a, so background and addend
// together stay within 255 and nothing carries into the next channel. With a = 128, a background
// of 200 becomes 200 * 127 / 255 = 99, and an addend of 128 makes it 227.
void blendRowScalar(std::uint32_t* pixels, int width, SDL_Color c) {
    const unsigned inva = 255u - c.a;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t d = pixels[x];
        std::uint32_t out = 0;
        const unsigned add[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < 4; ++k)
            out |= (divide255(((d >> (8 * k)) & 0xFF) * inva) + add[k]) << (8 * k);
        pixels[x] = out;
    }
}

#if defined(__SSE2__)
// Four pixels a step in 16-bit lanes; x / 255 for any 16-bit x is (x * 0x8081) >> 23.
void blendRowSse2(std::uint32_t* pixels, int width, SDL_Color c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i inva = _mm_set1_epi16(static_cast<short>(255 - c.a));
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    // The arguments run from the highest lane down, so red lies in the lowest, as in the unpacked
    // pixels.
    const __m128i add = _mm_set_epi16(c.a, c.b, c.g, c.r, c.a, c.b, c.g, c.r);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(pixels + x);
        const __m128i d = _mm_loadu_si128(at);
        auto half = [&](__m128i lanes) {
            // The product is at most 255 * 255 = 65025, so its low 16 bits hold it whole. Taking
            // the high half shifts by 16 and the last step by 7 more, 23 in all.
            const __m128i scaled =
                _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(lanes, inva), magic), 7);
            return _mm_add_epi16(scaled, add);
        };
        const __m128i low = half(_mm_unpacklo_epi8(d, zero));
        const __m128i high = half(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
    blendRowScalar(pixels + x, width - x, c);
}
#endif

// Far beyond any output: SDL's casts to int would overflow.
bool reasonable(float v) {
    return std::isfinite(v) && std::fabs(v) < 1.0e9f;
}

}  // namespace

void blendFillRow(std::uint32_t* pixels, int width, SDL_Color premultiplied, bool vector) {
#if defined(__SSE2__)
    if (vector) {
        blendRowSse2(pixels, width, premultiplied);
        return;
    }
#endif
    (void)vector;
    blendRowScalar(pixels, width, premultiplied);
}

std::optional<SolidFill> solidFillOf(const SDL_Vertex* corners) {
    const std::optional<UprightCorners> upright = uprightCornersOf(corners);
    if (!upright)
        return std::nullopt;
    const int a = upright->topLeft, b = upright->bottomRight;
    const SDL_FPoint pa = corners[a].position, pb = corners[b].position;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&corners[i].color, &corners[0].color, sizeof(SDL_Color)) != 0)
            return std::nullopt;
    // Must precede the casts: two coordinates under 1e9 in size differ by less than 2e9, which
    // still fits an int.
    if (!reasonable(pa.x) || !reasonable(pa.y) || !reasonable(pb.x) || !reasonable(pb.y))
        return std::nullopt;
    SolidFill fill;
    fill.colour = corners[0].color;
    // Edges at 10.7 and 16.3 give a corner of 10 and a width of 5, so the fill ends at 15, not 16;
    // a width of 0.4 still covers one pixel.
    const float w = pb.x - pa.x, h = pb.y - pa.y;
    // An empty rectangle is still a fill, with drawn left false; nullopt would tell the caller to
    // draw triangles.
    if (w == 0.0f || h == 0.0f)
        return fill;
    // The software renderer truncates the corner and the size, each on its own.
    fill.rect = {static_cast<int>(pa.x), static_cast<int>(pa.y), std::max(static_cast<int>(w), 1),
                 std::max(static_cast<int>(h), 1)};
    fill.drawn = true;
    return fill;
}

void blendFill(const SolidFill& fill, SDL_Surface& target, const SDL_Rect& clip) {
    if (!fill.drawn)
        return;
    SDL_Rect bounds{0, 0, target.w, target.h}, area{}, clipped{};
    if (!SDL_IntersectRect(&clip, &bounds, &area) ||
        !SDL_IntersectRect(&fill.rect, &area, &clipped))
        return;
    const SDL_Color c = fill.colour;
    const SDL_Color premultiplied{static_cast<Uint8>(c.r * c.a / 255u),
                                  static_cast<Uint8>(c.g * c.a / 255u),
                                  static_cast<Uint8>(c.b * c.a / 255u), c.a};
    // At alpha 0 the blend gives back every pixel as it was, at 255 the colour itself: the
    // darkness's bands are opaque, stored rather than blended.
    if (c.a == 0)
        return;
    if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0)
        return;
    // Read only after the lock, as a surface that needs locking has valid pixels only then. The
    // pitch counts bytes.
    auto* first = static_cast<std::uint8_t*>(target.pixels) +
                  static_cast<std::ptrdiff_t>(clipped.y) * target.pitch + clipped.x * 4;
    const std::uint32_t opaque = static_cast<std::uint32_t>(c.r) |
                                 static_cast<std::uint32_t>(c.g) << 8 |
                                 static_cast<std::uint32_t>(c.b) << 16 | 0xFF000000u;
    const BlendPath path = bestBlendPath();
    for (int y = 0; y < clipped.h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(first + static_cast<std::ptrdiff_t>(y) * target.pitch);
        if (c.a == 255)
            fillRow(row, clipped.w, opaque, path);
        else
            blendFillRow(row, clipped.w, premultiplied, true);
    }
    if (SDL_MUSTLOCK(&target))
        SDL_UnlockSurface(&target);
}

}  // namespace eng::sdl
