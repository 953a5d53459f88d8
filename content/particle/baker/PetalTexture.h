#pragma once

#include <string>

namespace particlebake {

// Draws the particle sprite: a soft, slightly curled petal of ash in white and alpha, so the
// emitter's colours tint it. Writes a `size` x `size` PNG.
void drawPetalTexture(const std::string& pngPath, int size);

}  // namespace particlebake
