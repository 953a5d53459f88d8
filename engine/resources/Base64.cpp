/*
 * Turns Base64 text into bytes by gathering six bits per character and taking off a byte whenever
 * eight are there.
 */
#include "engine/resources/Base64.h"

namespace eng {

namespace {
// Takes the standard and the URL-safe alphabet alike, even mixed in one text; -1 marks any other
// character.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}
bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
}  // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    int groupChars = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c))
            continue;
        if (c == '=') {
            padding = true;
            ++groupChars;
            continue;
        }
        if (padding)
            return std::nullopt;  // data after padding
        const int v = sextet(c);
        if (v < 0)
            return std::nullopt;
        // For "TWE=", T (19) and W (22) make 1238 in 12 bits; shifted right by 4 that is 77, 'M',
        // and the 4 bits left over begin the next byte.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        ++groupChars;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // A lone sextet cannot carry a byte; padded input must come in whole groups.
    const int rest = groupChars % 4;
    // "TWE" passes without padding, while "TQ=" fails because its padded group has three
    // characters.
    if (rest == 1 || (padding && rest != 0))
        return std::nullopt;
    return out;
}

}  // namespace eng
