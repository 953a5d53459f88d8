/*
 * Copies text byte by byte, replacing control bytes and byte-order marks with visible escapes.
 */
#include "engine/base/PrintableText.h"

#include <cstdio>

namespace eng {

std::string printableText(std::string_view text) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, kByteOrderMark.size()) == kByteOrderMark) {
            out += "\\uFEFF";
            // Skips two bytes; the loop's ++i takes the third.
            i += kByteOrderMark.size() - 1;
            continue;
        }
        // Unsigned, so bytes from 0x80 up do not compare as negative and UTF-8 text passes
        // unchanged.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace eng
