#pragma once

// A zlib stream made quickly for picture rows. A general encoder searches its whole window
// for repeats; in a rendered frame almost every repeat is the pixel to the left (a run of one
// colour) or the row above (the same stretch again), so only those two distances are tried,
// and each block gets Huffman codes made for its own bytes. On screenshots this is several
// times faster than zlib at its fastest level and about as small.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/resources/Adler32.h"

namespace eng {

// `pixelBytes` and `rowBytes`: the distances back to the same byte of the pixel to the left
// and of the row above (rows as stored, their filter byte included). Any positive distances
// give a valid stream; one past deflate's 32 KiB window is not used.
std::vector<std::uint8_t> deflatePicture(const std::uint8_t* data, std::size_t size, int pixelBytes,
                                         int rowBytes);

// The same stream written to `out`, which has room for deflatePictureBound(size) bytes;
// returns the end of what was written. Lets a caller keep one buffer for many pictures.
std::uint8_t* deflatePictureInto(const std::uint8_t* data, std::size_t size, int pixelBytes,
                                 int rowBytes, std::uint8_t* out);
std::size_t deflatePictureBound(std::size_t size);

}  // namespace eng
