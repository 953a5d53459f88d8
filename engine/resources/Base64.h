#pragma once

// Base64 (RFC 4648) as content files embed it: whitespace between characters is allowed.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// Empty optional on a character outside the alphabet or a truncated final group.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace eng
