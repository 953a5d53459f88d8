#pragma once

// How SDL 2.26's software renderer tells that the two triangles of a quad (indices 0 1 2 and
// 2 1 3) form an upright rectangle it can copy or fill instead of rasterising: it takes the
// top-left and bottom-right corners of the second triangle and checks both triangles are
// right-angled there. Repeating exactly those steps finds exactly the rectangles it finds.

#include <SDL.h>

#include <optional>

namespace eng::sdl {

struct UprightCorners {
    int topLeft = 0, bottomRight = 0;  // indices into the quad's four corners
};

std::optional<UprightCorners> uprightCornersOf(const SDL_Vertex* corners);

// The first steps SDL takes to copy a quad as a picture, scaled or not: upright, untinted and
// opaque, the texel rectangle cast to int inside the texture (not flipped, not empty), the
// destination touching the output.
struct PictureCopyRects {
    SDL_Rect source;
    SDL_FRect destination;
};

// The texel rows [first, end) a copy reads, so that a picture decoded a band of rows at a time
// has them ready before it is blended from.
struct SourceRows {
    int first = 0, end = 0;
};

std::optional<PictureCopyRects> pictureCopyRectsOf(const SDL_Vertex* corners, int textureWidth,
                                                   int textureHeight, int outputWidth,
                                                   int outputHeight);

}  // namespace eng::sdl
