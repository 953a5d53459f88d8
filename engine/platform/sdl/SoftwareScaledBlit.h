#pragma once

// A stand-in for SDL 2.26's software copy of a picture at another size (the darkness mask and
// the full-screen backgrounds). SDL stretches the texels linearly into a temporary surface the
// size of the destination (or of the part inside the clip, when the destination lies wholly
// on the target) and blends that over the target; this stretches one row of the part that
// shows at a time and blends it straight away, with the same arithmetic (SoftwareStretch,
// SoftwareBlitKernels), so the pixels come out the same.

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "engine/platform/sdl/SoftwareStretch.h"
#include "engine/platform/sdl/UprightQuad.h"

namespace eng::sdl {

// Where SDL's software renderer would copy a textured quad scaled: a texel rectangle and the
// destination rectangle, truncated to whole pixels as SDL queues it.
struct ScaledCopy {
    SDL_Rect source;
    SDL_Rect destination;
};

// The scaled copy SDL makes of a quad whose corners (in output pixels, RenderContext's order:
// bottom-left, bottom-right, top-left, top-right, drawn as 0 1 2 / 2 1 3) form an upright
// rectangle in one untinted, opaque colour; nothing when SDL would copy it unscaled, flip,
// tint or skip it, would not take it as a rectangle, or when it is too large to be sure of
// doing as SDL does. The texture must stretch linearly (linearStretchMatchesSdl()).
std::optional<ScaledCopy> scaledCopyOf(const SDL_Vertex* corners, int textureWidth,
                                       int textureHeight, int outputWidth, int outputHeight);

// The rows of a `width` x `height` picture that blendScaled reads for the copy into `target`;
// empty when nothing of it shows inside `clip`.
std::optional<SourceRows> rowsReadBy(const ScaledCopy& copy, int width, int height,
                                     const SDL_Surface& target, const SDL_Rect& clip);

// Blends the copy from an RGBA32 picture into an RGBA32 surface whose clip rectangle is
// `clip` (in surface pixels). The surface must not be locked by anyone else. `stretch` is
// scratch space, reused from copy to copy.
void blendScaled(const std::uint32_t* pixels, int pitch, int width, int height,
                 const ScaledCopy& copy, SDL_Surface& target, const SDL_Rect& clip,
                 LinearStretch& stretch);

}  // namespace eng::sdl
