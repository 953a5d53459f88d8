#include "SurfacePng.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace content {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Cairo's own conversion from premultiplied ARGB32 (native endian) to straight RGBA bytes.
void unpremultiplyRow(const std::uint32_t* in, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = in[x];
        const std::uint32_t alpha = pixel >> 24;
        std::uint8_t* o = out + x * 4;
        if (alpha == 0) {
            std::memset(o, 0, 4);
            continue;
        }
        o[0] = static_cast<std::uint8_t>((((pixel >> 16) & 0xff) * 255 + alpha / 2) / alpha);
        o[1] = static_cast<std::uint8_t>((((pixel >> 8) & 0xff) * 255 + alpha / 2) / alpha);
        o[2] = static_cast<std::uint8_t>(((pixel & 0xff) * 255 + alpha / 2) / alpha);
        o[3] = static_cast<std::uint8_t>(alpha);
    }
}

}  // namespace

bool writeSurfacePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0)
        return false;

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        unpremultiplyRow(row, width, rgba.data() + std::size_t(y) * width * 4);
        for (int x = 0; x < width && opaque; ++x) opaque = (row[x] >> 24) == 0xff;
    }
    // Like Cairo: an opaque picture is stored without its alpha channel.
    const int channels = opaque ? 3 : 4;
    if (opaque) {
        for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i)
            std::memmove(rgba.data() + i * 3, rgba.data() + i * 4, 3);
    }

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba.data() + std::size_t(y) * width * channels);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

}  // namespace content
