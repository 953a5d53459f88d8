#pragma once

// A faster stand-in for the one thing SDL 2's software renderer spends most of a frame on: an
// unscaled, untinted picture blended over the target with its own alpha (the darkness mask
// covers the whole screen). The pixels come out exactly as SDL's blit makes them for 32-bit
// RGBA on both sides (SoftwareBlitKernels), so a frame looks the same whichever path drew it.

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "engine/platform/sdl/SoftwareBlitKernels.h"
#include "engine/platform/sdl/SoftwareBlitRuns.h"
#include "engine/platform/sdl/UprightQuad.h"

namespace eng::sdl {

// Where SDL's software renderer would copy a textured quad without scaling it: a texel
// rectangle and the output pixel it starts at.
struct UnscaledCopy {
    SDL_Rect source;
    SDL_Point destination;
};

// The copy SDL makes of a quad whose corners (in output pixels, RenderContext's order:
// bottom-left, bottom-right, top-left, top-right, drawn as 0 1 2 / 2 1 3) form an upright
// rectangle in one untinted, opaque colour and map texels one to one; nothing when SDL would
// scale, flip, tint or skip it, or would not take it as a rectangle at all.
std::optional<UnscaledCopy> unscaledCopyOf(const SDL_Vertex* corners, int textureWidth,
                                           int textureHeight, int outputWidth, int outputHeight);

// The rows of a `width` x `height` picture that blendUnscaled reads for the copy; empty when
// nothing of it shows inside `clip`.
std::optional<SourceRows> rowsReadBy(const UnscaledCopy& copy, int width, int height,
                                     const SDL_Rect& clip);

// Blends the copy from an RGBA32 picture into an RGBA32 surface, clipped to `clip` (in
// surface pixels) as SDL's blit clips it. The surface must not be locked by anyone else.
// `runs` (of the same pixels) lets large copies fill, skip and blend from their palettes.
void blendUnscaled(const std::uint32_t* pixels, int pitch, int width, int height,
                   const UnscaledCopy& copy, SDL_Surface& target, const SDL_Rect& clip,
                   TexelRuns* runs = nullptr);

}  // namespace eng::sdl
