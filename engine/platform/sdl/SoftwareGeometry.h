#pragma once

// Triangles shaped for SDL 2's software renderer, which has two habits a caller must steer:
// - Two triangles that form an upright rectangle become a rectangle copy, which drops the
//   additive and multiply modes and cannot turn a picture (a frame stored rotated in its
//   atlas). Such quads get a shift far below a pixel, so they stay triangles. The choice is
//   made quad by quad: one turned frame in a batch must not send its neighbours down the
//   triangle path.
// - Its textured triangle filler multiplies a texel coordinate by the triangle's doubled area
//   in 32 bits, so a large triangle sampling far into a large texture reads outside the
//   texture (a crash, or garbage pixels). Such quads are drawn as a grid of smaller ones.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/platform/RenderBackend.h"

namespace eng::sdl {

class SoftwareGeometry {
  public:
    // `design` and `pixels` hold the same vertices, in design points and in output pixels.
    // `pixels` may grow by the vertices of split quads; indices() lists the triangles to
    // draw afterwards. `textureSize` is the larger side of the texture in texels, 0 when
    // untextured.
    void prepare(const Vertex* design, std::vector<SDL_Vertex>& pixels,
                 const std::uint16_t* indices, int indexCount, BlendMode blend, int textureSize);
    const std::vector<int>& indices() const { return indices_; }

    // The largest quad area in pixels that the filler takes safely from a texture this
    // large; bigger quads are split.
    static double safeQuadArea(int textureSize);
    // The layout RenderContext hands over: four corners a quad, 0 1 2 / 2 1 3 each.
    static bool isQuadList(const std::uint16_t* indices, int indexCount, int vertexCount);
    // Whether the texture runs across the geometry (a frame stored turned in its atlas).
    static bool texturesTurned(const Vertex* vertices, int count);

  private:
    void addQuad(const Vertex* design, std::vector<SDL_Vertex>& pixels, int first, BlendMode blend,
                 int textureSize);
    void addGrid(std::vector<SDL_Vertex>& pixels, int first, int cells);

    std::vector<int> indices_;
};

}  // namespace eng::sdl
