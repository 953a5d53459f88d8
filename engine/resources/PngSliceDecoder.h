#pragma once

// Decodes the image data of a plain PNG (PngPlainDecoder.h) that carries a slice table
// (PngSliceTable.h): each slice is inflated on its own into a small buffer and unfiltered
// from there into its rows of the picture, the slices spread over a few threads. Natively
// only: the browser build has no threads and reads the stream whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/ByteBuffer.h"
#include "engine/resources/PngLayout.h"
#include "engine/resources/PngSliceTable.h"

struct libdeflate_decompressor;

namespace eng {

// Whether this build decodes slice tables at all.
bool pngSlicesDecodeHere();

// Decodes every slice of `table` into `picture` (width x height RGBA rows; `channels` 3 or 4
// as stored). True only when every slice inflates from exactly its bytes to exactly its rows,
// no slice but the first starts with a filter that reads the row above, and the slices'
// checksums together match the one that ends the stream. When false, the picture may be
// partly written and is to be decoded again the ordinary way.
bool decodePngSlices(const PngLayout& layout, const PngSliceTable& table, unsigned channels,
                     std::uint8_t* picture);

// The Adler-32 of two pieces of data joined, from their own checksums and the second's length.
std::uint32_t adler32Combine(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize);

// One slice of a table that fits its picture: its compressed bytes within the image data and
// its rows.
struct PngSliceSpan {
    std::size_t dataBegin = 0, dataEnd = 0;
    std::size_t firstRow = 0, rows = 0;
    bool last = false;
};

// The slices of `table` when it fits the layout and the stream starts with a plain zlib
// header (no preset dictionary); empty otherwise.
std::optional<std::vector<PngSliceSpan>> pngSliceSpans(const PngLayout& layout,
                                                       const PngSliceTable& table,
                                                       unsigned channels);

// The checksum that ends the zlib stream of the image data (at least 6 bytes of it).
std::uint32_t pngStreamChecksum(const PngLayout& layout);

// How many threads are worth decoding `slices` slices on here (1 in the browser).
std::size_t pngSliceThreads(std::size_t slices);

// Inflates and unfilters one slice at a time, keeping its decompressor and buffers from one
// slice to the next. One thread's.
class PngSliceInflater {
  public:
    PngSliceInflater();
    ~PngSliceInflater();
    PngSliceInflater(const PngSliceInflater&) = delete;
    PngSliceInflater& operator=(const PngSliceInflater&) = delete;

    // Decodes the slice into its rows of `picture`. True only when it inflates from exactly
    // its bytes to exactly its rows, and (but for the picture's first row) starts with a
    // filter that leaves the row above alone; `checksum` is then the Adler-32 of its stored
    // rows. When false the slice's rows may be partly written.
    bool decode(const PngLayout& layout, const PngSliceSpan& slice, unsigned channels,
                std::uint8_t* picture, std::uint32_t& checksum);

  private:
    libdeflate_decompressor* decompressor_ = nullptr;
    ByteBuffer data_, rows_;
};

}  // namespace eng
