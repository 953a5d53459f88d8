// writePng: a plain 8-bit PNG, RGB when every pixel is opaque (screenshots are) and RGBA
// otherwise, compressed by the picture deflater. Screenshots are written many times per
// headless run; a general encoder spent most of a scripted run compressing them.

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/Image.h"
#include "engine/resources/PictureDeflate.h"

namespace eng {

namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t size) {
    putBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size)
        out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The rows as PNG stores them, each after its filter byte: 0, the bytes as they are. The
// deflater finds the runs and repeated rows by itself, so no filter pass is needed.
std::vector<std::uint8_t> storedRows(const Image& image, int channels) {
    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::size_t row = width * static_cast<std::size_t>(channels);
    // One byte of slack: a pixel is copied as four bytes even when only three are kept.
    std::vector<std::uint8_t> out((row + 1) * static_cast<std::size_t>(image.height) + 1);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = image.rgba.data() + static_cast<std::size_t>(y) * width * 4;
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * (row + 1);
        *dst++ = 0;
        if (channels == 4) {
            std::memcpy(dst, src, row);
            continue;
        }
        for (std::size_t x = 0; x < width; ++x, src += 4, dst += 3) std::memcpy(dst, src, 4);
    }
    out.pop_back();
    return out;
}

bool isOpaque(const Image& image) {
    std::uint8_t all = 255;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) all &= image.rgba[i];
    return all == 255;
}

}  // namespace

bool writePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        ENG_LOG_WARN("image", "cannot write %s: no picture", path.c_str());
        return false;
    }
    const int channels = isOpaque(image) ? 3 : 4;
    const std::vector<std::uint8_t> rows = storedRows(image, channels);
    const std::vector<std::uint8_t> compressed =
        deflatePicture(rows.data(), rows.size(), channels, image.width * channels + 1);
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(compressed.size() + 64);
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width));
    putBigEndian(header, static_cast<std::uint32_t>(image.height));
    // 8 bits per channel, RGB or RGBA, deflate, adaptive filtering, not interlaced.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 3 ? 2 : 6), 0, 0, 0});
    putChunk(png, "IHDR", header.data(), header.size());
    putChunk(png, "IDAT", compressed.data(), compressed.size());
    putChunk(png, "IEND", nullptr, 0);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    bool ok = file && std::fwrite(png.data(), 1, png.size(), file.get()) == png.size();
    if (file)
        ok = std::fclose(file.release()) == 0 && ok;
    if (!ok)
        ENG_LOG_WARN("image", "cannot write %s", path.c_str());
    return ok;
}

}  // namespace eng
