#pragma once

// The chunk structure of a PNG file, read without touching its pixels: the header, where the
// compressed image data lies, and whether the file is laid out cleanly enough for the plain
// decoder (PngPlainDecoder.h). Anything unusual is left to the general decoder, which then
// decides as libpng does.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colorType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    std::uint8_t interlace = 0;  // 0 none, 1 Adam7
};

struct PngSlice {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

struct PngLayout {
    PngHeader header;
    // The IDAT payloads in file order; together one zlib stream.
    std::vector<PngSlice> imageData;
    std::size_t imageDataSize = 0;
    // A tRNS chunk changes alpha; the plain decoder leaves such files to the general one.
    bool hasTransparencyChunk = false;
    // The body of the slice table (PngSliceTable.h): set only when there is exactly one, before
    // the image data, with its CRC right. Its contents are not checked here.
    PngSlice sliceTable;
};

// The layout of a PNG whose chunks are all well formed: the signature, IHDR first with sane
// values, every chunk inside the file with a valid name, the CRC of every critical chunk right,
// the IDATs in one run, no unknown critical chunk, and IEND last. Empty otherwise.
std::optional<PngLayout> readPngLayout(const std::uint8_t* data, std::size_t size);

// CRC-32 as PNG chunks use it (the zlib polynomial).
std::uint32_t pngCrc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace eng
