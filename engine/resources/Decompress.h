#pragma once

// Inflating the compressed blocks content files carry (TMX layer data, embedded particle
// pictures). Every call is bounded by `maxOutput` so a hostile file cannot exhaust memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class Compression { Zlib, Gzip, Zstd };

// Empty optional on corrupt or truncated input, or output larger than maxOutput; `error`
// (when given) says which.
std::optional<std::vector<std::uint8_t>> decompress(Compression kind, const std::uint8_t* data,
                                                    std::size_t size, std::size_t maxOutput,
                                                    std::string* error = nullptr);

}  // namespace eng
