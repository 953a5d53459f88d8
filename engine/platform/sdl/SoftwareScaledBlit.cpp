#include "engine/platform/sdl/SoftwareScaledBlit.h"

#include <cstddef>

#include "engine/platform/sdl/SoftwareBlitKernels.h"
#include "engine/platform/sdl/UprightQuad.h"

namespace eng::sdl {

namespace {

// Beyond this many destination pixels SDL's temporary surface may not be allocated at all.
constexpr long long kLargestDestination = 1LL << 26;

// What SDL stretches and where, and the part of that which shows.
struct Stretch {
    SDL_Rect source, destination, shown;
};

// SDL's clipping of a scaled blit to the clip rectangle (SDL_UpperBlitScaled): in doubles,
// the source following the destination's cut, both rounded; the stretch then runs between
// the clipped rectangles, so its positions differ from those of the whole copy.
bool clipScaled(const ScaledCopy& copy, int width, int height, const SDL_Rect& clip, Stretch& out) {
    const SDL_Rect& s = copy.source;
    const SDL_Rect& d = copy.destination;
    const double scaleX = static_cast<double>(d.w) / s.w;
    const double scaleY = static_cast<double>(d.h) / s.h;
    // The source lies inside the texture already (scaledCopyOf), so needs no cut of its own.
    double sx0 = s.x, sy0 = s.y, sx1 = sx0 + s.w, sy1 = sy0 + s.h;
    double dx0 = d.x - clip.x, dy0 = d.y - clip.y;
    double dx1 = dx0 + d.w, dy1 = dy0 + d.h;
    if (dx0 < 0) {
        sx0 -= dx0 / scaleX;
        dx0 = 0;
    }
    if (dx1 > clip.w) {
        sx1 -= (dx1 - clip.w) / scaleX;
        dx1 = clip.w;
    }
    if (dy0 < 0) {
        sy0 -= dy0 / scaleY;
        dy0 = 0;
    }
    if (dy1 > clip.h) {
        sy1 -= (dy1 - clip.h) / scaleY;
        dy1 = clip.h;
    }
    dx0 += clip.x;
    dx1 += clip.x;
    dy0 += clip.y;
    dy1 += clip.y;
    SDL_Rect src{static_cast<int>(SDL_round(sx0)), static_cast<int>(SDL_round(sy0)),
                 static_cast<int>(SDL_round(sx1 - sx0)), static_cast<int>(SDL_round(sy1 - sy0))};
    SDL_Rect dst{static_cast<int>(SDL_round(dx0)), static_cast<int>(SDL_round(dy0)),
                 static_cast<int>(SDL_round(dx1 - dx0)), static_cast<int>(SDL_round(dy1 - dy0))};
    const SDL_Rect whole{0, 0, width, height};
    SDL_IntersectRect(&whole, &src, &src);
    SDL_IntersectRect(&clip, &dst, &dst);
    // A rectangle clipped to nothing leaves a negative size here, which SDL would not stretch
    // into either.
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0)
        return false;
    out = {src, dst, dst};
    return true;
}

}  // namespace

std::optional<ScaledCopy> scaledCopyOf(const SDL_Vertex* corners, int textureWidth,
                                       int textureHeight, int outputWidth, int outputHeight) {
    const std::optional<PictureCopyRects> rects =
        pictureCopyRectsOf(corners, textureWidth, textureHeight, outputWidth, outputHeight);
    if (!rects)
        return std::nullopt;
    const SDL_Rect& s = rects->source;
    const SDL_FRect& d = rects->destination;
    const SDL_Rect dst{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                       static_cast<int>(d.h)};
    if (dst.w == s.w && dst.h == s.h)
        return std::nullopt;  // an unscaled copy
    if (!stretchSizeSupported(s.w, dst.w) || !stretchSizeSupported(s.h, dst.h) ||
        static_cast<long long>(dst.w) * dst.h > kLargestDestination)
        return std::nullopt;
    return ScaledCopy{s, dst};
}

namespace {

bool planScaled(const ScaledCopy& copy, int width, int height, const SDL_Surface& target,
                const SDL_Rect& clip, Stretch& run) {
    const SDL_Rect& d = copy.destination;
    if (d.x < 0 || d.y < 0 || d.x + d.w > target.w || d.y + d.h > target.h) {
        // Reaching off the target, SDL stretches the whole copy into a temporary surface and
        // blits that, clipped.
        run.source = copy.source;
        run.destination = d;
        return SDL_IntersectRect(&d, &clip, &run.shown) == SDL_TRUE;
    }
    return clipScaled(copy, width, height, clip, run);
}

}  // namespace

std::optional<SourceRows> rowsReadBy(const ScaledCopy& copy, int width, int height,
                                     const SDL_Surface& target, const SDL_Rect& clip) {
    Stretch run;
    if (!planScaled(copy, width, height, target, clip, run))
        return std::nullopt;
    // The stretch samples its source rows, and no others.
    return SourceRows{run.source.y, run.source.y + run.source.h};
}

void blendScaled(const std::uint32_t* pixels, int pitch, int width, int height,
                 const ScaledCopy& copy, SDL_Surface& target, const SDL_Rect& clip,
                 LinearStretch& stretch) {
    Stretch run;
    if (!planScaled(copy, width, height, target, clip, run))
        return;
    const SDL_Rect& shown = run.shown;
    stretch.prepare(run.source.w, run.source.h, run.destination.w, run.destination.h,
                    shown.x - run.destination.x, shown.x + shown.w - run.destination.x);
    if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0)
        return;
    const std::uint32_t* source =
        pixels + static_cast<std::ptrdiff_t>(run.source.y) * pitch + run.source.x;
    const int targetPitch = target.pitch / 4;
    auto* out = static_cast<std::uint32_t*>(target.pixels) +
                static_cast<std::ptrdiff_t>(shown.y) * targetPitch + shown.x;
    const BlendPath path = bestBlendPath();
    for (int y = shown.y; y < shown.y + shown.h; ++y, out += targetPitch)
        stretch.blendRow(source, pitch, y - run.destination.y, out, path);
    if (SDL_MUSTLOCK(&target))
        SDL_UnlockSurface(&target);
}

}  // namespace eng::sdl
