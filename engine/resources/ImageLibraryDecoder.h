#pragma once

// Every picture the plain PNG decoder does not take (palette, grey, 16-bit, interlaced, tRNS,
// JPEG, damaged files) goes through SDL2_image, opened only when the first such picture
// comes: the game's own pictures never need it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/resources/Image.h"

namespace eng {

// RGBA8; empty (with a log line naming `nameForLog`) when it does not decode.
std::optional<Image> decodeWithImageLibrary(const std::uint8_t* data, std::size_t size,
                                            const std::string& nameForLog);

}  // namespace eng
