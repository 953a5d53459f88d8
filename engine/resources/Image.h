#pragma once

// Decoded pictures: RGBA8, rows top to bottom, straight (not premultiplied) alpha.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include "engine/base/ByteBuffer.h"

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    ByteBuffer rgba;  // width * height * 4 bytes

    const std::uint8_t* pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// PNG and JPEG (anything SDL2_image reads); the game's own 8-bit RGB(A) PNGs take a fast path of
// their own. Needs no window; safe from any thread. Empty on failure, with a log line.
std::optional<Image> decodeImage(const std::uint8_t* data, std::size_t size,
                                 const std::string& nameForLog = "memory");
std::optional<Image> decodeImageFile(const std::string& path);
// The width and height a PNG's header declares, without decoding it; empty when the bytes do
// not start with a PNG signature and a sane header.
struct PictureSize {
    int width = 0;
    int height = 0;
};
std::optional<PictureSize> readPngSize(const std::uint8_t* data, std::size_t size);
// Writes a PNG; false (and a log line) on failure.
bool writePng(const Image& image, const std::string& path);

}  // namespace eng
