#pragma once

// Sliced PNG files made in memory for tests: stored rows of gradients and noise, their zlib
// stream flushed fully after every slice, and a slice table placed as a test asks.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/resources/PngSliceTable.h"

namespace eng::slice_fixtures {

using Bytes = std::vector<std::uint8_t>;

inline void putBigEndian(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A picture's stored rows and their zlib stream, flushed fully after every slice, with the
// table (with every slice's checksum) that tells the truth about it.
struct Stream {
    int width = 0, height = 0, channels = 4;
    Bytes data;
    PngSliceTable table;
};

// Stored rows of gradients and noise; a slice's first row gets none or sub unless
// `firstRowFilter` says otherwise, the rest every filter in turn.
inline Stream slicedStream(int w, int h, int channels, int sliceRows, int firstRowFilter = -1) {
    Stream s{w, h, channels, {}, {}};
    const std::size_t row = static_cast<std::size_t>(w) * channels + 1;
    Bytes stored(row * h);
    std::mt19937 random(static_cast<unsigned>(w * 7 + h));
    for (int y = 0; y < h; ++y) {
        std::uint8_t* r = &stored[y * row];
        const bool first = y % sliceRows == 0;
        r[0] = static_cast<std::uint8_t>(
            first ? (firstRowFilter >= 0 ? firstRowFilter : y / sliceRows % 2) : y % 5);
        for (std::size_t i = 1; i < row; ++i)
            r[i] = static_cast<std::uint8_t>(i % 7 == 0 ? random() : (i + y) % 3);
    }
    z_stream zs{};
    deflateInit(&zs, 6);
    s.data.resize(deflateBound(&zs, stored.size()) + 64 * h);
    zs.next_out = s.data.data();
    zs.avail_out = static_cast<uInt>(s.data.size());
    s.table.rows = static_cast<std::uint32_t>(h);
    s.table.hasChecksums = true;
    for (int first = 0; first < h; first += sliceRows) {
        const int rows = std::min(sliceRows, h - first);
        s.table.slices.push_back({static_cast<std::uint32_t>(first),
                                  static_cast<std::uint32_t>(first == 0 ? 2 : zs.total_out)});
        s.table.slices.back().checksum =
            static_cast<std::uint32_t>(adler32(1, &stored[first * row], rows * row));
        zs.next_in = &stored[first * row];
        zs.avail_in = static_cast<uInt>(rows * row);
        deflate(&zs, first + rows == h ? Z_FINISH : Z_FULL_FLUSH);
    }
    s.data.resize(zs.total_out);
    deflateEnd(&zs);
    s.table.dataSize = static_cast<std::uint32_t>(s.data.size());
    return s;
}

enum class Place { BeforeData, AfterData, Twice, Nowhere };

inline void putChunk(Bytes& file, const char* type, const Bytes& body) {
    putBigEndian(file, static_cast<std::uint32_t>(body.size()));
    const std::size_t at = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), body.begin(), body.end());
    putBigEndian(file, static_cast<std::uint32_t>(crc32(0, &file[at], body.size() + 4)));
}

// The PNG file: the table's body placed as asked, the stream over `pieces` IDAT chunks.
inline Bytes pngFile(const Stream& s, const Bytes& tableBody, Place place = Place::BeforeData,
                     std::size_t pieces = 1) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBigEndian(header, s.width);
    putBigEndian(header, s.height);
    header.insert(header.end(), {8, static_cast<std::uint8_t>(s.channels == 4 ? 6 : 2), 0, 0, 0});
    putChunk(file, "IHDR", header);
    if (place == Place::BeforeData || place == Place::Twice)
        putChunk(file, kPngSliceChunk, tableBody);
    if (place == Place::Twice)
        putChunk(file, kPngSliceChunk, tableBody);
    const std::size_t piece = (s.data.size() + pieces - 1) / pieces;
    for (std::size_t at = 0; at < s.data.size(); at += piece)
        putChunk(file, "IDAT",
                 Bytes(s.data.begin() + at, s.data.begin() + std::min(at + piece, s.data.size())));
    if (place == Place::AfterData)
        putChunk(file, kPngSliceChunk, tableBody);
    putChunk(file, "IEND", {});
    return file;
}

}  // namespace eng::slice_fixtures
