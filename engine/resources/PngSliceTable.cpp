/*
 * Turns a slice table into the bytes of its PNG chunk and back. Both directions share one layout:
 * a fixed part, then one equal-sized entry per slice, numbers big-endian. Writing checks nothing;
 * reading refuses a table that disagrees with the picture's rows or compressed size, or whose
 * slices are out of order.
 */
#include "engine/resources/PngSliceTable.h"

namespace eng {

namespace {

constexpr std::uint8_t kPlainVersion = 1;
constexpr std::uint8_t kCheckedVersion = 2;
constexpr std::size_t kFixedPart = 13;  // version, rows, data size, count
constexpr std::uint32_t kZlibHeader = 2;
constexpr std::uint32_t kZlibChecksum = 4;

// First row and data offset take four bytes each, a checksum four more.
std::size_t perSlice(bool checksums) {
    return checksums ? 12 : 8;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

}  // namespace

std::vector<std::uint8_t> encodePngSliceTable(const PngSliceTable& table) {
    std::vector<std::uint8_t> out;
    out.reserve(kFixedPart + perSlice(table.hasChecksums) * table.slices.size());
    out.push_back(table.hasChecksums ? kCheckedVersion : kPlainVersion);
    putBigEndian(out, table.rows);
    putBigEndian(out, table.dataSize);
    putBigEndian(out, static_cast<std::uint32_t>(table.slices.size()));
    for (const PngSliceStart& s : table.slices) {
        putBigEndian(out, s.firstRow);
        putBigEndian(out, s.dataOffset);
        if (table.hasChecksums)
            putBigEndian(out, s.checksum);
    }
    return out;
}

std::optional<PngSliceTable> readPngSliceTable(const std::uint8_t* body, std::size_t size,
                                               std::uint32_t rows, std::size_t dataSize) {
    if (!body || size < kFixedPart || (body[0] != kPlainVersion && body[0] != kCheckedVersion))
        return std::nullopt;
    PngSliceTable table;
    table.hasChecksums = body[0] == kCheckedVersion;
    const std::size_t each = perSlice(table.hasChecksums);
    table.rows = bigEndian(body + 1);
    table.dataSize = bigEndian(body + 5);
    const std::uint32_t count = bigEndian(body + 9);
    // The count is bounded by division first, so each * count cannot wrap and the resize below
    // stays in proportion to the chunk. Three slices without checksums need exactly 13 + 3 * 8 =
    // 37 bytes. The last test keeps dataSize - kZlibChecksum from wrapping in the loop.
    if (table.rows != rows || table.dataSize != dataSize || count == 0 ||
        count > (size - kFixedPart) / each || size != kFixedPart + each * count ||
        dataSize < kZlibHeader + kZlibChecksum)
        return std::nullopt;
    table.slices.resize(count);
    const std::uint8_t* p = body + kFixedPart;
    for (std::uint32_t i = 0; i < count; ++i, p += each) {
        PngSliceStart& s = table.slices[i];
        s.firstRow = bigEndian(p);
        s.dataOffset = bigEndian(p + 4);
        if (table.hasChecksums)
            s.checksum = bigEndian(p + 8);
        // A slice ends where the next starts, so strictly rising values leave none without rows or
        // data.
        const bool ordered = i == 0 ? s.firstRow == 0 && s.dataOffset == kZlibHeader
                                    : s.firstRow > table.slices[i - 1].firstRow &&
                                          s.dataOffset > table.slices[i - 1].dataOffset;
        // The last slice also needs a row and a byte before the stream's checksum: with dataSize
        // 100, offset 95 passes and 96 fails.
        if (!ordered || s.firstRow >= rows || s.dataOffset >= dataSize - kZlibChecksum)
            return std::nullopt;
    }
    return table;
}

}  // namespace eng
