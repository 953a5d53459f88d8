/*
 * Decodes pictures through SDL2_image, which is loaded at run time on first use. The encoded bytes
 * are wrapped in a memory stream, the library makes a surface from it, and the surface is checked,
 * converted to RGBA8 if needed and copied into an Image. The surface is freed on every path, so
 * the result owns its pixels alone.
 */
#include "engine/resources/ImageLibraryDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/LazyLibrary.h"
#include "engine/resources/PictureLimits.h"

namespace eng {

namespace {

struct ImageFunctions {
    decltype(&::IMG_Load_RW) IMG_Load_RW = nullptr;
};

// Both statics are set up once, on the first call, even when several threads arrive together. A
// failed load is kept too: later calls get null without trying again.
const ImageFunctions* imageFunctions() {
    static LazyLibrary library("SDL2_image", {"libSDL2_image-2.0.so.0", "libSDL2_image.so"});
    static const std::optional<ImageFunctions> bound = []() -> std::optional<ImageFunctions> {
        ImageFunctions f;
        if (!library.open() || !ENG_BIND_FUNCTION(library, f, IMG_Load_RW))
            return std::nullopt;
        return f;
    }();
    return bound ? &*bound : nullptr;
}

// Takes ownership of `loaded`, which may be null when the library could not decode the bytes.
std::optional<Image> fromSurface(SDL_Surface* loaded, const std::string& name) {
    if (!loaded) {
        ENG_LOG_WARN("image", "cannot decode %s: %s", name.c_str(), SDL_GetError());
        return std::nullopt;
    }
    if (!pictureSizeIsSane(static_cast<std::uint64_t>(loaded->w),
                           static_cast<std::uint64_t>(loaded->h))) {
        ENG_LOG_WARN("image", "cannot decode %s: %d x %d is too large", name.c_str(), loaded->w,
                     loaded->h);
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }
    // Most pictures already come out as RGBA8: convert only the others.
    SDL_Surface* rgba = loaded;
    // ABGR8888 names the channels from the top of a 32-bit value, so on a little-endian machine
    // the bytes in memory run R, G, B, A.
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
    image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    // A surface may pad its rows. Without padding one copy does; otherwise each row is copied
    // alone, so that the padding stays out of the tightly packed Image.
    if (static_cast<std::size_t>(rgba->pitch) == row) {
        std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    } else {
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                        pixels + static_cast<std::size_t>(y) * rgba->pitch, row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

std::optional<Image> decodeWithImageLibrary(const std::uint8_t* data, std::size_t size,
                                            const std::string& nameForLog) {
    const ImageFunctions* functions = imageFunctions();
    if (!functions) {
        ENG_LOG_WARN("image", "cannot decode %s: no image library", nameForLog.c_str());
        return std::nullopt;
    }
    // The stream reads `data` in place, and the 1 has the library close it, on failure as well.
    // The cast relies on the caller having kept `size` within int range.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    return fromSurface(functions->IMG_Load_RW(rw, 1), nameForLog);
}

}  // namespace eng
