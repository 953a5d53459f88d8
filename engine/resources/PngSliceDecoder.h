#pragma once

// Decodes the image data of a plain PNG (PngPlainDecoder.h) that carries a slice table
// (PngSliceTable.h): each slice is inflated on its own into a small buffer and unfiltered
// from there into its rows of the picture, the slices spread over a few threads. Natively
// only: the browser build has no threads and reads the stream whole.

#include <cstddef>
#include <cstdint>

#include "engine/resources/PngLayout.h"
#include "engine/resources/PngSliceTable.h"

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

}  // namespace eng
