#include "engine/resources/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace eng {

namespace {
std::optional<Image> fromSurface(SDL_Surface* loaded, const std::string& name) {
    if (!loaded) {
        ENG_LOG_WARN("image", "cannot decode %s: %s", name.c_str(), IMG_GetError());
        return std::nullopt;
    }
    // Most pictures already come out as RGBA8: convert only the others.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_ABGR8888) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        ENG_LOG_WARN("image", "cannot convert %s: %s", name.c_str(), SDL_GetError());
        return std::nullopt;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    if (static_cast<std::size_t>(rgba->pitch) == row) {
        image.rgba.assign(pixels, pixels + row * static_cast<std::size_t>(rgba->h));
    } else {
        image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                        pixels + static_cast<std::size_t>(y) * rgba->pitch, row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}
}  // namespace

std::optional<Image> decodeImage(const std::uint8_t* data, std::size_t size,
                                 const std::string& nameForLog) {
    if (!data || size == 0) {
        ENG_LOG_WARN("image", "cannot decode %s: no data", nameForLog.c_str());
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    return fromSurface(IMG_Load_RW(rw, 1), nameForLog);
}

std::optional<Image> decodeImageFile(const std::string& path) {
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        ENG_LOG_WARN("image", "cannot open %s", path.c_str());
        return std::nullopt;
    }
    return decodeImage(bytes->data(), bytes->size(), path);
}

std::optional<PictureSize> readPngSize(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the IHDR chunk: length 13, type, width and height big-endian.
    if (!data || size < 24 || std::memcmp(data, kSignature, 8) != 0 ||
        std::memcmp(data + 8, "\0\0\0\x0DIHDR", 8) != 0)
        return std::nullopt;
    auto bigEndian = [data](std::size_t at) {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
               (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
    };
    const std::uint32_t width = bigEndian(16);
    const std::uint32_t height = bigEndian(20);
    // Beyond this no renderer takes the picture, and width * height * 4 stays far from overflow.
    constexpr std::uint32_t kLargest = 1u << 15;
    if (width == 0 || height == 0 || width > kLargest || height > kLargest)
        return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace eng
