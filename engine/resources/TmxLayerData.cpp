// Decoding of a tile layer's <data>: CSV, base64 (raw, zlib, gzip, zstd) and <tile> children.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/resources/Base64.h"
#include "engine/resources/Decompress.h"
#include "engine/resources/TmxReadDetail.h"

namespace eng::tmxdetail {

namespace {
bool countMismatch(std::size_t got, std::size_t want, std::string& error) {
    error = "layer data has " + std::to_string(got) + " cells, expected " + std::to_string(want);
    return false;
}

bool readCsv(const char* text, std::size_t expected, std::vector<TmxCell>& cells,
             std::string& error) {
    // Written in place: every cell starts empty, so the runs of empty cells that most of a
    // prop or room layer is made of cost no store.
    cells.assign(expected, TmxCell{});
    TmxCell* out = cells.data();
    std::size_t count = 0;
    const char* p = text;
    auto skipSpace = [&] {
        // Digits and commas are above the space: one comparison passes them.
        while (static_cast<unsigned char>(*p) <= ' ' &&
               (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    };
    auto failWith = [&](bool result) {
        cells.resize(count);
        return result;
    };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Four empty cells, compared as one word.
    std::uint64_t fourEmpty = 0;
    std::memcpy(&fourEmpty, "0,0,0,0,", sizeof fourEmpty);
    // The commas of four one-digit cells, in whichever byte order the machine reads a word.
    std::uint64_t fourCommas = 0, oddBytes = 0;
    std::memcpy(&fourCommas, "\0,\0,\0,\0,", sizeof fourCommas);
    std::memcpy(&oddBytes, "\0\xFF\0\xFF\0\xFF\0\xFF", sizeof oddBytes);
    const char* const end = text + std::strlen(text);
    skipSpace();
    while (*p) {
        if (end - p > 8 && expected - count >= 4) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, sizeof word);
            if (word == fourEmpty && isDigit(p[8])) {
                count += 4;
                p += 8;
                continue;
            }
            // Four one-digit cells, such as a floor's runs of one tile.
            if ((word & oddBytes) == fourCommas && isDigit(p[0]) && isDigit(p[2]) &&
                isDigit(p[4]) && isDigit(p[6]) && isDigit(p[8])) {
                for (int k = 0; k < 4; ++k)
                    out[count + static_cast<std::size_t>(k)] =
                        TmxCell::fromRaw(static_cast<std::uint32_t>(p[2 * k] - '0'));
                count += 4;
                p += 8;
                continue;
            }
        }
        // A two-digit cell with the next one right after its comma.
        if (isDigit(p[0]) && isDigit(p[1]) && p[2] == ',' && isDigit(p[3]) && p[0] != '0') {
            if (count == expected)
                return failWith(countMismatch(expected + 1, expected, error));
            out[count] =
                TmxCell::fromRaw(static_cast<std::uint32_t>((p[0] - '0') * 10 + p[1] - '0'));
            ++count;
            p += 3;
            continue;
        }
        // A one-digit cell with the next one right after its comma: most cells of most layers
        // (an empty one needs no store).
        if (isDigit(p[0]) && p[1] == ',' && isDigit(p[2])) {
            if (count == expected)
                return failWith(countMismatch(expected + 1, expected, error));
            if (p[0] != '0')
                out[count] = TmxCell::fromRaw(static_cast<std::uint32_t>(p[0] - '0'));
            ++count;
            p += 2;
            continue;
        }
        std::uint32_t raw = 0;
        if (p[0] == '0' && p[1] == ',') {
            p += 1;
        } else {
            if (!isDigit(*p)) {
                error = "bad CSV layer data near \"" + std::string(p, strnlen(p, 12)) + "\"";
                return failWith(false);
            }
            // By hand: strtoull was most of a stage's load, for digits already known to be
            // there.
            std::uint64_t wide = 0;
            for (; isDigit(*p); ++p) {
                wide = wide * 10 + static_cast<std::uint64_t>(*p - '0');
                if (wide > 0xFFFFFFFFull) {
                    error = "CSV layer data holds a GID beyond 32 bits";
                    return failWith(false);
                }
            }
            raw = static_cast<std::uint32_t>(wide);
        }
        if (count == expected)
            return failWith(countMismatch(expected + 1, expected, error));
        if (raw != 0)
            out[count] = TmxCell::fromRaw(raw);
        ++count;
        skipSpace();
        if (*p == ',') {
            ++p;
            skipSpace();
            if (*p == '\0') {
                error = "CSV layer data ends with a comma";
                return failWith(false);
            }
        } else if (*p != '\0') {
            error = "bad CSV layer data near \"" + std::string(p, strnlen(p, 12)) + "\"";
            return failWith(false);
        }
    }
    return count == expected || failWith(countMismatch(count, expected, error));
}

bool readBase64(const char* text, const std::string& compression, std::size_t expected,
                std::vector<TmxCell>& cells, std::string& error) {
    auto bytes = decodeBase64(text);
    if (!bytes) {
        error = "layer data is not valid base64";
        return false;
    }
    if (!compression.empty()) {
        Compression kind;
        if (compression == "zlib")
            kind = Compression::Zlib;
        else if (compression == "gzip")
            kind = Compression::Gzip;
        else if (compression == "zstd")
            kind = Compression::Zstd;
        else {
            error = "unsupported layer compression \"" + compression + "\"";
            return false;
        }
        std::string why;
        // One byte more than needed, so that too much data is noticed as a count mismatch.
        auto inflated = decompress(kind, bytes->data(), bytes->size(), expected * 4 + 1, &why);
        if (!inflated) {
            error = "layer data: " + why;
            return false;
        }
        bytes = std::move(inflated);
    }
    if (bytes->size() % 4 != 0 || bytes->size() / 4 != expected)
        return countMismatch(bytes->size() / 4, expected, error);
    cells.reserve(expected);
    for (std::size_t i = 0; i < expected; ++i) {
        const std::uint8_t* b = bytes->data() + i * 4;
        const std::uint32_t raw =
            static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        cells.push_back(TmxCell::fromRaw(raw));
    }
    return true;
}

bool readTileChildren(const pugi::xml_node& data, std::size_t expected, std::vector<TmxCell>& cells,
                      std::string& error) {
    for (pugi::xml_node tile : data.children("tile")) {
        if (cells.size() == expected)
            return countMismatch(expected + 1, expected, error);
        cells.push_back(TmxCell::fromRaw(tile.attribute("gid").as_uint(0)));
    }
    return cells.size() == expected || countMismatch(cells.size(), expected, error);
}
}  // namespace

bool readLayerData(const pugi::xml_node& data, int width, int height, std::vector<TmxCell>& cells,
                   std::string& error) {
    if (data.child("chunk")) {
        error = "layer data in chunks (infinite maps) is not supported";
        return false;
    }
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    cells.clear();
    if (encoding.empty()) {
        if (!compression.empty()) {
            error = "compressed layer data needs base64 encoding";
            return false;
        }
        return readTileChildren(data, expected, cells, error);
    }
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "CSV layer data cannot be compressed";
            return false;
        }
        return readCsv(data.text().get(), expected, cells, error);
    }
    if (encoding == "base64")
        return readBase64(data.text().get(), compression, expected, cells, error);
    error = "unsupported layer encoding \"" + encoding + "\"";
    return false;
}

}  // namespace eng::tmxdetail
