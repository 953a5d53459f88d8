/*
 * Decides from a quad's four corners whether it can be drawn as a plain rectangle copy.
 * uprightCornersOf() finds the two opposite corners by comparing positions, and
 * pictureCopyRectsOf() builds on it, turning those corners into a source rectangle in texels and a
 * destination rectangle. An empty result means the quad does not qualify.
 */
#include "engine/platform/sdl/UprightQuad.h"

#include <cstring>

namespace eng::sdl {

std::optional<UprightCorners> uprightCornersOf(const SDL_Vertex* corners) {
    // The order matters: the comparisons below go pair by pair, so a different order can choose
    // another corner when positions tie.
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
    const SDL_FPoint pa = pos(a), pb = pos(b);
    // The third corner must share x with one found corner and y with the other. The comparison is
    // exact, so the slightest rotation fails it.
    auto rightAngled = [&pa, &pb](SDL_FPoint p) {
        return (pa.x == p.x && pb.y == p.y) || (pa.y == p.y && pb.x == p.x);
    };
    // With corner 2 at (0, 0), 1 at (10, 5), 0 at (10, 0) and 3 at (0, 5), a is 2 and b is 1. The
    // third corners are 3 and 0, and both pass.
    if (!rightAngled(pos(third(k[0], k[1], k[2]))) || !rightAngled(pos(third(0, 1, 2))))
        return std::nullopt;
    return UprightCorners{a, b};
}

std::optional<PictureCopyRects> pictureCopyRectsOf(const SDL_Vertex* corners, int textureWidth,
                                                   int textureHeight, int outputWidth,
                                                   int outputHeight) {
    const std::optional<UprightCorners> upright = uprightCornersOf(corners);
    if (!upright)
        return std::nullopt;
    const int a = upright->topLeft, b = upright->bottomRight;
    const SDL_FPoint pa = corners[a].position, pb = corners[b].position;
    const SDL_Color white{255, 255, 255, 255};
    for (int i = 0; i < 4; ++i)
        if (std::memcmp(&corners[i].color, &white, sizeof white) != 0)
            return std::nullopt;

    SDL_Rect s;
    s.x = static_cast<int>(corners[a].tex_coord.x * static_cast<float>(textureWidth));
    s.y = static_cast<int>(corners[a].tex_coord.y * static_cast<float>(textureHeight));
    // The width is measured from the already truncated s.x and then truncated itself: texels 10.6
    // to 20.5 give x = 10 and w = int(20.5 - 10) = 10.
    s.w = static_cast<int>(corners[b].tex_coord.x * static_cast<float>(textureWidth) -
                           static_cast<float>(s.x));
    s.h = static_cast<int>(corners[b].tex_coord.y * static_cast<float>(textureHeight) -
                           static_cast<float>(s.y));
    // Flipped, empty or reaching outside the texture: SDL flips or fills instead.
    if (s.w <= 0 || s.h <= 0 || s.x < 0 || s.y < 0 || s.x + s.w > textureWidth ||
        s.y + s.h > textureHeight)
        return std::nullopt;
    const SDL_FRect d{pa.x, pa.y, pb.x - pa.x, pb.y - pa.y};
    const SDL_FRect view{0.0f, 0.0f, static_cast<float>(outputWidth),
                         static_cast<float>(outputHeight)};
    if (!SDL_HasIntersectionF(&d, &view))
        return std::nullopt;
    return PictureCopyRects{s, d};
}

}  // namespace eng::sdl
