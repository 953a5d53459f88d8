#pragma once

// The picture deflater with the match search of a build without SSE2, for tests that check
// that path on a machine that has it.

#include <cstddef>
#include <cstdint>

namespace eng {

std::uint8_t* deflatePictureIntoPlain(const std::uint8_t* data, std::size_t size, int pixelBytes,
                                      int rowBytes, std::uint8_t* out);

}  // namespace eng
