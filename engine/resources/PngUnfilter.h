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

}  // namespace eng
