#pragma once

// The fast way through the PNGs the content tools write: 8-bit RGB or RGBA, not interlaced,
// without a tRNS chunk, cleanly laid out. The image data is inflated in one call and
// unfiltered straight into the picture's own buffer, or, when the file carries a slice table
// that holds, slice by slice in parallel (PngSliceDecoder.h); a slice table that does not hold
// costs only the time it took to find out. Every other PNG, and every file with the
// least fault, is left to the general decoder (it gives the same pixels, only slower).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/resources/Image.h"
#include "engine/resources/PngLayout.h"

namespace eng {

// Empty when the file is not one of these or anything about it is wrong; the pixels are then
// the general decoder's to make (or to refuse). `useSliceTable` false reads the stream whole
// whatever table the file carries.
std::optional<Image> decodePlainPng(const std::uint8_t* data, std::size_t size,
                                    bool useSliceTable = true);

// What the plain decoder needs to know of a file it takes: its layout and channels (3 or 4).
struct PlainPngFile {
    PngLayout layout;
    unsigned channels = 0;
};
// Empty when the plain decoder would not take the file.
std::optional<PlainPngFile> readPlainPng(const std::uint8_t* data, std::size_t size);

}  // namespace eng
