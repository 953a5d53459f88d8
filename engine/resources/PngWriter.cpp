// writePng: a plain RGBA8 PNG written with zlib at its fastest useful setting. Screenshots
// are written many times per headless run; a general encoder at its default level spent
// most of a scripted run compressing them.

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/Image.h"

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

// Each row with the "sub" filter (each byte minus the byte of the pixel to its left): the
// long runs of one colour in a frame become runs of zeros that run-length deflate packs well.
std::vector<std::uint8_t> filteredRows(const Image& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> out((row + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = image.rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * (row + 1);
        dst[0] = 1;
        std::memcpy(dst + 1, src, 4);
        for (std::size_t i = 4; i < row; ++i)
            dst[1 + i] = static_cast<std::uint8_t>(src[i] - src[i - 4]);
    }
    return out;
}

bool deflateAll(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return false;
    out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return result == Z_STREAM_END;
}

}  // namespace

bool writePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        ENG_LOG_WARN("image", "cannot write %s: no picture", path.c_str());
        return false;
    }
    std::vector<std::uint8_t> compressed;
    if (!deflateAll(filteredRows(image), compressed)) {
        ENG_LOG_WARN("image", "cannot write %s: compression failed", path.c_str());
        return false;
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(compressed.size() + 64);
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width));
    putBigEndian(header, static_cast<std::uint32_t>(image.height));
    // 8 bits per channel, RGBA, deflate, adaptive filtering, not interlaced.
    header.insert(header.end(), {8, 6, 0, 0, 0});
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
