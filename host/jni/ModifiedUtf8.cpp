/*
 * Converts text in one pass: decodeOne() reads a code point or rejects a malformed prefix,
 * appendModified() writes it in Java's form, and the loop advances by the bytes consumed, which is
 * at least one.
 */
#include "host/jni/ModifiedUtf8.h"

#include <cstdint>

namespace host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Takes a 16-bit unit, surrogates included: 0x20AC becomes E2 82 AC.
void appendThreeBytes(std::string& out, char32_t unit) {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
}

void appendModified(std::string& out, char32_t cp) {
    if (cp == 0) {
        out += static_cast<char>(0xC0);
        out += static_cast<char>(0x80);
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        appendThreeBytes(out, cp);
    } else {
        // U+1F600 gives v = 0xF600, so the surrogates are D83D and DE00, written as ED A0 BD ED B8
        // 80.
        const char32_t v = cp - 0x10000;
        appendThreeBytes(out, 0xD800 + (v >> 10));
        appendThreeBytes(out, 0xDC00 + (v & 0x3FF));
    }
}

struct Decoded {
    char32_t codePoint;
    std::size_t length;  // bytes consumed; a rejected sequence its valid prefix
};

// The valid range of the second byte depends on the lead: it rules out overlong forms,
// surrogates and values past U+10FFFF.
Decoded decodeOne(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[at + i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    int length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        // A stray continuation byte, C0, C1 or F5 and above cannot start a character.
        return {kReplacement, 1};
    }
    for (int i = 1; i < length; ++i) {
        // Text ending after E2 82 yields one replacement for both bytes.
        if (at + i >= s.size())
            return {kReplacement, static_cast<std::size_t>(i)};
        const std::uint8_t next = byte(i);
        // The offending byte is not consumed, as it may start the next character: in C3 41 the 41
        // still comes out as "A".
        if (next < low || next > high)
            return {kReplacement, static_cast<std::size_t>(i)};
        // Only the second byte has a narrowed range.
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (next & 0x3F);
    }
    return {cp, static_cast<std::size_t>(length)};
}

}  // namespace

std::string toModifiedUtf8(std::string_view utf8) {
    std::string out;
    // Room for the growth of four-byte characters to six; NULs and malformed bytes can grow more,
    // and the string then reallocates.
    out.reserve(utf8.size() + utf8.size() / 2);
    for (std::size_t at = 0; at < utf8.size();) {
        const Decoded d = decodeOne(utf8, at);
        appendModified(out, d.codePoint);
        at += d.length;
    }
    return out;
}

}  // namespace host
