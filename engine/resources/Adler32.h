#pragma once

// The Adler-32 checksum that ends a zlib stream.

#include <cstddef>
#include <cstdint>

namespace eng {

// The checksum of `size` more bytes after those `adler` was made from (1 before the first).
std::uint32_t adler32Update(std::uint32_t adler, const std::uint8_t* data, std::size_t size);

inline std::uint32_t adler32Of(const std::uint8_t* data, std::size_t size) {
    return adler32Update(1, data, size);
}

}  // namespace eng
