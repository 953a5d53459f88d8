#include "engine/resources/PngLayout.h"

#include <cstring>

#include "engine/resources/PictureLimits.h"
#include "engine/resources/PngSliceTable.h"

#ifdef __EMSCRIPTEN__
#include <zlib.h>
#else
#include <libdeflate.h>
#endif

namespace eng {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk longer than this is malformed by definition.
constexpr std::uint32_t kLongestChunk = 0x7FFFFFFFu;

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

bool isLetter(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isType(const std::uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

bool validDepth(std::uint8_t colorType, std::uint8_t depth) {
    switch (colorType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

std::optional<PngHeader> readHeader(const std::uint8_t* p) {
    PngHeader h;
    h.width = bigEndian(p);
    h.height = bigEndian(p + 4);
    h.bitDepth = p[8];
    h.colorType = p[9];
    h.interlace = p[12];
    const bool methodsKnown = p[10] == 0 && p[11] == 0 && h.interlace <= 1;
    if (!methodsKnown || !validDepth(h.colorType, h.bitDepth) ||
        !pictureSizeIsSane(h.width, h.height))
        return std::nullopt;
    return h;
}

}  // namespace

std::uint32_t pngCrc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
#ifdef __EMSCRIPTEN__
    // zlib takes at most 4 GiB a call; chunks are shorter than that.
    return static_cast<std::uint32_t>(::crc32(crc, data, static_cast<uInt>(size)));
#else
    return libdeflate_crc32(crc, data, size);
#endif
}

std::optional<PngLayout> readPngLayout(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0)
        return std::nullopt;
    PngLayout layout;
    bool seenHeader = false, dataStarted = false, dataEnded = false;
    int sliceTables = 0;
    std::size_t at = 8;
    for (;;) {
        if (size - at < 12)
            return std::nullopt;  // no IEND before the end of the file
        const std::uint32_t length = bigEndian(data + at);
        const std::uint8_t* type = data + at + 4;
        if (length > kLongestChunk || length > size - at - 12)
            return std::nullopt;
        if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3]))
            return std::nullopt;
        const std::uint8_t* body = type + 4;
        const bool critical = (type[0] & 0x20) == 0;
        // libpng only warns about a damaged ancillary chunk; a damaged critical one is fatal.
        if (critical && pngCrc32(type, std::size_t{length} + 4) != bigEndian(body + length))
            return std::nullopt;
        at += std::size_t{length} + 12;

        if (!seenHeader) {
            if (!isType(type, "IHDR") || length != 13)
                return std::nullopt;
            const auto header = readHeader(body);
            if (!header)
                return std::nullopt;
            layout.header = *header;
            seenHeader = true;
        } else if (isType(type, "IDAT")) {
            if (dataEnded)
                return std::nullopt;  // a second run of image data
            dataStarted = true;
            if (length > 0)
                layout.imageData.push_back({body, length});
            layout.imageDataSize += length;
        } else {
            dataEnded = dataStarted;
            if (isType(type, "IEND")) {
                if (length != 0 || layout.imageDataSize == 0)
                    return std::nullopt;
                if (sliceTables != 1)
                    layout.sliceTable = {};
                return std::optional<PngLayout>(std::move(layout));
            }
            if (isType(type, kPngSliceChunk)) {
                // One that comes late, or with a bad CRC, is ignored (as libpng ignores a
                // damaged ancillary chunk); more than one, and none is believed.
                ++sliceTables;
                if (!dataStarted &&
                    pngCrc32(type, std::size_t{length} + 4) == bigEndian(body + length))
                    layout.sliceTable = {body, length};
            } else if (isType(type, "tRNS"))
                layout.hasTransparencyChunk = true;
            else if (critical && !isType(type, "PLTE"))
                return std::nullopt;  // a second IHDR, or a critical chunk nobody knows
        }
    }
}

}  // namespace eng
