#pragma once

// A private ancillary PNG chunk that lets a picture be decoded in independent slices. The
// writer ends every slice's rows with a full flush (the deflate stream is byte aligned there
// and nothing later refers back across it) and starts each slice's first row with a filter
// that does not look at the row above. The chunk lists where each slice begins: its first row
// and the offset of its compressed data within the image data (all IDAT payloads joined), and
// (from version 2 on) the Adler-32 of the slice's stored rows, so that one slice can be
// checked on its own. Other decoders skip the chunk and read the same stream whole.
//
// The name "slIC": ancillary, private, and unsafe to copy (the last letter upper case), since
// the table is only true of the image data it was written with.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

inline constexpr char kPngSliceChunk[5] = "slIC";

struct PngSliceStart {
    std::uint32_t firstRow = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t checksum = 0;  // of the slice's stored rows; only with hasChecksums
};

struct PngSliceTable {
    std::uint32_t rows = 0;      // the picture's height
    std::uint32_t dataSize = 0;  // the whole zlib stream, header and checksum included
    std::vector<PngSliceStart> slices;
    // A version 1 table has none: its slices are checked only all together.
    bool hasChecksums = false;
};

// The chunk's body: a version byte (2 with checksums, else 1), rows, data size and slice
// count, then first row, data offset (and checksum) of every slice, all big-endian.
std::vector<std::uint8_t> encodePngSliceTable(const PngSliceTable& table);

// The table of a body that is exactly what encodePngSliceTable makes of a table that fits a
// picture of `rows` rows and `dataSize` bytes of image data: slice 0 starts at row 0 right
// after the 2-byte zlib header, rows and offsets strictly increase, every slice has at least
// one byte and one row, and the last slice ends before the 4-byte checksum. Empty otherwise.
// Nothing here says the checksums are true.
std::optional<PngSliceTable> readPngSliceTable(const std::uint8_t* body, std::size_t size,
                                               std::uint32_t rows, std::size_t dataSize);

}  // namespace eng
