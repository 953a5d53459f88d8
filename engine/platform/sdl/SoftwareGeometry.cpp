#include "engine/platform/sdl/SoftwareGeometry.h"

#include <cmath>
#include <cstddef>

namespace eng::sdl {

namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// A shift far below a pixel that differs between any two of seven vertices in a row.
void nudge(SDL_Vertex& v, int n) {
    v.position.x += static_cast<float>(n % 7) * 2e-4f;
}

double quadArea(const SDL_Vertex* c) {
    const double ax = c[1].position.x - c[0].position.x, ay = c[1].position.y - c[0].position.y;
    const double bx = c[2].position.x - c[0].position.x, by = c[2].position.y - c[0].position.y;
    return std::abs(ax * by - ay * bx);
}

// From a at 0 to b at 1, exactly a or b at the ends and exactly a all along when a == b, so
// that the grid's outer edges stay where the quad's were and no pixel row is lost.
float lerp(float a, float b, float s) {
    return s >= 1.0f ? b : a + (b - a) * s;
}

// A point of the quad whose corners are bottom-left, bottom-right, top-left, top-right.
SDL_Vertex pointOf(const SDL_Vertex (&c)[4], float s, float t) {
    auto mix = [s, t](float bl, float br, float tl, float tr) {
        return lerp(lerp(bl, br, s), lerp(tl, tr, s), t);
    };
    auto mixByte = [&mix](Uint8 bl, Uint8 br, Uint8 tl, Uint8 tr) {
        return static_cast<Uint8>(std::lround(mix(bl, br, tl, tr)));
    };
    SDL_Vertex v{};
    v.position = {mix(c[0].position.x, c[1].position.x, c[2].position.x, c[3].position.x),
                  mix(c[0].position.y, c[1].position.y, c[2].position.y, c[3].position.y)};
    v.tex_coord = {mix(c[0].tex_coord.x, c[1].tex_coord.x, c[2].tex_coord.x, c[3].tex_coord.x),
                   mix(c[0].tex_coord.y, c[1].tex_coord.y, c[2].tex_coord.y, c[3].tex_coord.y)};
    v.color = {mixByte(c[0].color.r, c[1].color.r, c[2].color.r, c[3].color.r),
               mixByte(c[0].color.g, c[1].color.g, c[2].color.g, c[3].color.g),
               mixByte(c[0].color.b, c[1].color.b, c[2].color.b, c[3].color.b),
               mixByte(c[0].color.a, c[1].color.a, c[2].color.a, c[3].color.a)};
    return v;
}

}  // namespace

// Two corners on one vertical edge with different u, or on one horizontal edge with different v.
bool SoftwareGeometry::texturesTurned(const Vertex* vertices, int count) {
    const Vertex& first = vertices[0];
    for (int i = 1; i < count; ++i) {
        const Vertex& v = vertices[i];
        if (v.position.x == first.position.x && v.texCoord.x != first.texCoord.x)
            return true;
        if (v.position.y == first.position.y && v.texCoord.y != first.texCoord.y)
            return true;
    }
    return false;
}

bool SoftwareGeometry::isQuadList(const std::uint16_t* indices, int indexCount, int vertexCount) {
    if (!indices || vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6)
        return false;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] != (i / 6) * 4 + kQuadIndices[i % 6])
            return false;
    return true;
}

double SoftwareGeometry::safeQuadArea(int textureSize) {
    // The filler works in half pixels, so a triangle's doubled area counts four times; a
    // factor of two more absorbs the rounding of corners to whole half pixels.
    constexpr double kLimit = 2147483647.0 / 8.0;
    return textureSize > 0 ? kLimit / textureSize : kLimit;
}

void SoftwareGeometry::prepare(const Vertex* design, std::vector<SDL_Vertex>& pixels,
                               const std::uint16_t* indices, int indexCount, BlendMode blend,
                               int textureSize) {
    indices_.clear();
    const int count = static_cast<int>(pixels.size());
    if (isQuadList(indices, indexCount, count)) {
        for (int first = 0; first < count; first += 4)
            addQuad(design + first, pixels, first, blend, textureSize);
        return;
    }
    // Triangles of any other shape: one choice for the whole call.
    const bool textured = textureSize > 0;
    if (blend != BlendMode::Alpha || (textured && texturesTurned(design, count)))
        for (int i = 0; i < count; ++i) nudge(pixels[static_cast<std::size_t>(i)], i);
    if (indices && indexCount > 0)
        indices_.assign(indices, indices + indexCount);
    else
        for (int i = 0; i < count; ++i) indices_.push_back(i);
}

void SoftwareGeometry::addQuad(const Vertex* design, std::vector<SDL_Vertex>& pixels, int first,
                               BlendMode blend, int textureSize) {
    const bool textured = textureSize > 0;
    const bool keepTriangles = blend != BlendMode::Alpha || (textured && texturesTurned(design, 4));
    if (!keepTriangles) {
        for (int i : kQuadIndices) indices_.push_back(first + i);
        return;
    }
    const double area = quadArea(&pixels[static_cast<std::size_t>(first)]);
    int cells = 1;
    if (textured && area > safeQuadArea(textureSize))
        cells = static_cast<int>(std::ceil(std::sqrt(area / safeQuadArea(textureSize))));
    if (cells == 1) {
        for (int i = 0; i < 4; ++i) nudge(pixels[static_cast<std::size_t>(first + i)], i);
        for (int i : kQuadIndices) indices_.push_back(first + i);
        return;
    }
    // A row of the grid holding a multiple of seven vertices would give vertically
    // neighbouring vertices the same shift.
    if ((cells + 1) % 7 == 0)
        ++cells;
    addGrid(pixels, first, cells);
}

void SoftwareGeometry::addGrid(std::vector<SDL_Vertex>& pixels, int first, int cells) {
    const auto at = static_cast<std::size_t>(first);
    const SDL_Vertex corners[4] = {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    const int base = static_cast<int>(pixels.size());
    const int row = cells + 1;
    for (int r = 0; r <= cells; ++r)
        for (int c = 0; c <= cells; ++c) {
            SDL_Vertex v = pointOf(corners, static_cast<float>(c) / static_cast<float>(cells),
                                   static_cast<float>(r) / static_cast<float>(cells));
            nudge(v, r * row + c);
            pixels.push_back(v);
        }
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c) {
            const int bl = base + r * row + c;
            const int corner[4] = {bl, bl + 1, bl + row, bl + row + 1};
            for (int i : kQuadIndices) indices_.push_back(corner[i]);
        }
}

}  // namespace eng::sdl
