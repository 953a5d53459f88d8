#pragma once

// Pixels blended exactly as SDL 2's blit blends 32-bit RGBA over 32-bit RGBA with the source's
// own alpha, so that a frame looks the same whichever path drew it:
//   colour = (s * a >> 8) + (d * (255 - a) >> 8),  alpha = (a * 255 >> 8) + (dA * (255 - a) >> 8)
// with fully transparent texels skipped and fully opaque ones copied.

#include <cstdint>

namespace eng::sdl {

// A pixel at a time (any processor), four (SSE2, every x86-64), eight (AVX2) or sixteen
// (AVX-512, for weighted texels and fills; plain blends take AVX2 there).
enum class BlendPath { Scalar, Sse2, Avx2, Avx512 };
// The widest path this build and processor run.
BlendPath bestBlendPath();

// Blends `width` x `height` pixels of src over dst (pitches in pixels), RGBA32 on both sides.
// A path this build or processor lacks falls back to a narrower one.
void blendPixelAlpha(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch,
                     int width, int height, BlendPath path);

// A texel as blendWeightedRow takes it: the colour channels already weighted by the alpha
// ((c * a) >> 8, the source's share of every blend, worked out once instead of every frame),
// the alpha as it was; fully transparent and fully opaque texels unchanged.
std::uint32_t weightedTexel(std::uint32_t texel);
// Blends one row of `width` weighted texels over dst: the pixels blendPixelAlpha makes of the
// texels they were weighted from.
void blendWeightedRow(const std::uint32_t* weighted, std::uint32_t* dst, int width, BlendPath path);

// The same for weighted texels that are all translucent (no alpha of 0 or 255, as inside the
// darkness mask's light): nothing to skip or copy, so no texel is looked at on its own.
void blendTranslucentRow(const std::uint32_t* weighted, std::uint32_t* dst, int width,
                         BlendPath path);

// Sets `width` pixels to one colour.
void fillRow(std::uint32_t* dst, int width, std::uint32_t colour, BlendPath path);

}  // namespace eng::sdl
