#pragma once

// A faster stand-in for the one thing SDL 2's software renderer spends most of a frame on: an
// unscaled, untinted picture blended over the target with its own alpha (the darkness mask
// covers the whole screen). The pixels come out exactly as SDL's blit makes them for 32-bit
// RGBA on both sides, so a frame looks the same whichever path drew it:
//   colour = (s * a >> 8) + (d * (255 - a) >> 8),  alpha = (a * 255 >> 8) + (dA * (255 - a) >> 8)
// with fully transparent texels skipped and fully opaque ones copied.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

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

// A pixel at a time (any processor), four (SSE2, every x86-64) or eight (AVX2).
enum class BlendPath { Scalar, Sse2, Avx2 };
// The widest path this build and processor run.
BlendPath bestBlendPath();

// Blends `width` x `height` pixels of src over dst (pitches in pixels), RGBA32 on both sides.
// A path this build or processor lacks falls back to a narrower one.
void blendPixelAlpha(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch,
                     int width, int height, BlendPath path);

// Long runs of texels along a picture's rows that a blend need not read: fully transparent
// ones (skipped) and fully opaque ones of one colour (filled). The darkness mask is mostly
// such runs around its lit disk. Rows are scanned when first asked for; the pixels must stay
// as they are while this lives.
class TexelRuns {
  public:
    enum class Kind : std::uint8_t { Blend, Skip, Fill };
    struct Run {
        int start = 0, length = 0;
        Kind kind = Kind::Blend;
        std::uint32_t colour = 0;  // of a Fill run
    };
    TexelRuns(const std::uint32_t* pixels, int pitch, int width, int height);
    // Covering the row from left to right.
    const std::vector<Run>& row(int y);

  private:
    const std::uint32_t* pixels_;
    int pitch_, width_;
    std::vector<std::vector<Run>> rows_;
    std::vector<bool> scanned_;
};

// Blends the copy from an RGBA32 picture into an RGBA32 surface, clipped to `clip` (in
// surface pixels) as SDL's blit clips it. The surface must not be locked by anyone else.
// `runs` (of the same pixels) lets large copies fill and skip instead of blending.
void blendUnscaled(const std::uint32_t* pixels, int pitch, int width, int height,
                   const UnscaledCopy& copy, SDL_Surface& target, const SDL_Rect& clip,
                   TexelRuns* runs = nullptr);

}  // namespace eng::sdl
