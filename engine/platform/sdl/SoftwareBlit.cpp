/*
 * Recognises quads that copy a picture without scaling and blends them straight into a 32-bit
 * surface. A quad first becomes a texel rectangle and a whole-pixel destination; the row query and
 * the blend then clip that copy with the same helper, so for equal arguments the rows reported are
 * exactly the rows blended.
 */
#include "engine/platform/sdl/SoftwareBlit.h"

#include <algorithm>
#include <cstddef>

#include "engine/platform/sdl/UprightQuad.h"

namespace eng::sdl {

std::optional<UnscaledCopy> unscaledCopyOf(const SDL_Vertex* corners, int textureWidth,
                                           int textureHeight, int outputWidth, int outputHeight) {
    const std::optional<PictureCopyRects> rects =
        pictureCopyRectsOf(corners, textureWidth, textureHeight, outputWidth, outputHeight);
    if (!rects)
        return std::nullopt;
    const SDL_Rect& s = rects->source;
    const SDL_FRect& d = rects->destination;
    // Sizes are compared after dropping fractions: a destination 64.5 wide still matches 64
    // texels, and a position of 10.7 becomes 10.
    if (static_cast<int>(d.w) != s.w || static_cast<int>(d.h) != s.h)
        return std::nullopt;
    return UnscaledCopy{s, {static_cast<int>(d.x), static_cast<int>(d.y)}};
}

namespace {

// The copy clipped as SDL's blit clips it: the texel rectangle to the picture, then the
// placement to the clip.
struct ClippedCopy {
    // Source position in texels, destination in target pixels; one size serves both because
    // nothing is scaled.
    int sx = 0, sy = 0, w = 0, h = 0, dx = 0, dy = 0;
};

// Cutting the left or top moves source and destination together; cutting the right or bottom only
// shrinks the size. With sx -3, w 10, dx 5 in a picture 32 wide, the first step gives sx 0, w 7,
// dx 8. A clip from x 10, 4 wide, then gives sx 2, w 5, dx 10, and finally w 4. Sizes may turn
// negative on the way; the last test catches that.
std::optional<ClippedCopy> clipUnscaled(const UnscaledCopy& copy, int width, int height,
                                        const SDL_Rect& clip) {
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
        return std::nullopt;
    return ClippedCopy{sx, sy, w, h, dx, dy};
}

}  // namespace

std::optional<SourceRows> rowsReadBy(const UnscaledCopy& copy, int width, int height,
                                     const SDL_Rect& clip) {
    const std::optional<ClippedCopy> c = clipUnscaled(copy, width, height, clip);
    if (!c)
        return std::nullopt;
    // Half-open: the end row is one past the last row read.
    return SourceRows{c->sy, c->sy + c->h};
}

void blendUnscaled(const std::uint32_t* pixels, int pitch, int width, int height,
                   const UnscaledCopy& copy, SDL_Surface& target, const SDL_Rect& clip,
                   TexelRuns* runs) {
    const std::optional<ClippedCopy> clipped = clipUnscaled(copy, width, height, clip);
    if (!clipped)
        return;
    const auto [sx, sy, w, h, dx, dy] = *clipped;
    if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0)
        return;
    // The surface's pitch is in bytes, while `pitch` counts texels. The pixel pointer is read only
    // after locking, as it may not be valid before.
    const int targetPitch = target.pitch / 4;
    auto* out = static_cast<std::uint32_t*>(target.pixels) +
                static_cast<std::ptrdiff_t>(dy) * targetPitch + dx;
    // Small copies are not worth looking up runs for.
    constexpr int kLargeCopy = 256 * 256;
    // A 256 x 256 copy already uses the runs; 255 x 256 is blended directly.
    if (!runs || w * h < kLargeCopy) {
        blendPixelAlpha(pixels + static_cast<std::ptrdiff_t>(sy) * pitch + sx, pitch, out,
                        targetPitch, w, h, bestBlendPath());
    } else {
        // Chosen once for the whole copy rather than per row.
        const BlendPath path = bestBlendPath();
        for (int y = 0; y < h; ++y, out += targetPitch)
            runs->blendRow(sy + y, sx, sx + w, out, path);
    }
    if (SDL_MUSTLOCK(&target))
        SDL_UnlockSurface(&target);
}

}  // namespace eng::sdl
