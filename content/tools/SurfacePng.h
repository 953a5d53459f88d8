#pragma once

// Writes a Cairo surface as PNG the way Cairo does (straight alpha, RGB when every pixel is
// opaque, 8 bits a channel), with two differences. Rows are filtered with none, sub or up
// only: the files come out as small, but the game's decoder never meets the paeth filter,
// which costs it a serial chain of work per pixel. And a big picture's image data is written
// in slices of a few hundred KiB of rows, each ending with a full flush and its first row not
// filtered against the row above, listed with their checksums in a slice table chunk
// (PngSliceTable.h): the game decodes the slices in parallel, or only those it draws from,
// every other decoder reads the file as any other PNG.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/PngSliceTable.h"

namespace content {

// Pictures of fewer stored bytes than this are one slice and carry no table.
inline constexpr std::size_t kSlicedPngLeastBytes = std::size_t{1} << 20;
// About how many stored bytes a slice holds: small enough to stay in a core's cache between
// inflating and unfiltering, large enough that the flushes cost little.
inline constexpr std::size_t kPngSliceBytes = std::size_t{256} << 10;

bool writeSurfacePng(cairo_surface_t* surface, const std::string& path);

// The rows per slice of a picture (its height when it is not sliced).
std::size_t pngSliceRows(int width, int height, int channels);

// The picture's rows as PNG stores them (each after its filter byte), filtered with none, sub
// or up as libpng would choose among them; the first row of each slice with none or sub.
std::vector<std::uint8_t> filterPngRows(const std::uint8_t* pixels, int width, int height,
                                        int channels, std::size_t sliceRows);

// The zlib stream of the stored rows, flushed fully after each slice, and the slice table
// that says where each slice starts and what its rows' checksum is. Empty when zlib fails.
std::vector<std::uint8_t> deflatePngSlices(const std::vector<std::uint8_t>& stored, int height,
                                           std::size_t sliceRows, eng::PngSliceTable& table);

}  // namespace content
