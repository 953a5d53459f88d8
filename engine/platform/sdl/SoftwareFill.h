#pragma once

// A stand-in for SDL 2's software blend-fill of one colour over a rectangle (the translucent
// overlays of pause and result screens cover the whole screen). SDL takes two untextured
// triangles forming an upright rectangle as such a fill, always in its blend mode, and works
// the premultiplied colour into a 32-bit RGBA target channel by channel as
//   out = d * (255 - a) / 255 + c * a / 255,  alpha: d * (255 - a) / 255 + a
// which these functions repeat exactly.

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace eng::sdl {

struct SolidFill {
    SDL_Rect rect{};  // in output pixels, before clipping
    SDL_Color colour{};
    bool drawn = false;  // SDL takes a rectangle of no width or height and draws nothing
};

// The fill SDL makes of a quad whose corners (in output pixels, RenderContext's order:
// bottom-left, bottom-right, top-left, top-right, drawn as 0 1 2 / 2 1 3) form an upright
// rectangle in one colour; nothing when SDL would draw it as triangles.
std::optional<SolidFill> solidFillOf(const SDL_Vertex* corners);

// Blends the fill into an RGBA32 surface, clipped to `clip` (in surface pixels). The surface
// must not be locked by anyone else.
void blendFill(const SolidFill& fill, SDL_Surface& target, const SDL_Rect& clip);

// One row of `width` pixels: the colour (already multiplied by its alpha) over them. Exposed
// for tests of the vector path against the plain one.
void blendFillRow(std::uint32_t* pixels, int width, SDL_Color premultiplied, bool vector);

}  // namespace eng::sdl
