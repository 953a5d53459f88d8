#pragma once

// libpng's own reading of a PNG file, as RGBA8: the pixels every other decoder must give.

#include <png.h>

#include <cstdint>
#include <vector>

namespace eng::slice_fixtures {

inline std::vector<std::uint8_t> libpngPixels(const std::vector<std::uint8_t>& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return {};
    return rgba;
}

}  // namespace eng::slice_fixtures
