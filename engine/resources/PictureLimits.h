#pragma once

// The largest picture any decoder here accepts. Beyond these no renderer takes the picture,
// and width * height * 4 stays far from overflow; a hostile header cannot make a decoder ask
// for more memory than a real atlas needs.

#include <cstdint>

namespace eng {

inline constexpr std::uint32_t kLargestPictureSide = 1u << 15;
// 1 GiB of RGBA8.
inline constexpr std::uint64_t kLargestPicturePixels = std::uint64_t{1} << 28;

inline bool pictureSizeIsSane(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kLargestPictureSide &&
           height <= kLargestPictureSide && width * height <= kLargestPicturePixels;
}

}  // namespace eng
