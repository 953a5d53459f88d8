#include "engine/platform/sdl/UprightQuad.h"

namespace eng::sdl {

std::optional<UprightCorners> uprightCornersOf(const SDL_Vertex* corners) {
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
    auto rightAngled = [&pa, &pb](SDL_FPoint p) {
        return (pa.x == p.x && pb.y == p.y) || (pa.y == p.y && pb.x == p.x);
    };
    if (!rightAngled(pos(third(k[0], k[1], k[2]))) || !rightAngled(pos(third(0, 1, 2))))
        return std::nullopt;
    return UprightCorners{a, b};
}

}  // namespace eng::sdl
