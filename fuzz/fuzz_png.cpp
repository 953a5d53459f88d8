#include <cstddef>
#include <cstdint>

#include "engine/resources/PngPlainDecoder.h"

// The plain decoder on its own: whatever it takes must come out whole or not at all.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto image = eng::decodePlainPng(data, size)) {
        const std::size_t expected = static_cast<std::size_t>(image->width) * image->height * 4;
        if (image->rgba.size() != expected)
            __builtin_trap();
    }
    return 0;
}
