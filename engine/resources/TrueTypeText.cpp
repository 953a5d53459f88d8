#include "engine/resources/TrueTypeText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/LazyLibrary.h"
#include "engine/resources/FileUtils.h"

namespace eng {

namespace {
// SDL2_ttf and its shaper and font libraries are opened at the first TrueType text.
struct TtfFunctions {
    decltype(&::TTF_WasInit) TTF_WasInit = nullptr;
    decltype(&::TTF_Init) TTF_Init = nullptr;
    decltype(&::TTF_OpenFontRW) TTF_OpenFontRW = nullptr;
    decltype(&::TTF_FontLineSkip) TTF_FontLineSkip = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) TTF_RenderUTF8_Blended = nullptr;
};

// Null when the library cannot be had or does not start.
const TtfFunctions* ttf() {
    static LazyLibrary library("SDL2_ttf", {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"});
    static const std::optional<TtfFunctions> ready = []() -> std::optional<TtfFunctions> {
        TtfFunctions f;
        if (!library.open() || !ENG_BIND_FUNCTION(library, f, TTF_WasInit) ||
            !ENG_BIND_FUNCTION(library, f, TTF_Init) ||
            !ENG_BIND_FUNCTION(library, f, TTF_OpenFontRW) ||
            !ENG_BIND_FUNCTION(library, f, TTF_FontLineSkip) ||
            !ENG_BIND_FUNCTION(library, f, TTF_RenderUTF8_Blended))
            return std::nullopt;
        if (f.TTF_WasInit() <= 0 && f.TTF_Init() != 0)
            return std::nullopt;
        return f;
    }();
    return ready ? &*ready : nullptr;
}

void reportOnce(const std::string& font, const char* why) {
    static std::unordered_set<std::string> reported;
    if (reported.insert(font).second)
        ENG_LOG_WARN("font", "cannot use TrueType font %s: %s", font.c_str(), why);
}

// A font file is read once and each of its sizes opened once: every label in that font and
// size draws with the same face. Faces stay open for the run (the library is never closed
// either), so the file's bytes, which a face reads from, stay with them.
class OpenFaces {
  public:
    // Null (logged once per file) when the font cannot be used; failures are not kept, so a
    // font that appears later is still found.
    TTF_Font* face(const TtfFunctions& fonts, const std::string& fontFile, int pixelSize) {
        const std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
        const auto key = std::make_pair(path, pixelSize);
        if (auto found = faces_.find(key); found != faces_.end())
            return found->second;
        auto file = files_.find(path);
        const bool firstRead = file == files_.end();
        if (firstRead) {
            // Read by the path just found: the bytes kept are those of the file keyed.
            auto data =
                path.empty() ? std::nullopt : FileUtils::getInstance().getDataFromFile(path);
            if (!data || data->empty()) {
                reportOnce(fontFile, "file not found");
                return nullptr;
            }
            file = files_.emplace(path, std::move(*data)).first;
        }
        const ByteBuffer& bytes = file->second;
        TTF_Font* font = fonts.TTF_OpenFontRW(
            SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
        if (!font) {
            reportOnce(fontFile, TTF_GetError());
            if (firstRead)
                files_.erase(file);
            return nullptr;
        }
        faces_.emplace(key, font);
        return font;
    }

    // Held while a face is in use: a face is not safe to share between threads.
    std::mutex& mutex() { return mutex_; }

  private:
    std::mutex mutex_;
    std::map<std::string, ByteBuffer> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> faces_;
};

OpenFaces& openFaces() {
    // Never destroyed: the faces must not be closed after the library at exit.
    static OpenFaces* faces = new OpenFaces();
    return *faces;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}
}  // namespace

std::optional<Image> renderTrueTypeText(const std::string& utf8, const TrueTypeTextStyle& style) {
    const TtfFunctions* fonts = ttf();
    if (!fonts) {
        reportOnce(style.fontFile, "no TrueType library");
        return std::nullopt;
    }
    OpenFaces& faces = openFaces();
    std::lock_guard lock(faces.mutex());
    TTF_Font* font = faces.face(*fonts, style.fontFile, std::max(style.pixelSize, 1));
    if (!font)
        return std::nullopt;
    const int lineSkip = fonts->TTF_FontLineSkip(font);
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (const std::string& line : splitLines(utf8)) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            SDL_Surface* raw =
                fonts->TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (raw) {
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
                SDL_FreeSurface(raw);
            }
        }
        if (s)
            width = std::max(width, s->w);
        rendered.push_back(s);
    }

    Image image;
    image.width = width;
    image.height = lineSkip * static_cast<int>(rendered.size());
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    for (std::size_t l = 0; l < rendered.size(); ++l) {
        SDL_Surface* s = rendered[l];
        if (!s)
            continue;
        const int shift = style.alignment == TextHAlignment::Left     ? 0
                          : style.alignment == TextHAlignment::Center ? (width - s->w) / 2
                                                                      : width - s->w;
        const int top = static_cast<int>(l) * lineSkip;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h && top + y < image.height; ++y) {
            const auto* src = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
            std::uint8_t* dst =
                image.rgba.data() + (static_cast<std::size_t>(top + y) * image.width + shift) * 4;
            std::memcpy(dst, src, static_cast<std::size_t>(s->w) * 4);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return image;
}

}  // namespace eng
