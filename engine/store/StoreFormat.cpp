/*
 * Converts a value map to the store's text form and back. The text is a header line, one line per
 * entry (type letter, escaped key, escaped value) and a closing line with the entry count and a
 * CRC-32 of all before it. decodeStore checks the header, the closing line and the checksum before
 * it parses entries, and returns nothing at all if a check fails. escape and unescape must stay
 * exact opposites, and a type letter added to encodeStore needs its case in decodeEntry.
 */
#include "engine/store/StoreFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace eng {

namespace {
// Compared byte for byte on load, so changing it makes existing files fail with "unknown header".
constexpr std::string_view kHeader = "midnight-ward-store 1\n";

// Percent-escapes separators and control bytes so every entry stays on one line.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // unsigned char matters: as a signed char, UTF-8 bytes from 0x80 up would be negative and pass
    // the `<= ' '` test. As it is they are copied unchanged, while "my key" becomes "my%20key" and
    // "50%" becomes "50%25".
    for (unsigned char c : text) {
        if (c <= ' ' || c == '%' || c == 0x7F) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the percent sign: "%2" at the end is refused, while "%20" passes
        // with i = 0 and size 3.
        if (i + 2 >= text.size())
            return std::nullopt;
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            // Lower-case digits are refused, since escape writes upper case only.
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Nine significant digits bring back any finite float exactly and seventeen any double, so 0.1f is
// stored as 0.100000001. Fewer digits would change values on each save and load.
std::string formatNumber(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

unsigned long crcOf(std::string_view text) {
    return crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                 static_cast<uInt>(text.size()));
}

bool fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return false;
}

bool decodeEntry(char type, const std::string& raw, Value& out) {
    const char* s = raw.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    switch (type) {
        case 'b':
            if (raw != "1" && raw != "0")
                return false;
            out = Value(raw == "1");
            return true;
        case 'i': {
            const long long v = std::strtoll(s, &end, 10);
            // Refuses empty text, trailing characters and values outside int: "12x" and
            // "2147483648" both fail.
            if (end == s || *end || errno == ERANGE || v < INT_MIN || v > INT_MAX)
                return false;
            out = Value(static_cast<int>(v));
            return true;
        }
        case 'f': {
            const float v = std::strtof(s, &end);
            // errno is not tested here: strtof may report ERANGE for a denormal number whose
            // result is still usable.
            if (end == s || *end)
                return false;
            out = Value(v);
            return true;
        }
        case 'd': {
            const double v = std::strtod(s, &end);
            if (end == s || *end)
                return false;
            out = Value(v);
            return true;
        }
        case 's':
            out = Value(raw);
            return true;
        default:
            return false;
    }
}
}  // namespace

std::string encodeStore(const ValueMap& entries) {
    // Sorted, so the same content always gives the same file.
    std::vector<const std::pair<const std::string, Value>*> sorted;
    // The pointers lead into `entries`, which must not change while they are in use.
    for (const auto& entry : entries) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string out(kHeader);
    std::size_t count = 0;
    for (const auto* entry : sorted) {
        const Value& v = entry->second;
        std::string line;
        switch (v.getType()) {
            case Value::Type::Bool:
                line = "b " + escape(entry->first) + " " + (v.asBool() ? "1" : "0");
                break;
            case Value::Type::Int:
                line = "i " + escape(entry->first) + " " + std::to_string(v.asInt());
                break;
            case Value::Type::Float:
                line = "f " + escape(entry->first) + " " + formatNumber(v.asFloat(), 9);
                break;
            case Value::Type::Double:
                line = "d " + escape(entry->first) + " " + formatNumber(v.asDouble(), 17);
                break;
            case Value::Type::String:
                line = "s " + escape(entry->first) + " " + escape(v.asString());
                break;
            default:
                // Skips the count as well as the line, so the total in the closing line matches
                // the lines written.
                continue;
        }
        out += line;
        out += '\n';
        ++count;
    }
    char tail[64];
    // The CRC is taken before the tail is appended, so it covers the header and entries but not
    // the closing line.
    std::snprintf(tail, sizeof tail, "end %zu %08lx\n", count, crcOf(out));
    out += tail;
    return out;
}

std::optional<ValueMap> decodeStore(std::string_view text, std::string* error) {
    if (text.substr(0, kHeader.size()) != kHeader) {
        fail(error, "unknown header");
        return std::nullopt;
    }
    // The closing line is the last one; everything before it is covered by the CRC.
    if (text.empty() || text.back() != '\n') {
        fail(error, "file is truncated");
        return std::nullopt;
    }
    // Starting at size - 2 steps over the final newline and finds the one before the closing line.
    // A file with only the header has no such newline and is refused.
    const std::size_t tailStart = text.rfind('\n', text.size() - 2);
    if (tailStart == std::string_view::npos || tailStart + 1 < kHeader.size()) {
        fail(error, "file is truncated");
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, tailStart + 1);
    const std::string tail(text.substr(tailStart + 1));
    std::size_t count = 0;
    unsigned long crc = 0;
    char extra = 0;
    // The %c must pick up the newline straight after the CRC, so extra text on the closing line is
    // refused. A file cut at the end of an entry line fails here too.
    if (std::sscanf(tail.c_str(), "end %zu %8lx%c", &count, &crc, &extra) != 3 || extra != '\n') {
        fail(error, "file is truncated");
        return std::nullopt;
    }
    if (crc != crcOf(body)) {
        fail(error, "checksum mismatch");
        return std::nullopt;
    }
    ValueMap entries;
    std::size_t pos = kHeader.size();
    std::size_t lines = 0;
    while (pos < body.size()) {
        const std::size_t end = body.find('\n', pos);
        const std::string_view line = body.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t space1 = line.find(' ');
        const std::size_t space2 =
            space1 == std::string_view::npos ? std::string_view::npos : line.find(' ', space1 + 1);
        // In "i coins 5" the spaces are at 1 and 7, so the key is the 5 characters from position 2
        // and the value starts at 8. Escaping keeps spaces out of keys, which makes this split
        // reliable.
        if (space1 != 1 || space2 == std::string_view::npos) {
            fail(error, "malformed entry");
            return std::nullopt;
        }
        auto key = unescape(line.substr(2, space2 - 2));
        auto raw = unescape(line.substr(space2 + 1));
        Value value;
        if (!key || !raw || !decodeEntry(line[0], *raw, value)) {
            fail(error, "malformed entry");
            return std::nullopt;
        }
        // A repeated key keeps its later value, though both lines count towards the total.
        entries[*key] = std::move(value);
        ++lines;
    }
    if (lines != count) {
        fail(error, "entry count mismatch");
        return std::nullopt;
    }
    return entries;
}

}  // namespace eng
