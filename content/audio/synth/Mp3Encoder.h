#pragma once

// MP3 encoding through LAME, with a LAME/Info tag so gapless decoders (mpg123, which SDL_mixer
// uses) cut the encoder's delay and padding and return exactly the samples we gave.

#include <cstdint>
#include <vector>

#include "Signal.h"

namespace synth {

struct Mp3Options {
    int kbps = 64;
    // For loops: the encoder also sees the loop's tail before its head and its head after its
    // tail, and the tag tells decoders to drop that context again. The MP3 frames at both ends
    // are then coded from the signal that really surrounds them when looping.
    bool wrapAround = false;
};

// Returns the complete file. Throws std::runtime_error when LAME fails.
std::vector<std::uint8_t> encodeMp3(const Buffer& mono, const Mp3Options& options);

// CRC-16 (polynomial 0x8005 reflected, start 0) as used by the LAME tag.
std::uint16_t lameTagCrc(const std::uint8_t* data, size_t size);

}  // namespace synth
