/*
 * Turns PNG, JPEG and other picture bytes into an Image by trying the cheapest way first. Bytes
 * with a PNG signature have their header checked and then go to the plain decoder; whatever that
 * declines, and every other format, goes to the image library. Loading from a file only adds the
 * read in front of the same path.
 */
#include "engine/resources/Image.h"

#include <climits>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/ImageLibraryDecoder.h"
#include "engine/resources/PictureLimits.h"
#include "engine/resources/PngPlainDecoder.h"

namespace eng {

namespace {
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool startsAsPng(const std::uint8_t* data, std::size_t size) {
    return size >= 8 && std::memcmp(data, kPngSignature, 8) == 0;
}
}  // namespace

std::optional<Image> decodeImage(const std::uint8_t* data, std::size_t size,
                                 const std::string& nameForLog) {
    if (!data || size == 0) {
        ENG_LOG_WARN("image", "cannot decode %s: no data", nameForLog.c_str());
        return std::nullopt;
    }
    if (startsAsPng(data, size)) {
        // A header asking for an absurd picture is refused before anything is allocated.
        if (!readPngSize(data, size)) {
            ENG_LOG_WARN("image", "cannot decode %s: bad or oversized PNG header",
                         nameForLog.c_str());
            return std::nullopt;
        }
        // Empty is not a failure yet: the same bytes go on to the image library, which has the
        // last word and writes the log line.
        if (std::optional<Image> plain = decodePlainPng(data, size))
            return plain;
    }
    // The library route passes the size as an int, so a larger value would be cut by the cast.
    if (size > static_cast<std::size_t>(INT_MAX)) {
        ENG_LOG_WARN("image", "cannot decode %s: file too large", nameForLog.c_str());
        return std::nullopt;
    }
    return decodeWithImageLibrary(data, size, nameForLog);
}

std::optional<Image> decodeImageFile(const std::string& path) {
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        ENG_LOG_WARN("image", "cannot open %s", path.c_str());
        return std::nullopt;
    }
    return decodeImage(bytes->data(), bytes->size(), path);
}

// The 24 bytes are 8 of signature, 4 of chunk length, 4 of type and 4 each for width and height.
// Nothing past them is looked at, so a size returned here does not mean the picture will decode.
std::optional<PictureSize> readPngSize(const std::uint8_t* data, std::size_t size) {
    // Signature, then the IHDR chunk: length 13, type, width and height big-endian.
    if (!data || size < 24 || !startsAsPng(data, size) ||
        std::memcmp(data + 8, "\0\0\0\x0DIHDR", 8) != 0)
        return std::nullopt;
    // Bytes 00 00 02 80 give 640. Each byte is widened before its shift, so a high first byte
    // cannot overflow an int.
    auto bigEndian = [data](std::size_t at) {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
               (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
    };
    const std::uint32_t width = bigEndian(16);
    const std::uint32_t height = bigEndian(20);
    if (!pictureSizeIsSane(width, height))
        return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace eng
