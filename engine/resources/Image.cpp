#include "engine/resources/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace eng {

namespace {
std::optional<Image> fromSurface(SDL_Surface* loaded, const std::string& name) {
    if (!loaded) {
        ENG_LOG_WARN("image", "cannot decode %s: %s", name.c_str(), IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        ENG_LOG_WARN("image", "cannot convert %s: %s", name.c_str(), SDL_GetError());
        return std::nullopt;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ENG_LOG_WARN("image", "cannot open %s", path.c_str());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return decodeImage(bytes.data(), bytes.size(), path);
}

bool writePng(const Image& image, const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        ENG_LOG_WARN("image", "cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok)
        ENG_LOG_WARN("image", "cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
