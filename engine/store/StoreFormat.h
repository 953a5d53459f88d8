#pragma once

// The store's file: one typed entry per line and a closing line with the entry count and a
// CRC-32 of everything before it, so a torn or edited file is recognised as damaged.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace eng {

// Only Bool, Int, Float, Double and String entries are written; others are skipped.
std::string encodeStore(const ValueMap& entries);
// Empty optional when the text is not a complete store file; `error` says why.
std::optional<ValueMap> decodeStore(std::string_view text, std::string* error = nullptr);

}  // namespace eng
