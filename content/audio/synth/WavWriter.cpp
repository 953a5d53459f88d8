/*
 * Writes mono float samples as a 44-byte RIFF header followed by little-endian 16-bit samples,
 * shifting the bytes out by hand so the host's byte order does not matter.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "Dsp.h"

namespace synth {

namespace {

void put32(std::ofstream& f, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    f.write(b, 4);
}

void put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    f.write(b, 2);
}

}  // namespace

void writeWav(const std::string& path, const Buffer& mono) {
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        throw std::runtime_error("cannot write " + path);
    }
    const auto dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
    f.write("RIFF", 4);
    // RIFF counts what follows this field: 36 more header bytes plus the samples, so 100 samples
    // give 236.
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, kSampleRate);
    put32(f, kSampleRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, dataBytes);
    for (float s : mono) {
        // Clamping first keeps the product inside int16_t: 1.5 becomes 32767 and -1.0 becomes
        // -32767.
        const auto v =
            static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put16(f, static_cast<std::uint16_t>(v));
    }
}

}  // namespace synth
