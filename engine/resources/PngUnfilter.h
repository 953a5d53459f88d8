#pragma once

// Undoes the per-row filters of PNG image data (filter method 0: none, sub, up, average,
// paeth), byte for byte as the format defines them.

#include <cstddef>
#include <cstdint>

namespace eng {

// Unfilters one row. `filtered` holds the row's bytes after its filter-type byte, `previous`
// the row above as already unfiltered (zeros for the first row of a picture), and `row`
// receives `rowBytes` unfiltered bytes; `row` overlaps neither input. `bytesPerPixel` is the
// filter's step, 1 to 8. False for an unknown filter type.
bool unfilterPngRow(std::uint8_t filterType, const std::uint8_t* filtered,
                    const std::uint8_t* previous, std::uint8_t* row, std::size_t rowBytes,
                    unsigned bytesPerPixel);

// Unfilters `rows` consecutive stored rows of 8-bit RGB or RGBA (`channels` 3 or 4; each row
// its filter byte, then `width * channels` bytes) into RGBA rows at `picture`, RGB getting an
// opaque alpha. The first row is unfiltered against zeros, as the top of a picture is. The
// stored rows may lie in the picture's own buffer at or after the output (each row is read
// before anything overwrites it). False for an unknown filter type.
bool unfilterPngRowsToRgba(const std::uint8_t* stored, std::size_t rows, std::size_t width,
                           unsigned channels, std::uint8_t* picture);

}  // namespace eng
